/*
 * Builds the toast capsule from a spec and paints its rounded fill. The constructor puts the icon,
 * the message and the button in one row and leaves out the icon or button, with its gap, when the
 * spec has none. The button is a private widget that holds the spec's callback and runs it on a
 * left release. Timing and removal are not handled here.
 */
#include "pelk_video_paly/biz/common/strong_toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "pelk_video_paly/component/image_widget.h"
#include "pelk_video_paly/component/text_style.h"

namespace pelk {
namespace {

constexpr double kCapsuleTextPoints = 14.0;
constexpr int kMediumWeight = 500;
constexpr int kCapsuleIconSize = 24;
constexpr int kCapsuleIconPadding = 4;
constexpr int kIconGap = 8;
constexpr int kButtonGap = 18;

// The format is set explicitly because a `QLabel` by default guesses at rich text: a file named
// `<b>x</b>` would lose its tags and turn bold.
QLabel* whiteLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(textFont(kCapsuleTextPoints, kMediumWeight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

// The capsule's button: 32 px high, a translucent white fill with 6 px corners. A tap
// runs its callback and leaves the toast where it is.
class ToastButton : public QWidget {
public:
    static constexpr int kHeight = 32;
    static constexpr QRgb kFill = 0x3DFFFFFF;

    ToastButton(const QString& text, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_onTap(std::move(onTap)) {
        auto* layout = new QHBoxLayout(this);
        // The 6 px margins leave 20 of the 32 px height for the label; the width follows the text
        // plus 46 px.
        layout->setContentsMargins(23, 6, 23, 6);
        auto* label = whiteLabel(text, this);
        label->setAlignment(Qt::AlignCenter);
        // Presses and releases over the text belong to the button, not to the label.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
        setFixedHeight(kHeight);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // `fromRgba` keeps the alpha byte, here 0x3D or 61 of 255, about 24 %. The `QColor`
        // constructor taking a `QRgb` would drop it and paint solid white.
        painter.setBrush(QColor::fromRgba(kFill));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A release outside the button cancels the tap, and a button without a callback does
        // nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }
    // The default handler ignores a press, which would then pass to the parent, and the release
    // would follow it there.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

private:
    std::function<void()> m_onTap;
};

}  // namespace

StrongToast::StrongToast(StrongToastSpec spec, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPaddingX, 0, kPaddingX, 0);
    row->setSpacing(0);
    QWidget* icon = spec.iconView;
    // An empty path counts as no icon, so the row starts with the message and has no icon gap.
    if (!icon && spec.icon && !spec.icon->isEmpty()) {
        icon = new QWidget(this);
        auto* padding = new QHBoxLayout(icon);
        // 24 px of image and 4 px on either side make 32 px, the same space the toast types' icons
        // take.
        padding->setContentsMargins(kCapsuleIconPadding, kCapsuleIconPadding, kCapsuleIconPadding,
                                    kCapsuleIconPadding);
        padding->addWidget(
            new ImageWidget(*spec.icon, kCapsuleIconSize, kCapsuleIconSize, QColor(Qt::white), icon));
    }
    if (icon) {
        // This is where the capsule becomes the owner of a ready-made `iconView`.
        icon->setParent(this);
        row->addWidget(icon, 0, Qt::AlignVCenter);
        row->addSpacing(kIconGap);
    }
    m_message = whiteLabel(spec.message, this);
    row->addWidget(m_message, 0, Qt::AlignVCenter);
    // An empty text means no button as well: the overlay fills this field for every strong toast,
    // with or without a button.
    if (spec.buttonText && !spec.buttonText->isEmpty()) {
        row->addSpacing(kButtonGap);
        m_button = new ToastButton(*spec.buttonText, std::move(spec.onButtonTap), this);
        row->addWidget(m_button, 0, Qt::AlignVCenter);
    }
}

void StrongToast::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kFill));
    painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}

}  // namespace pelk
