/*
 * Lays out three switch rows and ties them to the settings object of the video manager.
 * Construction starts load, which fills the rows in once the settings arrive; flipping a row runs
 * change, which writes the matching field, saves it and reports the click. Both are static
 * coroutines holding a QPointer, since the panel can be destroyed while they wait.
 */
#include "pelk_video_paly/biz/setting/setting_panel.h"

#include "pelk_video_paly/biz/ai/ai_summary_stat.h"
#include "pelk_video_paly/biz/setting/setting_panel_item.h"
#include "pelk_video_paly/biz/setting/setting_stat.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/effects/video_manager.h"

namespace pelk {
namespace {

constexpr double kSettingRadius = 12;

}  // namespace

SettingPanel::SettingPanel(QWidget* parent)
    : FrostedGlass(kSettingRadius, parent),
      m_autoPlay(new SettingPanelItem(
          QString::fromUtf8("播放结束后自动连播"), false,
          [this](bool v) { toolkit::detach(change(this, Row::autoPlay, v)); }, this)),
      m_section(new SettingPanelItem(
          QString::fromUtf8("进度条展示分段小结"), false,
          [this](bool v) { toolkit::detach(change(this, Row::section, v)); }, this)),
      m_noteMark(new SettingPanelItem(
          QString::fromUtf8("进度条展示笔记时间戳"), false,
          [this](bool v) { toolkit::detach(change(this, Row::noteMark, v)); }, this)) {
    setBlur(true);
    int y = kPadding;
    for (SettingPanelItem* item : {m_autoPlay, m_section, m_noteMark}) {
        item->move(kPadding, y);
        y += SettingPanelItem::kHeight + kSpacing;
    }
    // The loop leaves y one spacing past the last row, so that spacing is taken off: y ends at 6 +
    // 3 * 38 = 120, giving a height of 120 - 6 + 6 = 120 and a width of 186 + 12 = 198.
    setFixedSize(SettingPanelItem::kWidth + 2 * kPadding, y - kSpacing + kPadding);
    toolkit::detach(load(this));
}

toolkit::Task<void> SettingPanel::load(QPointer<SettingPanel> self) {
    auto& manager = *videoManager().settingManager;
    const auto setting = co_await manager.setting();
    // Must come before the rows are touched: they are children of the panel and go with it.
    if (!self) co_return;
    self->m_autoPlay->setValue(setting->enableAutoPlayNextSeries);
    self->m_section->setValue(setting->enableShowSliderSection);
    self->m_noteMark->setValue(setting->enableShowSliderNoteMark);
}

// Does not stop when the panel is gone: the user's choice is still saved and reported, and only
// the update of the row needs a live panel.
toolkit::Task<void> SettingPanel::change(QPointer<SettingPanel> self, Row row, bool value) {
    auto& manager = *videoManager().settingManager;
    const auto setting = co_await manager.setting();
    // The section and note mark reports carry the state as 1 or 0, while the autoplay report sends
    // the bool itself.
    const int on = value ? 1 : 0;
    switch (row) {
        case Row::autoPlay:
            setting->enableAutoPlayNextSeries = value;
            co_await manager.save();
            videoStat().report(SettingStat::panelClick, toolkit::Json{{"autoplay_click", value}});
            if (self) self->m_autoPlay->setValue(value);
            break;
        case Row::section: {
            setting->enableShowSliderSection = value;
            co_await manager.save();
            toolkit::Json args = videoManager().statBizArgs();
            args["switch"] = on;
            videoStat().report(AISummaryStat::clickPreviewAiSectionSwitch(), args);
            if (self) self->m_section->setValue(value);
            break;
        }
        case Row::noteMark: {
            setting->enableShowSliderNoteMark = value;
            co_await manager.save();
            if (self) self->m_noteMark->setValue(value);
            toolkit::Json data = videoManager().statBizArgs();
            data["c"] = "setting";
            data["d"] = "note_time_switch";
            data["switch"] = on;
            bridge4app().click("setting_note_time_switch", std::move(data));
            break;
        }
    }
}

}  // namespace pelk
