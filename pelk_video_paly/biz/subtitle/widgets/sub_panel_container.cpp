/*
 * Paints a panel's header and divider itself and places one body widget below them, so the body is
 * the only child it manages. The height is derived from the body, first in the constructor and
 * again on each layout request. A left press in the header arms a click, and a release there runs
 * the back callback, whether or not the arrow is drawn.
 */
#include "pelk_video_paly/biz/subtitle/widgets/sub_panel_container.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/text_style.h"
#include "toolkit/ui/icon_cache.h"

namespace pelk {
namespace {

constexpr int kHeaderPadding = 12;
constexpr int kBackIconSize = 16;
constexpr int kTitleGap = 4;
const QString kBackIcon = QStringLiteral("assets/images/video_player/video_paly_enter.svg");

}  // namespace

SubPanelContainer::SubPanelContainer(const QString& title, std::function<void()> onBack, int width,
                                     QWidget* body, bool showBack, QWidget* parent)
    : FrostedGlass(kRadius, parent),
      m_title(title),
      m_onBack(std::move(onBack)),
      m_body(body),
      m_showBack(showBack) {
    setFixedWidth(width);
    body->setParent(this);
    fitBody();
}

void SubPanelContainer::fitBody() {
    m_body->move(0, kHeaderHeight + kDividerHeight);
    // A body 200 high gives a panel of 42 + 1 + 200 = 243.
    setFixedHeight(kHeaderHeight + kDividerHeight + m_body->height());
}

bool SubPanelContainer::event(QEvent* event) {
    // A body that changes its height (a list that grew) takes the panel with it.
    if (event->type() == QEvent::LayoutRequest) fitBody();
    return FrostedGlass::event(event);
}

void SubPanelContainer::paintEvent(QPaintEvent* event) {
    FrostedGlass::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double iconTop = (kHeaderHeight - kBackIconSize) / 2.0;
    if (m_showBack) {
        toolkit::IconCache::instance().paint(
            painter, QRectF(kHeaderPadding, iconTop, kBackIconSize, kBackIconSize), assetResource(kBackIcon));
    }
    // The arrow's room is kept even when it is not drawn, so the title starts at 12 + 16 + 4 = 32
    // either way.
    const int titleLeft = kHeaderPadding + kBackIconSize + kTitleGap;
    painter.setFont(pixelTextFont(14));
    painter.setPen(Qt::white);
    painter.drawText(QRect(titleLeft, 0, width() - titleLeft - kHeaderPadding, kHeaderHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_title);
    QColor divider(Qt::white);
    divider.setAlphaF(0.1F);
    painter.fillRect(QRect(0, kHeaderHeight, width(), kDividerHeight), divider);
}

void SubPanelContainer::mousePressEvent(QMouseEvent* event) {
    m_pressedHeader = event->button() == Qt::LeftButton && headerRect().contains(event->position().toPoint());
}

void SubPanelContainer::mouseReleaseEvent(QMouseEvent* event) {
    const bool tapped = m_pressedHeader && headerRect().contains(event->position().toPoint());
    m_pressedHeader = false;
    if (tapped && m_onBack) {
        // Going back may get this panel replaced and destroyed, and m_onBack with it; the local
        // copy keeps the callback alive until it returns.
        const auto back = m_onBack;
        back();
    }
}

}  // namespace pelk
