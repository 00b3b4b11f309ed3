/*
 * Draws the gear button and attaches the settings pop-up to it. Entering the pop-up starts a
 * coroutine that waits for the stored settings, reports the panel exposure and puts the idle
 * tracking on hold; leaving it sends an idle event.
 */
#include "pelk_video_paly/biz/setting/setting_entry.h"

#include <QPainter>

#include "pelk_video_paly/biz/setting/setting_panel.h"
#include "pelk_video_paly/biz/setting/setting_stat.h"
#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/popover.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/utils/idle.h"
#include "toolkit/ui/icon_cache.h"

namespace pelk {
namespace {

constexpr const char* kSettingEntryIcon = "assets/images/video_player/video_setting_entry.svg";
constexpr double kSettingEntryOffset = -70;
constexpr double kSettingEntryGap = 40;

}  // namespace

SettingEntry::SettingEntry(QWidget* parent)
    : QWidget(parent),
      m_popover(new Popover(
          this, kSettingEntryOffset, kSettingEntryGap, [] { return new SettingPanel; },
          Qt::AlignBottom | Qt::AlignHCenter)) {
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    m_popover->onEnter([this] { toolkit::detach(opened(this)); });
    m_popover->onExit([] { useIdle().onEvent(); });
    // Reported once for each button built, not for each paint or hover.
    videoStat().report(SettingStat::entryExpo);
}

// Static with a QPointer, because the button may be destroyed while the settings are awaited;
// nothing is reported or held in that case. The wait comes first because the report carries the
// autoplay state.
toolkit::Task<void> SettingEntry::opened(QPointer<SettingEntry> self) {
    const auto setting = co_await videoManager().settingManager->setting();
    if (!self) co_return;
    videoStat().report(SettingStat::panelExpo,
                       toolkit::Json{{"autoplay_status", setting->enableAutoPlayNextSeries}});
    useIdle().holdOn();
}

void SettingEntry::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    toolkit::IconCache::instance().paint(painter, QRectF(kLeftMargin, 0, kIconSize, kIconSize),
                                         assetResource(kSettingEntryIcon), QColor(Qt::white));
}

}  // namespace pelk
