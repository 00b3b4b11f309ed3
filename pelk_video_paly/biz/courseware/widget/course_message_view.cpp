/*
 * Provides a gradient button and a centred column of picture, text and optional button. The view
 * takes over the picture it is given and creates the button itself, passing the tap callback on to
 * it. Both are plain widgets without state of their own beyond the text and the child pointers.
 */
#include "pelk_video_paly/biz/courseware/widget/course_message_view.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "pelk_video_paly/component/call_on_tap.h"
#include "pelk_video_paly/component/image_widget.h"
#include "pelk_video_paly/component/text_style.h"

namespace pelk {

CourseButton::CourseButton(QString text, QSize size, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_text(std::move(text)) {
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    callOnTap(this, std::move(onTap));
}

void CourseButton::setText(QString text) {
    m_text = std::move(text);
    update();
}

void CourseButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QLinearGradient fill(0, 0, width(), 0);
    fill.setColorAt(0, QColor(0x4F, 0x7C, 0xFF));
    fill.setColorAt(1, QColor(0x8A, 0x5C, 0xFF));
    painter.setBrush(fill);
    // A radius of half the height makes the ends full half circles at whatever size the button
    // has.
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    // The font follows the height: a button of kButtonSize is 40 high and gets 14 pixels, one of
    // 50 or more gets 16.
    painter.setFont(pixelTextFont(height() >= 50 ? 16 : 14, 500));
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

CourseMessageView::CourseMessageView(QWidget* picture, int textGap, QString text, QString button,
                                     std::function<void()> onButton, QWidget* parent)
    : QWidget(parent), m_picture(picture), m_label(new QLabel(std::move(text), this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 0, 24, 0);
    column->setSpacing(0);
    // This stretch and the equal one at the end share the spare height, which keeps the group
    // centred vertically.
    column->addStretch(1);
    // Adding the picture to the layout makes this view its parent and owner, so it may be created
    // without a parent, as picture() does.
    column->addWidget(m_picture, 0, Qt::AlignHCenter);
    column->addSpacing(textGap);
    // Plain text keeps markup characters in a message from being interpreted as rich text.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignHCenter);
    m_label->setFont(pixelTextFont(14));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255, 153));
    m_label->setPalette(palette);
    column->addWidget(m_label);
    // Without a button text no button is made: m_button stays null, onButton is dropped, and
    // callers of button() must allow for null.
    if (!button.isEmpty()) {
        m_button = new CourseButton(std::move(button), kButtonSize, std::move(onButton), this);
        column->addSpacing(24);
        column->addWidget(m_button, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
}

QWidget* CourseMessageView::picture(const QString& image, QSize size) {
    return new ImageWidget(image, size.width(), size.height());
}

QString CourseMessageView::text() const {
    return m_label->text();
}

}  // namespace pelk
