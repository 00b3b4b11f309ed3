/*
 * Draws one white icon and turns a left press followed by a release inside the box into an onTap
 * call.
 */
#include "vell_video_plugin/component/kit_ui/kit_icon_button.h"

#include <QMouseEvent>
#include <QPainter>

#include "toolkit/ui/icon_cache.h"

namespace vell {

// Gives the Qt resource form: "assets/images/a.svg" becomes ":/assets/images/a.svg".
QString kitAsset(const char* path) {
    return QStringLiteral(":/") + QString::fromUtf8(path);
}

KitIconButton::KitIconButton(const char* asset, int iconSize, QWidget* parent)
    : QWidget(parent), m_asset(kitAsset(asset)), m_iconSize(iconSize) {
    // VideoGestureWrapper::startsGestures looks for this property; without it a press here could
    // start a drag.
    setProperty("kitGestureOpaque", true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(iconSize, iconSize);
}

void KitIconButton::setAsset(const char* asset) {
    const auto next = kitAsset(asset);
    if (next == m_asset) return;
    m_asset = next;
    update();
}

void KitIconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Centres the icon should the widget be resized: 24 px in a 40 px box starts at 8.
    const QRectF box((width() - m_iconSize) / 2.0, (height() - m_iconSize) / 2.0, m_iconSize, m_iconSize);
    toolkit::IconCache::instance().paint(p, box, m_asset, QColor(Qt::white));
}

void KitIconButton::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    // Other buttons stay unaccepted and travel on to the parent.
    event->setAccepted(m_pressed);
}

void KitIconButton::mouseReleaseEvent(QMouseEvent* event) {
    const bool tapped = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tapped && onTap) onTap();
}

}  // namespace vell
