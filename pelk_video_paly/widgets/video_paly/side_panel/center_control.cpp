/*
 * Paints and drives a tappable arrow over the video's right edge. Store changes run `viewModelOf`
 * and then `build`, which decides whether the handle exists and starts the fade; `handleTap` and
 * `paintEvent` both check that one flag. The fade's values arrive in `applyOpacity`. A tap only
 * dispatches the fold thunk, so the arrow turns when the new window state comes back through the
 * view model.
 */
#include "pelk_video_paly/widgets/video_paly/side_panel/center_control.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>

#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/frosted_glass.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/window_thunks.h"
#include "pelk_video_paly/utils/idle.h"
#include "pelk_video_paly/widgets/video_paly/side_panel/current_media.h"
#include "toolkit/ui/hover_area.h"
#include "toolkit/ui/icon_cache.h"
#include "toolkit/ui/tap_recognizer.h"

namespace pelk {

CenterControl::VM CenterControl::viewModelOf(const AppState& state) {
    return {
        .hoverOff = state.video.hoverOff, .window = state.window, .isPreviewVideo = currentIsSharePreview()};
}

CenterControl::CenterControl(QWidget* parent)
    : QWidget(parent),
      m_effect(new QGraphicsOpacityEffect(this)),
      m_fade(this, kFadeMs, toolkit::curves::linear, 1.0) {
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    // Fully opaque it paints straight to the window: the effect's pass runs only while faded.
    m_effect->setEnabled(false);
    setGraphicsEffect(m_effect);
    m_fade.onValue([this](double opacity) { applyOpacity(opacity); });
    auto* taps = new toolkit::TapRecognizer(this);
    taps->onTap([this](QPoint) { handleTap(); });
    // Resting on the handle keeps the controls, and so the handle, shown.
    auto* hover = new toolkit::HoverArea(this);
    hover->onEnter([](QPointF) { useIdle().holdOn(); });
    hover->onLeave([] { useIdle().onEvent(); });
    // Every store change, as the share-preview flag is not in the store.
    m_vm.connect(
        store(), &CenterControl::viewModelOf, [this](const VM& vm) { build(vm); }, toolkit::Rebuild::always);
}

void CenterControl::placeIn(const QRect& videoArea) {
    // `QRect::right()` is the last pixel inside, hence the + 1. A 1000 by 600 area at the origin
    // gives x = 999 + 1 - 20 = 980 and y = (600 - 80) / 2 = 260.
    setGeometry(videoArea.right() + 1 - kSize.width(),
                videoArea.top() + (videoArea.height() - kSize.height()) / 2, kSize.width(), kSize.height());
}

double CenterControl::arrowTurn() const {
    return m_vm.viewModel().window.style == WindowStyle::panel ? 0.0 : kFoldedTurn;
}

void CenterControl::build(const VM& vm) {
    if (vm.isPreviewVideo) {
        // The fade is left where it stands: without a handle nothing is painted, so its opacity
        // does not show.
        m_hasHandle = false;
    } else {
        const WindowStyle style = vm.window.style;
        m_hasHandle = (!vm.hoverOff && style == WindowStyle::normal) || style == WindowStyle::panel;
        m_fade.animateTo(vm.hoverOff ? 0.0 : 1.0);
    }
    setAttribute(Qt::WA_TransparentForMouseEvents, !m_hasHandle);
    update();
}

void CenterControl::applyOpacity(double opacity) {
    m_effect->setOpacity(opacity);
    m_effect->setEnabled(opacity < 1.0);
}

void CenterControl::handleTap() {
    if (!m_hasHandle) return;
    // Read before the dispatch, so that the click reports the tab that showed at the tap, whatever
    // the thunk changes.
    const PanelState tab = store().state().window.panelState;
    toolkit::detach(store().dispatch(foldPanel()));
    bridge4app().click("panel_close", {{"c", "function"}, {"d", "panel_tabbar"}, {"status", statStr(tab)}});
}

void CenterControl::paintEvent(QPaintEvent*) {
    if (!m_hasHandle) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The right corners stay square, as that side lies flush with the video's edge.
    const QPainterPath box =
        roundedPath(QRectF(rect()), BorderRadius{.topLeft = kCornerRadius, .bottomLeft = kCornerRadius});
    QColor glass = QColor::fromRgb(FrostedGlass::kFill);
    glass.setAlphaF(static_cast<float>(FrostedGlass::kFillOpacity));
    painter.fillPath(box, glass);
    painter.fillPath(box, QColor(0, 0, 0, 153));
    // The origin moves to the centre before the rotation, so the arrow turns about its own middle;
    // its box is then centred on zero, from -10 to 10 both ways.
    painter.translate(QRectF(rect()).center());
    painter.rotate(qRadiansToDegrees(arrowTurn()));
    const QRectF arrow(-kArrowSize / 2.0, -kArrowSize / 2.0, kArrowSize, kArrowSize);
    toolkit::IconCache::instance().paint(painter, arrow, assetResource(QString::fromLatin1(kArrow)),
                                         QColor(Qt::white));
}

}  // namespace pelk
