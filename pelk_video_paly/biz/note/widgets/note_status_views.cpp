/*
 * Draws the two states that stand in for the note page: waiting for it, and having failed to get
 * it. Both views paint the same gradient through one shared function and centre their children
 * between layout stretches. The waiting view holds a small image turned by a repeating tween,
 * whose steps only ask for a repaint. The failure view passes its retry callback to a button
 * painted here, so a tap runs the caller's code and the view itself changes nothing.
 */
#include "pelk_video_paly/biz/note/widgets/note_status_views.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "pelk_video_paly/biz/courseware/widget/rotate_loading/rotate_loading_image.h"
#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/call_on_tap.h"
#include "pelk_video_paly/component/image_widget.h"
#include "pelk_video_paly/component/text_style.h"
#include "toolkit/ui/icon_cache.h"
#include "toolkit/ui/tween.h"

namespace pelk {
namespace {

constexpr int kNoteLoadingImageSize = 16;
constexpr int kNoteLoadingGap = 8;
constexpr int kRetryImageToText = 8;
constexpr int kRetryTextToButton = 20;
constexpr qreal kRetryButtonRadius = 6;

// The turning loading image at the note views' 16 × 16: the asset drawn to fit the box
// (its rendition is larger than the box), turning once per 2000 ms.
class NoteLoadingImage : public QWidget {
public:
    explicit NoteLoadingImage(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("noteLoadingImage"));
        setFixedSize(kNoteLoadingImageSize, kNoteLoadingImageSize);
        // Clicks on the image fall through to the loading view behind it, which accepts them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The step's value is ignored here: paintEvent reads the tween itself, so a repaint for
        // another reason also draws the current angle.
        m_turn.onValue([this](double) { update(); });
        m_turn.repeat();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The origin moves to the middle before the rotation, so the image turns in place. The box
        // is converted to QRectF first because the integer centre of a 16 pixel box is 7, not 8.
        // The image then spans -8 to 8 each way, and a tween value of 0.25 turns it by 90 degrees.
        painter.translate(QRectF(rect()).center());
        painter.rotate(m_turn.value() * 360.0);
        const qreal half = kNoteLoadingImageSize / 2.0;
        toolkit::IconCache::instance().paint(painter, QRectF(-half, -half, 2 * half, 2 * half),
                                             assetResource(QString::fromLatin1(NoteLoadingView::kImage)));
    }

private:
    toolkit::Tween m_turn{this, RotateLoadingImage::kTurnMs};
};

// The retry button: a rounded capsule with its label, the pointer's hand over it.
class NoteRetryButton : public QWidget {
public:
    NoteRetryButton(const QString& text, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_text(text) {
        setFixedSize(NoteRetryView::kButtonWidth, NoteRetryView::kButtonHeight);
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("noteRetryButton"));
        setAccessibleName(text);
        callOnTap(this, std::move(onTap));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Alpha 26 of 255 is about 10 % white, so the view's gradient shows through the button.
        painter.setBrush(QColor(255, 255, 255, 26));
        painter.drawRoundedRect(QRectF(rect()), kRetryButtonRadius, kRetryButtonRadius);
        painter.setPen(Qt::white);
        painter.setFont(textFont(14));
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

}  // namespace

// Call it only from the widget's own paintEvent, where Qt allows a painter on it. The painter ends
// on return, so the caller may open another afterwards. The gradient's end follows the current
// height, so the last colour falls on the bottom edge at any size.
void paintNoteBackground(QWidget* widget) {
    QPainter painter(widget);
    QLinearGradient fill(0, 0, 0, widget->height());
    fill.setColorAt(0, QColor(0x24, 0x25, 0x2B));
    fill.setColorAt(1, QColor(0x16, 0x17, 0x1B));
    painter.fillRect(widget->rect(), fill);
}

NoteLoadingView::NoteLoadingView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("noteLoadingView"));
    auto* image = new NoteLoadingImage(this);
    auto* text = new QLabel(QString::fromUtf8(kText), this);
    text->setTextFormat(Qt::PlainText);
    text->setFont(textFont(14, 300));
    text->setStyleSheet(QStringLiteral("color: rgba(255,255,255,204);"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kNoteLoadingGap);
    // The equal stretches at both ends take up the spare width and keep the image and text
    // together in the middle.
    row->addStretch();
    row->addWidget(image, 0, Qt::AlignVCenter);
    row->addWidget(text, 0, Qt::AlignVCenter);
    row->addStretch();
}

void NoteLoadingView::paintEvent(QPaintEvent*) {
    paintNoteBackground(this);
}

// A plain QWidget ignores mouse events, and Qt then offers them to the parent. Accepting them here
// stops that, for the release and the wheel as well.
void NoteLoadingView::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void NoteLoadingView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void NoteLoadingView::wheelEvent(QWheelEvent* event) {
    event->accept();
}

NoteRetryView::NoteRetryView(const QString& text, const QString& image, const QString& buttonText,
                             std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent), m_image(image), m_text(new QLabel(text, this)) {
    setObjectName(QStringLiteral("noteRetryView"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setFont(textFont(14));
    m_text->setStyleSheet(QStringLiteral("color: white;"));
    m_text->setAlignment(Qt::AlignHCenter);
    m_button = new NoteRetryButton(buttonText, std::move(onRetry), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Zero spacing leaves the two explicit gaps as the only ones: 114 of image, 8, the text, 20,
    // then 40 of button, with stretches sharing the rest.
    column->setSpacing(0);
    column->addStretch();
    column->addWidget(new ImageWidget(image, kImageSize, kImageSize, std::nullopt, this), 0,
                      Qt::AlignHCenter);
    column->addSpacing(kRetryImageToText);
    column->addWidget(m_text, 0, Qt::AlignHCenter);
    column->addSpacing(kRetryTextToButton);
    column->addWidget(m_button, 0, Qt::AlignHCenter);
    column->addStretch();
}

QString NoteRetryView::text() const {
    return m_text->text();
}

void NoteRetryView::paintEvent(QPaintEvent*) {
    paintNoteBackground(this);
}

}  // namespace pelk
