#include "vell_video_plugin/component/barrage/barrage_config_manager.h"

#include "toolkit/async/event_loop.h"
#include "toolkit/core/singletons.h"
#include "toolkit/json/json_parse.h"
#include "toolkit/prefs/preferences.h"

namespace vell {

BarrageConfigManager::BarrageConfigManager() {
    // The load always ends after the caller that made the manager: the first
    // controller is built with the settings still unknown, whatever store is behind them.
    toolkit::post([this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired()) toolkit::detach(load());
    });
}

BarrageConfigManager& BarrageConfigManager::instance() {
    return toolkit::Singleton<BarrageConfigManager>::instance();
}

toolkit::Task<void> BarrageConfigManager::load() {
    // The instance may be reset while the preferences open: go on only if it is still there.
    const std::weak_ptr<bool> alive = m_alive;
    auto pending = toolkit::Preferences::getInstance();
    auto prefs = co_await std::move(pending);
    if (alive.expired()) co_return;
    m_remember = prefs->getBool("key_barrage_remember").value_or(true);
    m_switch = prefs->getBool("key_barrage_switch").value_or(true);
    const auto text = prefs->getString("key_barrage_config").value_or("");
    // A stored text that does not read stops here; its error reaches the uncaught handler.
    m_showConfig = text.empty() ? BarrageShowConfig::makeDefault()
                                : BarrageShowConfig::fromJson(toolkit::parseJson(text));
}

}  // namespace vell
