#pragma once

#include <QString>

namespace plugins::mpv {

// Where a machine's ways to play sound show: its sound cards, and the sockets of a
// sound server (PulseAudio or PipeWire) that may send the sound elsewhere.
struct SoundPlaces {
    QString cardsFile = "/proc/asound/cards";
    // XDG_RUNTIME_DIR: where the servers' sockets are.
    QString runtimeDir;
    // PULSE_SERVER: a server named by hand, perhaps on another machine.
    QString pulseServer;
};

// Whether sound can go anywhere from these places.
bool hasSoundOutput(const SoundPlaces& places);

// Whether this machine has a sound card or sound server. When it has neither, says so
// once on stderr: the engine then plays without probing the sound systems, each of
// which would print its own errors.
bool machineHasSoundOutput();

}  // namespace plugins::mpv
