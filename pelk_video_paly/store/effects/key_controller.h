#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelk {

// Logical key ids, in decimal text, of the keys the shortcuts handle.
namespace key_ids {
inline constexpr const char* arrowUp = "4294968068";
inline constexpr const char* arrowDown = "4294968065";
inline constexpr const char* arrowLeft = "4294968066";
inline constexpr const char* arrowRight = "4294968067";
inline constexpr const char* space = "32";
inline constexpr const char* escape = "4294967323";
inline constexpr const char* enter = "4294967309";
}  // namespace key_ids

enum class KeyEventType { keyDown, keyUp };

// What the video window emits on the event bus, under the key id, for a shortcut key.
struct KeyBusEvent {
    KeyEventType type = KeyEventType::keyDown;
    // The emitting view; not owned.
    const void* context = nullptr;
    // An automatic repeat of a held key.
    bool repeat = false;
};

// The video window's keyboard shortcuts: arrows up and down change the volume, arrows
// right and left seek 5 s (on release for a tap, stepped while held), space toggles
// play, enter toggles full screen and escape leaves it.
class KeyController {
public:
    static KeyController& instance();

    int seekRepeatInterval = 166;
    // The last held-key step of the current press; -1 = none.
    std::int64_t lastRightSeekTime = -1;
    std::int64_t lastLeftSeekTime = -1;
    std::vector<std::string> interceptKeys = {key_ids::arrowUp,    key_ids::arrowDown, key_ids::arrowLeft,
                                              key_ids::arrowRight, key_ids::space,     key_ids::escape,
                                              key_ids::enter};

    // Subscribes the shortcuts on the bus. Once per process: each call subscribes again.
    void initialize();
    // The key is a shortcut: the window emits it and treats it as handled.
    bool interceptHanlde(const std::string& keyId) const;

private:
    void handleEnter(const KeyBusEvent& event);
    void handleEscape(const KeyBusEvent& event);
    void handleSpace(const KeyBusEvent& event);
    void handleSeekKey(const KeyBusEvent& event, bool forward);
    void handleVolumeKey(const KeyBusEvent& event, bool up);
    void seekStep(bool forward, bool fastSeek);
};

inline KeyController& keyboardManager() {
    return KeyController::instance();
}

}  // namespace pelk
