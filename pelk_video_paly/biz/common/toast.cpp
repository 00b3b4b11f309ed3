#include "pelk_video_paly/biz/common/toast.h"

#include "toolkit/core/singletons.h"

namespace pelk {

Toast& Toast::instance() {
    return toolkit::Singleton<Toast>::instance();
}

void Toast::toast(const std::string& text, ToastType type, bool clickable, std::int64_t duration) {
    auto& self = instance();
    if (self.m_disabled) return;
    self.show({.text = text, .type = type, .clickable = clickable, .duration = duration});
}

void Toast::showText(const std::string& text) {
    toast(text, ToastType::text);
}

void Toast::strongToast(const std::string& text, const std::string& icon, std::int64_t duration,
                        const std::string& buttonText, std::function<void()> onButtonTap) {
    auto& self = instance();
    if (self.m_disabled) return;
    self.show({.text = text,
               .type = ToastType::strong,
               .clickable = !buttonText.empty(),
               .duration = duration,
               .icon = icon,
               .buttonText = buttonText});
    self.m_onButtonTap = buttonText.empty() ? nullptr : std::move(onButtonTap);
}

void Toast::tapButton() {
    auto& self = instance();
    if (!self.m_current || self.m_current->buttonText.empty() || !self.m_onButtonTap) return;
    // Held while it runs: the callback may show another toast.
    const auto callback = self.m_onButtonTap;
    callback();
}

void Toast::disable() {
    auto& self = instance();
    self.m_disabled = true;
    self.hide();
}

void Toast::enable() {
    instance().m_disabled = false;
}

void Toast::show(ToastMessage message) {
    const std::int64_t duration = message.duration;
    m_onButtonTap = nullptr;
    m_current = std::move(message);
    m_hideTimer = toolkit::Timer::singleShot(duration, this, [this] { hide(); });
    Q_EMIT changed();
}

void Toast::hide() {
    m_hideTimer.cancel();
    if (!m_current) return;
    m_current.reset();
    m_onButtonTap = nullptr;
    Q_EMIT changed();
}

}  // namespace pelk
