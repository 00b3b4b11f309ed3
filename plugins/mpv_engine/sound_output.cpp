/*
 * Decides whether sound can be played here by looking for a named server, then a server's socket,
 * then a listed card, and keeps the first answer for the life of the process.
 */
#include "plugins/mpv_engine/sound_output.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace plugins::mpv {

bool hasSoundOutput(const SoundPlaces& places) {
    if (!places.pulseServer.isEmpty()) return true;
    if (!places.runtimeDir.isEmpty()) {
        for (const char* socket : {"/pulse/native", "/pipewire-0"})
            if (QFileInfo::exists(places.runtimeDir + socket)) return true;
    }
    QFile cards(places.cardsFile);
    if (!cards.open(QIODevice::ReadOnly)) return false;
    const QByteArray listed = cards.readAll().trimmed();
    // With no card the kernel still lists a line, "--- no soundcards ---", so text in the file is
    // no proof of a card.
    return !listed.isEmpty() && !listed.contains("no soundcards");
}

bool machineHasSoundOutput() {
    static const bool present = [] {
        const bool found = hasSoundOutput(SoundPlaces{.runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR"),
                                                      .pulseServer = qEnvironmentVariable("PULSE_SERVER")});
        if (!found)
            std::fputs("pelk_player: no sound card or sound server: no audio output, playing on\n", stderr);
        return found;
    }();
    return present;
}

}  // namespace plugins::mpv
