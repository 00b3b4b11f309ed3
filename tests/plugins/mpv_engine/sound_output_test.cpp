/*
 * Checks how hasSoundOutput decides whether there is anywhere to play sound, using made-up card
 * lists and runtime folders in a temporary directory. Each case names a card list, a runtime
 * folder and a server; a listed card, a server's socket path in the folder or a named server is
 * enough by itself.
 */
#include "plugins/mpv_engine/sound_output.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using plugins::mpv::SoundPlaces;

void write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failed assertion here leaves only this helper; the calling test is marked as failed but
    // runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
}

TEST(SoundOutput, ACardOrAServerIsSomewhereToPlay) {
    QTemporaryDir root;
    const QString withCard = root.filePath("cards-one");
    // A card's line starts with its number, unlike the "no soundcards" text below, which must not
    // count as a card although the file has content.
    write(withCard, " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n");
    const QString withNone = root.filePath("cards-none");
    write(withNone, "--- no soundcards ---\n");
    const QString empty = root.filePath("cards-empty");
    write(empty, "");
    const QString pulse = root.filePath("run-pulse");
    // Plain files stand where the servers' sockets would be, so no server has to run.
    write(pulse + "/pulse/native", "");
    const QString pipewire = root.filePath("run-pipewire");
    write(pipewire + "/pipewire-0", "");
    const QString bare = root.filePath("run-bare");
    QDir().mkpath(bare);

    struct Case {
        const char* what;
        SoundPlaces places;
        bool has;
    };
    const std::vector<Case> cases = {
        {"a card", {withCard, bare, ""}, true},
        {"no card listed", {withNone, bare, ""}, false},
        {"an empty card list", {empty, bare, ""}, false},
        {"no card list at all (no sound driver)", {root.filePath("missing"), "", ""}, false},
        {"a PulseAudio server", {withNone, pulse, ""}, true},
        {"a PipeWire server", {root.filePath("missing"), pipewire, ""}, true},
        {"a server named by hand", {withNone, bare, "tcp:10.0.0.2"}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(plugins::mpv::hasSoundOutput(c.places), c.has) << c.what;
}

}  // namespace
