/*
 * Shows a full screen button whose state comes from the store alone. A tap starts the video
 * manager's task and changes nothing here; when the store's flag differs from m_fullScreen, the
 * callback updates the tooltip and repaints, and paintEvent() asks icon() for the matching
 * picture.
 */
#include "pelk_video_paly/widgets/video_paly/toolbar/full_screen.h"

#include <QPainter>

#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "toolkit/async/task.h"
#include "toolkit/ui/icon_cache.h"
#include "toolkit/ui/tap_recognizer.h"
#include "toolkit/ui/tooltip.h"

namespace pelk {
namespace {

QString tooltipText(bool fullScreen) {
    return fullScreen ? QStringLiteral("退出全屏") : QStringLiteral("全屏");
}

toolkit::TooltipStyle tooltipStyle() {
    toolkit::TooltipStyle style;
    style.font = textFont(12);
    style.cornerRadius = 4;
    return style;
}

}  // namespace

FullScreen::FullScreen(QWidget* parent)
    : QWidget(parent), m_tooltip(new toolkit::Tooltip(this, tooltipText(false), tooltipStyle())) {
    setFixedSize(kIconSize, kIconSize);
    setCursor(Qt::PointingHandCursor);
    auto* taps = new toolkit::TapRecognizer(this);
    // The handler is a task, so it is detached: the tap callback returns without waiting for its
    // result.
    taps->onTap([](QPoint) { toolkit::detach(videoManager().handleFullScreen(false)); });
    m_vm.connect(
        store(), [](const AppState& state) { return state.video.isFullScreen; },
        [this](const bool& fullScreen) {
            // Skipping an equal value is fine at the start too, as the constructor already built
            // the tooltip for m_fullScreen = false.
            if (fullScreen == m_fullScreen) return;
            m_fullScreen = fullScreen;
            m_tooltip->setText(tooltipText(fullScreen));
            update();
        },
        toolkit::Rebuild::always);
}

// The picture shows what a tap will do, not the present state: in full screen it is the closing
// icon.
QString FullScreen::icon() const {
    return assetResource(m_fullScreen ? "assets/images/video_player/video_paly_close_screen.svg"
                                      : "assets/images/video_player/video_paly_full_screen.svg");
}

void FullScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    toolkit::IconCache::instance().paint(painter, rect(), icon(), QColor(Qt::white));
}

}  // namespace pelk
