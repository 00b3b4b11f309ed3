/*
 * Holds the single current toast and takes it from showing through fading to gone. The static
 * calls turn a request into a `ToastMessage` for `show`, which replaces the current toast and
 * starts the hide timer; `onHideTimer` ends the showing and starts the fade timer, and that calls
 * `remove`. `changed` is emitted along the way for the overlay to follow. The disabled flag is
 * checked in the static calls, so `show` itself relies on them.
 */
#include "pelk_video_paly/biz/common/toast.h"

#include <QWidget>

#include "toolkit/core/singletons.h"

namespace pelk {

Toast& Toast::instance() {
    return toolkit::Singleton<Toast>::instance();
}

void Toast::toast(const std::string& text, ToastOptions options) {
    auto& self = instance();
    if (self.m_disabled) return;
    // Nothing to show: whatever is shown keeps running.
    if (text.empty() && !options.child) return;
    self.show({.text = text,
               .type = options.type.value_or(ToastType::text),
               .clickable = options.clickable,
               .duration = options.duration,
               .child = std::move(options.child)});
}

void Toast::toast(const std::string& text, ToastType type, bool clickable, std::int64_t duration) {
    toast(text, ToastOptions{.clickable = clickable, .duration = duration, .type = type});
}

void Toast::showText(const std::string& text) {
    toast(text, ToastType::text);
}

void Toast::strongToast(const std::string& text, const std::string& icon, std::int64_t duration,
                        const std::string& buttonText, std::function<void()> onButtonTap) {
    auto& self = instance();
    // Never empty: the capsule is the toast's child.
    if (self.m_disabled) return;
    self.show({.text = text,
               .type = ToastType::strong,
               .clickable = !buttonText.empty(),
               .duration = duration,
               .icon = icon,
               .buttonText = buttonText});
    // Set after `show`, which clears the callback of the toast before; the other way round the new
    // one would be lost. Without a button text the callback is dropped.
    self.m_onButtonTap = buttonText.empty() ? nullptr : std::move(onButtonTap);
}

void Toast::tapButton() {
    auto& self = instance();
    // `remove` leaves the callback in place, so the check for a current toast is what stops a late
    // tap. During the fade the toast is still current and a tap still counts.
    if (!self.m_current || self.m_current->buttonText.empty() || !self.m_onButtonTap) return;
    // Held while it runs: the callback may show another toast.
    const auto callback = self.m_onButtonTap;
    callback();
}

void Toast::showSuccess() {
    strongToast("笔记初始化成功", "assets/images/video_player/ai_tip_success.png");
}

void Toast::clear() {
    instance().remove();
}

void Toast::disable() {
    auto& self = instance();
    self.remove();
    self.m_disabled = true;
}

void Toast::enable() {
    instance().m_disabled = false;
}

void Toast::setContext(QWidget* window) {
    instance().m_context = window;
}

QWidget* Toast::context() const {
    return m_context;
}

void Toast::show(ToastMessage message) {
    // A toast fading out goes at once; its fade end must not take the new one away.
    m_hideTimer.cancel();
    m_fadeTimer.cancel();
    const std::int64_t start = toolkit::Clock::nowMs();
    const std::int64_t duration = message.duration;
    // The number rises even when the same text is shown twice, which lets the overlay draw the
    // repeat as a new toast. The first toast gets 1, so 0 can stand for none.
    message.serial = ++m_serial;
    // Otherwise the button callback of the replaced toast would stay behind under the new one.
    m_onButtonTap = nullptr;
    m_current = std::move(message);
    m_showing = true;
    m_hideTimer = toolkit::Timer::singleShot(duration + kHideDelayMs, this,
                                             [this, start, duration] { onHideTimer(start, duration); });
    Q_EMIT changed();
}

// With the default 1500 ms the timer is set for 1600 ms, the fade starts then, and the toast is
// removed at about 1800 ms.
void Toast::onHideTimer(std::int64_t startMs, std::int64_t duration) {
    if (toolkit::Clock::nowMs() - startMs < duration) return;
    m_showing = false;
    // A timer that outlived its toast (cleared, disabled) only ends the showing.
    if (!m_current) return;
    m_fadeTimer = toolkit::Timer::singleShot(kFadeMs, this, [this] { remove(); });
    Q_EMIT changed();
}

void Toast::remove() {
    // Cancelled first, so that a toast cleared in mid-fade leaves no timer that would remove a
    // later one. `changed` is emitted only when there was a toast to take away.
    m_fadeTimer.cancel();
    if (!m_current) return;
    m_current.reset();
    Q_EMIT changed();
}

}  // namespace pelk
