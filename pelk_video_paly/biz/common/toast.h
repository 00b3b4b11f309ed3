#pragma once

#include <QObject>
#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/time/clock.h"

namespace pelk {

// The kinds of toast, in the order their indices are known by.
enum class ToastType { volume, speed, text, back };

// The toast on screen.
struct ToastMessage {
    std::string text;
    ToastType type = ToastType::text;
    bool clickable = false;
    std::int64_t duration = 0;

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
    toolkit::ScopedTimer m_hideTimer;
    bool m_disabled = false;
};

}  // namespace pelk
