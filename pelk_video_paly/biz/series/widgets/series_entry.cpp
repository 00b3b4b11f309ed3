/*
 * A button that follows the app store and toggles the series panel. The store connector runs
 * viewModelOf on the state and passes the result to build, which sets the size, the mouse handling
 * and the tooltip, then asks for a repaint. A tap goes the other way: handleEntryClicked
 * dispatches controlSeriesPanel and reports the click. The button keeps no open flag of its own
 * and reads it from the view model.
 */
#include "pelk_video_paly/biz/series/widgets/series_entry.h"

#include <QPainter>

#include "pelk_video_paly/biz/series/store/control_series_panel.h"
#include "pelk_video_paly/biz/series/store/series_stat.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/stat/stat_service.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "toolkit/ui/tap_recognizer.h"
#include "toolkit/ui/tooltip.h"

namespace pelk {
namespace {

constexpr double kLabelPoints = 14;
constexpr int kTooltipPixels = 12;

toolkit::TooltipStyle tooltipStyle() {
    toolkit::TooltipStyle style;
    QFont font = textFont(kLabelPoints);
    // The pixel size replaces the point size textFont has set, as a QFont keeps only one of them.
    font.setPixelSize(kTooltipPixels);
    style.font = font;
    style.text = Qt::white;
    style.background = QColor(0, 0, 0, 105);  // black at 41 %
    style.cornerRadius = 4;
    return style;
}

bool seriesEnabled() {
    // Before the launch there is no media yet, so no list either.
    try {
        return videoManager().seriesEnable();
    } catch (const std::logic_error&) {
        return false;
    }
}

}  // namespace

// The enable flag comes from the video manager, not from `state`, so a change in it shows only
// when this runs again.
SeriesEntry::VM SeriesEntry::viewModelOf(const AppState& state) {
    return {
        .enable = seriesEnabled(),
        .active = state.window.style == WindowStyle::panel && state.window.panelState == PanelState::series};
}

SeriesEntry::SeriesEntry(QWidget* parent)
    : QWidget(parent), m_tooltip(new toolkit::Tooltip(this, QString::fromUtf8("选集"), tooltipStyle())) {
    setCursor(Qt::PointingHandCursor);
    auto* taps = new toolkit::TapRecognizer(this);
    taps->onTap([this](QPoint) { handleEntryClicked(); });
    m_vm.connect(store(), &SeriesEntry::viewModelOf, [this](const VM& vm) { build(vm); });
    // Once the entry is built, shown or not.
    videoStat().report(SeriesStat::entryExpo());
}

void SeriesEntry::build(const VM& vm) {
    if (vm.enable) {
        setFixedSize(kSize);
    } else {
        // The widget shrinks to nothing instead of being hidden, and a tooltip already open has to
        // be closed separately.
        setFixedSize(0, 0);
        m_tooltip->hide();
    }
    setAttribute(Qt::WA_TransparentForMouseEvents, !vm.enable);
    m_tooltip->setText(vm.active ? QString::fromUtf8("退出选集") : QString::fromUtf8("选集"));
    update();
}

void SeriesEntry::handleEntryClicked() {
    // Read before the dispatch, which may change the view model. With the side panel on another
    // tab, active is false, so the click opens the series tab rather than closing the panel.
    const bool open = !m_vm.viewModel().active;
    toolkit::detach(store().dispatch(controlSeriesPanel(open)));
    videoStat().report(SeriesStat::entryClick(), toolkit::Json{{"sidebar_after", open ? "open" : "close"}});
}

void SeriesEntry::paintEvent(QPaintEvent*) {
    if (!m_vm.viewModel().enable) return;
    QPainter painter(this);
    painter.setPen(Qt::white);
    painter.setFont(textFont(kLabelPoints));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, QString::fromUtf8("选集"));
}

}  // namespace pelk
