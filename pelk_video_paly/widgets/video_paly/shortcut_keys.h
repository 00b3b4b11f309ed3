#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pelk_video_paly/store/effects/key_controller.h"
#include "toolkit/time/clock.h"

class QKeyEvent;
class QObject;

namespace pelk {

// The logical key id, in decimal text, that the shortcuts know a Qt key by.
std::string logicalKeyId(int qtKey);

// Emits a view's shortcut key presses and releases on the event bus under their key
// ids, with "repeat" set for the automatic repeats of a held key; other keys are left
// to the view.
//
// An X server repeats a held key as release-and-press pairs that carry one server
// time. Qt marks such a pair as a repeat only when the press has already been read
// when it handles the release, which under load it often has not: the pair then comes
// as a plain release and a plain press, and a held arrow would seek as a string of
// taps. So a release the platform did not mark waits, for at most
// `kRepeatPairWaitMs`, for a press of the same key with the same time: that press is
// a repeat and the release is dropped; anything else lets the release through first.
class ShortcutKeyRouter {
public:
    static constexpr std::int64_t kRepeatPairWaitMs = 50;

    // `view` is the emitting view: the events' context, and the owner of the wait.
    explicit ShortcutKeyRouter(const QObject* view) : m_view(view) {}

    // Emits a shortcut key's event and accepts it (true); any other key is left (false).
    bool route(QKeyEvent* event);

private:
    struct HeldRelease {
        std::string id;
        std::uint64_t time = 0;
    };

    void emitKey(const std::string& id, KeyEventType type, bool repeat) const;
    // Lets a waiting release through.
    void releaseHeld();

    const QObject* m_view;
    std::optional<HeldRelease> m_held;
    toolkit::ScopedTimer m_heldTimer;
};

}  // namespace pelk
