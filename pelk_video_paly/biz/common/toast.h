#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/time/clock.h"

class QWidget;

namespace pelk {

// The kinds of toast, in the order their indices are known by.
// `strong` marks a strong toast (an icon asset and an optional button), which has no
// type icon of its own.
enum class ToastType { volume, speed, text, back, strong };

// Builds the view a toast shows in place of the standard capsule, each time the toast
// goes on screen.
using ToastChild = std::function<QWidget*()>;

// How a toast is asked for, beside its message.
struct ToastOptions {
    // A view of the caller's in place of the capsule.
    ToastChild child;
    // The toast takes the pointer (its buttons); otherwise clicks go through it.
    bool clickable = false;
    std::int64_t duration = 1500;
    std::optional<ToastType> type;
};

// The toast on screen.
struct ToastMessage {
    std::string text;
    ToastType type = ToastType::text;
    bool clickable = false;
    std::int64_t duration = 0;
    // A strong toast: an icon (asset path) before the text and an optional button.
    std::string icon;
    std::string buttonText;
    // Absent for a plain toast: the capsule with the message and the type's icon.
    ToastChild child;
    // Counts the toasts shown, so that a view can tell a new toast from the same one.
    std::uint64_t serial = 0;

    bool operator==(const ToastMessage& other) const {
        return text == other.text && type == other.type && clickable == other.clickable &&
               duration == other.duration && icon == other.icon && buttonText == other.buttonText &&
               static_cast<bool>(child) == static_cast<bool>(other.child);
    }
};

// One transient toast over the video window at a time: a new one replaces the one
// shown at once. A toast is fully visible for its duration and 100 ms more, then
// fades for 200 ms and goes. The view on the video window follows `changed`.
class Toast : public QObject {
    Q_OBJECT

public:
    static constexpr std::int64_t kDefaultDuration = 1500;
    // After its duration a toast stays this long before the fade starts.
    static constexpr std::int64_t kHideDelayMs = 100;
    static constexpr std::int64_t kFadeMs = 200;
    // From the request to the toast's end, at the default duration.
    static constexpr std::int64_t kDefaultLifetimeMs = kDefaultDuration + kHideDelayMs + kFadeMs;

    static Toast& instance();

    static void toast(const std::string& text, ToastOptions options);
    static void toast(const std::string& text, ToastType type, bool clickable = false,
                      std::int64_t duration = kDefaultDuration);
    static void showText(const std::string& text);
    // A toast with an icon and, when `buttonText` is given, a button that makes it
    // clickable; the view calls `tapButton` when the button is pressed.
    static void strongToast(const std::string& text, const std::string& icon,
                            std::int64_t duration = kDefaultDuration, const std::string& buttonText = {},
                            std::function<void()> onButtonTap = {});
    // The button of the strong toast on screen was pressed.
    static void tapButton();
    // The note page has loaded.
    static void showSuccess();
    // Takes the toast off the screen at once; a hide timer still running only ends
    // the showing when it fires.
    static void clear();
    // While disabled (picture-in-picture) toasts are dropped, not queued.
    static void disable();
    static void enable();

    // Where toasts are drawn: the video window, set by it whenever it lays itself out.
    // Without one nothing is drawn (the audio window never sets it).
    static void setContext(QWidget* window);
    QWidget* context() const;

    const std::optional<ToastMessage>& current() const { return m_current; }
    // True from a toast's start until its fade begins.
    bool showing() const { return m_showing; }
    bool isDisabled() const { return m_disabled; }

Q_SIGNALS:
    // A toast came, changed from showing to fading, or went.
    void changed();

private:
    void show(ToastMessage message);
    void onHideTimer(std::int64_t startMs, std::int64_t duration);
    void remove();

    std::optional<ToastMessage> m_current;
    std::function<void()> m_onButtonTap;
    toolkit::ScopedTimer m_hideTimer;
    toolkit::ScopedTimer m_fadeTimer;
    bool m_showing = false;
    bool m_disabled = false;
    std::uint64_t m_serial = 0;
    QPointer<QWidget> m_context;
};

}  // namespace pelk
