#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/time/clock.h"

namespace pelk {

// The kinds of toast, in the order their indices are known by.
enum class ToastType { volume, speed, text, back, strong };

// The toast on screen.
struct ToastMessage {
    std::string text;
    ToastType type = ToastType::text;
    bool clickable = false;
    std::int64_t duration = 0;
    // A strong toast: an icon (asset path) before the text and an optional button.
    std::string icon;
    std::string buttonText;

    bool operator==(const ToastMessage&) const = default;
};

// One transient toast over the window at a time: a new one replaces the one shown and
// restarts the hiding. The toast view follows `changed`.
class Toast : public QObject {
    Q_OBJECT

public:
    static constexpr std::int64_t kDefaultDuration = 1500;

    static Toast& instance();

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
    // While disabled (picture-in-picture) toasts are dropped, not queued.
    static void disable();
    static void enable();

    const std::optional<ToastMessage>& current() const { return m_current; }
    bool isDisabled() const { return m_disabled; }

Q_SIGNALS:
    void changed();

private:
    void show(ToastMessage message);
    void hide();

    std::optional<ToastMessage> m_current;
    std::function<void()> m_onButtonTap;
    toolkit::ScopedTimer m_hideTimer;
    bool m_disabled = false;
};

}  // namespace pelk
