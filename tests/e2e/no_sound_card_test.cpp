/*
 * Runs the shell and player as child processes on one clip, follows the shell's log to the clip's
 * completion and to the exit, then counts the lines about sound on the shell's standard error.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include "plugins/mpv_engine/sound_output.h"
#include "tests/e2e/processes.h"

using e2e::Json;

namespace {

// A clip with sound played by the libmpv engine with its own choice of sound output,
// on a machine with nowhere to send it (CI's): the output says so once and plays on.
TEST(NoSoundCard, AClipWithSoundPlaysAndTheOutputSaysOnceThatThereIsNoAudio) {
    const bool hasSound = plugins::mpv::hasSoundOutput({.runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR"),
                                                        .pulseServer = qEnvironmentVariable("PULSE_SERVER")});
    if (hasSound) GTEST_SKIP() << "this machine has a sound card or sound server";
    auto environment = e2e::childEnvironment();
    environment.remove("PELK_MPV_HEADLESS");
    QProcess shell;
    shell.setProcessEnvironment(environment);
    shell.start(PELK_SHELL_PATH, {"play", e2e::sampleClip(), "--player", PELK_PLAYER_PATH});
    ASSERT_TRUE(shell.waitForStarted(e2e::kProcessTimeoutMs));
    e2e::ShellLog log(shell);
    // Kept in a variable and checked only at the end: an assertion here would return before the
    // window is closed and the shell stopped.
    const bool completed = log.waitFor([](const Json& e) {
        return e.value("kind", "") == "request" && e.value("event", "") == "player.onComplete";
    });
    shell.write("window.close {}\n");
    // QProcess still delivers the pending close command before the shell sees the end of its
    // input.
    shell.closeWriteChannel();
    const bool ended = log.waitFor([](const Json& e) { return e.value("kind", "") == "exit"; });
    e2e::stop(shell);
    // Read after the stop, so that messages written during shutdown count too.
    const QString output = shell.readAllStandardError();

    EXPECT_TRUE(completed) << "the clip did not play to its end";
    EXPECT_TRUE(ended);
    EXPECT_EQ(log.indexOf("request", "player.onError"), -1);
    static const QRegularExpression aboutSound("audio|sound|alsa|pipewire|pulse|jack",
                                               QRegularExpression::CaseInsensitiveOption);
    QStringList lines;
    // Counts lines, not matches: one line naming both ALSA and audio adds one.
    for (const auto& line : output.split('\n'))
        if (line.contains(aboutSound)) lines << line;
    EXPECT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
}

}  // namespace
