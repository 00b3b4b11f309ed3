#pragma once

#include <memory>
#include <optional>

#include "toolkit/async/task.h"
#include "vell_video_plugin/component/barrage/barrage_show_config.h"

namespace vell {

// The danmaku preferences, read once per process on first use.
class BarrageConfigManager {
public:
    BarrageConfigManager();
    static BarrageConfigManager& instance();

    // True until loaded (and when the key is absent).
    bool isRememberEnable() const { return m_remember.value_or(true); }
    bool isBarrageEnable() const { return m_switch.value_or(true); }
    // Empty until loaded, or when the stored text could not be read.
    const std::optional<BarrageShowConfig>& showConfig() const { return m_showConfig; }
    // Whether the remember flag was read as false (not merely unknown).
    bool rememberIsOff() const { return m_remember == false; }

private:
    [[nodiscard]] toolkit::Task<void> load();

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::optional<bool> m_remember;
    std::optional<bool> m_switch;
    std::optional<BarrageShowConfig> m_showConfig;
};

}  // namespace vell
