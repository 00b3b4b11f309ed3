/*
 * Draws the round buttons at the bottom of the courseware list and wires each one to a callback.
 * The footer decides which buttons show: setState changes their visibility, then relayout packs
 * them from the right and cuts the widget's mask to the same shape. A button paints itself and
 * keeps its own hover flag.
 */
#include "pelk_video_paly/biz/courseware/widget/courseware_footer.h"

#include <QPainter>
#include <QRegion>

#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/call_on_tap.h"
#include "toolkit/ui/hover_area.h"
#include "toolkit/ui/icon_cache.h"
#include "toolkit/ui/tooltip.h"

namespace pelk {

FooterItem::FooterItem(QString icon, QString text, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_icon(std::move(icon)), m_tooltip(new toolkit::Tooltip(this, std::move(text))) {
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    callOnTap(this, std::move(onTap));
    auto* hover = new toolkit::HoverArea(this);
    hover->onEnter([this](QPointF) {
        m_hovered = true;
        QWidget::update();
    });
    hover->onLeave([this] {
        m_hovered = false;
        QWidget::update();
    });
}

QString FooterItem::text() const {
    return m_tooltip->text();
}

void FooterItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 26), 1));
    painter.setBrush(m_hovered ? QColor(0x3A, 0x3B, 0x42) : QColor(0x2B, 0x2C, 0x31));
    // The half pixel inset keeps the one pixel outline inside the widget, which would otherwise
    // clip its outer half.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    // (32 - 12) / 2 puts the icon 10 pixels in from each side.
    const double inset = (kSize - kIcon) / 2.0;
    toolkit::IconCache::instance().paint(painter, QRectF(inset, inset, kIcon, kIcon), assetResource(m_icon),
                                         QColor(Qt::white));
}

Footer::Footer(Callbacks callbacks, QWidget* parent)
    : QWidget(parent),
      m_top(new FooterItem(QStringLiteral("assets/images/video_player/video_player_panel_backtop.svg"),
                           QStringLiteral("返回顶部"), std::move(callbacks.backToTop), this)),
      m_playing(new FooterItem(QStringLiteral("assets/images/video_player/video_player_backtoplay.svg"),
                               QStringLiteral("返回播放位置"), std::move(callbacks.backToPlaying), this)),
      m_feedback(new FooterItem(QStringLiteral("assets/images/video_player/video_player_feedback.svg"),
                                QStringLiteral("效果反馈"), std::move(callbacks.feedback), this)) {
    setFixedSize(kWidth, kHeight);
    // Gives the buttons their places and the mask its shape from the start: feedback alone, at x =
    // 282.
    setState(false, false);
}

// Visibility has to change before relayout, which skips hidden buttons. Feedback is not touched
// here.
void Footer::setState(bool hasPages, bool awayFromTop) {
    m_top->setVisible(awayFromTop);
    m_playing->setVisible(hasPages);
    relayout();
}

// Works leftwards from 314: feedback at 282, playing at 242, top at 202. A hidden button takes no
// space, so without the playing button top moves to 242.
void Footer::relayout() {
    int right = kWidth;
    QRegion buttons;
    for (FooterItem* item : {m_feedback, m_playing, m_top}) {
        // isHidden reads the button's own state; isVisible would also be false while the footer
        // itself is off screen.
        if (item->isHidden()) continue;
        right -= FooterItem::kSize;
        item->move(right, 0);
        buttons += QRegion(item->geometry());
        right -= kSpacing;
    }
    // The bar's free space lets the pointer through to the list beneath.
    setMask(buttons);
}

QStringList Footer::shown() const {
    QStringList out;
    for (FooterItem* item : {m_top, m_playing, m_feedback}) {
        if (!item->isHidden()) out << item->text();
    }
    return out;
}

// Finds a hidden button too; null when no text matches.
FooterItem* Footer::item(const QString& text) const {
    for (FooterItem* item : {m_top, m_playing, m_feedback}) {
        if (item->text() == text) return item;
    }
    return nullptr;
}

}  // namespace pelk
