/*
 * Turns the engine's HDR status into the shared mode, the store's badge flags, toasts and
 * statistics, and turns badge taps into switch requests. A tap sets `m_hdrSwitchPending` and
 * starts `requestSwitch`; the outcome comes back as a later status, where `statusChanged` reports
 * it and clears the flag. The mode is one object for the whole process, while the pending flag
 * belongs to each instance.
 */
#include "pelk_video_paly/widgets/video_paly/header/header_hdr.h"

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/brel/brel.h"
#include "pelk_video_paly/stat/player_stat.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/clarity_switch.h"
#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/video_actions.h"
#include "toolkit/core/platform_profile.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {

struct SharedHdrMode {
    HDRMode mode;
};

bool switchable() {
    return toolkit::platformProfile().hdr == toolkit::Flavour::windows;
}

// Keys in `extra` are written last, so they win over a base argument of the same name.
Json bizArgs(Json extra) {
    Json args = videoManager().statBizArgs();
    for (auto& [key, value] : extra.items()) args[key] = value;
    return args;
}

// Reads the shared mode at the time of the call, so the mode must be up to date before a record is
// made.
Monitor hdrRecord(std::string msg, double cost) {
    Monitor monitor;
    monitor.msg = std::move(msg);
    monitor.code = BrelCode::hdr;
    monitor.cost = cost;
    monitor.c1 = HeaderHdr::hdrMode().toString();
    return monitor;
}

toolkit::Task<void> switchEnhancement(bool enable, bool isReLoad) {
    auto& manager = videoManager();
    co_await handleHDRSwitch(manager, kestelController(), *manager.settingManager, enable, isReLoad);
}

}  // namespace

HDRMode& HeaderHdr::hdrMode() {
    return toolkit::Singleton<SharedHdrMode>::instance().mode;
}

void HeaderHdr::onHDRStatusChange(bool switchRequestHDR, bool contentSupportHDR, bool deviceSupportHDR,
                                  bool readyForHDR, bool playingInHDR) {
    // The hint flag is only a placeholder here: `statusChanged` fills it in once the settings have
    // loaded. The mode goes in by value, as the task outlives this call.
    toolkit::detach(statusChanged(HDRMode{.switchRequestHDR = switchRequestHDR,
                                          .contentSupportHDR = contentSupportHDR,
                                          .deviceSupportHDR = deviceSupportHDR,
                                          .playingInHDR = playingInHDR,
                                          .readyForHDR = readyForHDR,
                                          .enableShowHDRTips = false}));
}

toolkit::Task<void> HeaderHdr::statusChanged(HDRMode mode) {
    // Kept in the coroutine's own frame: after a wait this object may be gone with its title bar,
    // and a member could no longer be read to find that out.
    const QPointer<QObject> guard = m_context;
    // Stored before the first wait, so that the failure record below already carries the new
    // status.
    hdrMode() = mode;
    if (mode.readyForHDR == false && switchable()) {
        // The engine's HDR path broke: enhancement off for the user, without a reload.
        toolkit::detach(switchEnhancement(false, false));
        Brel::fail(hdrRecord("HDR崩溃关闭", 0));
    }
    const auto setting = co_await videoManager().settingManager->setting();
    if (!guard) co_return;
    hdrMode().enableShowHDRTips = setting->enableShowHDRTips;
    // Read from the shared mode and not from `mode`: another status or a new file may have
    // replaced it during the wait.
    const HDRMode& current = hdrMode();
    const bool playing = current.playingInHDR.value_or(false);
    if (m_hdrSwitchPending) {
        // Not playing although the mode says it should is put down to the display: the toast then
        // reads HDR效果已关闭,当前显示器不支持.
        const bool notSupported = !playing && current.shouldPlayingInHDR();
        Toast::showText(std::string("HDR效果已") + (playing ? "开启" : "关闭") +
                        (notSupported ? ",当前显示器不支持" : ""));
        videoStat().report(PlayerStat::hdrCustom, bizArgs(Json{{"hdr_qualified", current.hdrQualified()},
                                                               {"switch_to", playing ? "HDR" : "SDR"},
                                                               {"switch_result", current.switchResult()}}));
        // Cleared by the first status to get this far, so later ones raise no toast until the
        // badge is tapped again.
        m_hdrSwitchPending = false;
    }
    if (playing) Brel::success(hdrRecord("HDR开启成功", 1));
    // With the macOS HDR flavour the playback control sets the content flag from the
    // engine's metadata; a status there must not hide the mark it put up.
    UpdateHDRModeAction update{.hdrMode = playing};
    if (switchable()) update.sdrMode = current.contentSupportHDR.value_or(false);
    store().dispatch(update);
    if (m_onChanged) m_onChanged();
}

void HeaderHdr::onNewFile() {
    hdrMode() = HDRMode{};
    // Both flags are cleared whatever the platform's HDR flavour, unlike in `statusChanged`, so a
    // mark from the previous file goes away on macOS too.
    store().dispatch(UpdateHDRModeAction{.hdrMode = false, .sdrMode = false});
    if (m_onChanged) m_onChanged();
}

// `hdrMode` is what the badge shows before the tap: true reports SDR as the target and requests
// enhancement off. The parameter hides the static function of the same name, hence the qualified
// call below. The toast does not end the call, so the click is still reported.
void HeaderHdr::handleHDREnhancementSwitch(bool hdrMode) {
    if (!switchable()) return;
    const HDRMode& mode = HeaderHdr::hdrMode();
    if (!mode.contentSupportHDR.value_or(false) || !mode.deviceSupportHDR)
        Toast::showText("当前设备不支持切换为HDR效果");
    videoStat().report(PlayerStat::hdrClick, bizArgs(Json{{"hdr_qualified", mode.hdrQualified()},
                                                          {"switch_to", hdrMode ? "SDR" : "HDR"}}));
    if (!mode.isHDR() || m_hdrSwitchPending) return;
    // Pending from the tap on: a second tap while the settings load must not switch.
    m_hdrSwitchPending = true;
    toolkit::detach(requestSwitch(!hdrMode));
}

toolkit::Task<void> HeaderHdr::requestSwitch(bool enable) {
    const QPointer<QObject> guard = m_context;
    auto& manager = videoManager();
    const auto setting = co_await manager.settingManager->setting();
    if (setting->enableShowHDRTips) {
        // The first switch retires the hint.
        setting->enableShowHDRTips = false;
        // Saved only while the hint is still on, so later switches write no settings. This comes
        // before the guard check: the retired hint is kept even if the title bar goes away during
        // the save, but the switch is then dropped.
        co_await manager.settingManager->save();
    }
    if (!guard) co_return;
    // Asks for a reload, unlike the switch-off after a failure in `statusChanged`.
    co_await switchEnhancement(enable, true);
}

// Names the mode on show, where a tap's `switch_to` names the opposite one: true gives HDR here
// and SDR there.
void HeaderHdr::reportExposure(bool hdrMode) {
    videoStat().report(PlayerStat::hdrExposure,
                       bizArgs(Json{{"hdr_qualified", HeaderHdr::hdrMode().hdrQualified()},
                                    {"switch_name", hdrMode ? "HDR" : "SDR"}}));
}

void HeaderHdr::reportTipsExposure() {
    videoStat().report(PlayerStat::hdrTipsExposure, videoManager().statBizArgs());
}

}  // namespace pelk
