/*
 * Shows a short failure message over the video. A request to the controller starts a quiet time;
 * when that ends, the controller hands the text to the registered view, which paints it and hides
 * it by a timer of its own. A view registers itself when constructed, so a request that comes due
 * without a view shows nothing.
 */
#include "pelk_video_paly/widgets/video_paly/dovr_toast.h"

#include <QFontMetrics>
#include <QPainter>

#include "pelk_video_paly/component/text_style.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {
constexpr int kDovrPadding = 12;
constexpr double kDovrRadius = 10.0;
constexpr double kDovrTextPoints = 16.0;
constexpr double kBackgroundOpacity = 0.54;
}  // namespace

DovrToastController& DovrToastController::instance() {
    return toolkit::Singleton<DovrToastController>::instance();
}

void DovrToastController::show() {
    // Assigning the new timer replaces the pending one, so the quiet time counts from the last
    // call: requests at 0, 200 and 400 ms show one message at 700 ms.
    m_debounce = toolkit::Timer::singleShot(kDebounceMs, [this] {
        if (m_delegate) m_delegate->toastShowTextStyle(kShowMs, QStringLiteral("获取播放地址失败"));
    });
}

DovrToastWidget::DovrToastWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    dovrToast().setDelegate(this);
}

void DovrToastWidget::toastShowTextStyle(std::int64_t durationMs, const QString& text) {
    m_visible = true;
    m_text = text;
    m_hideTimer = toolkit::Timer::singleShot(durationMs, this, [this] { hideMessage(); });
    update();
}

void DovrToastWidget::hideMessage() {
    m_visible = false;
    m_text.clear();
    update();
}

QRect DovrToastWidget::boxRect() const {
    if (!m_visible) return {};
    const QSize text = QFontMetrics(textFont(kDovrTextPoints)).size(Qt::TextSingleLine, m_text);
    const QSize box = text + QSize(2 * kDovrPadding, 2 * kDovrPadding);
    // The padding counts on both sides: a text of 128 by 20 px gives a box of 152 by 44 px, which
    // starts at x = 124 in a view 400 px wide.
    return {(width() - box.width()) / 2, (height() - box.height()) / 2, box.width(), box.height()};
}

void DovrToastWidget::paintEvent(QPaintEvent*) {
    if (!m_visible) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect box = boxRect();
    QColor background(Qt::black);
    background.setAlphaF(static_cast<float>(kBackgroundOpacity));
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(box), kDovrRadius, kDovrRadius);
    painter.setPen(Qt::white);
    painter.setFont(textFont(kDovrTextPoints));
    painter.drawText(box, Qt::AlignCenter, m_text);
}

}  // namespace pelk
