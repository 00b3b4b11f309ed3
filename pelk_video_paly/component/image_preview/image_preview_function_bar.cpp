/*
 * Lays out a row of named buttons in up to three groups and paints a rounded dark box behind them.
 * The two flags given at construction decide which groups exist, and the row is not changed
 * afterwards. Each button carries its own callback from the actions, and its object name is the
 * key by which it is found again.
 */
#include "pelk_video_paly/component/image_preview/image_preview_function_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "pelk_video_paly/component/call_on_tap.h"
#include "pelk_video_paly/component/icon_button.h"
#include "pelk_video_paly/component/text_style.h"

namespace pelk {

namespace {

constexpr int kBarIconSize = 24;
constexpr int kBarGap = 16;

QWidget* iconButton(const char* name, const char* icon, std::function<void()> onTap, QWidget* parent) {
    auto* button =
        new IconButton(QString::fromLatin1(icon), {.size = kBarIconSize, .tint = std::nullopt, .tooltip = {}},
                       std::move(onTap), parent);
    // button() searches for this name, so it must stay unique within the bar.
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// White 10 pt text on a white box with 4 px corners.
QWidget* textButton(const char* name, const char* text, std::function<void()> onTap, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    // Keeps the label from reading the text as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(textFont(10));
    label->setContentsMargins(8, 5, 8, 5);
    label->setStyleSheet(QStringLiteral("QLabel { background: white; color: #1F2026; border-radius: 4px; }"));
    label->setCursor(Qt::PointingHandCursor);
    callOnTap(label, std::move(onTap));
    return label;
}

// The 2 x 24 rule between the bar's groups, 16 px clear on each side.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) {
        setFixedSize(2, kBarIconSize);
        // Lets the pointer through to the bar, so a click on a divider counts as a click on the
        // bar.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // An alpha of 0x1A is 26 of 255, about 10 % white.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(255, 255, 255, 0x1A)); }
};

}  // namespace

ImagePreviewFunctionBar::ImagePreviewFunctionBar(bool stepping, bool copyAndDownload, Actions actions,
                                                 QWidget* parent)
    : QWidget(parent) {
    // The bar's own area passes clicks on to the viewer, which closes on them.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 18, 20, 18);
    // The gaps are added by hand as 16 px spacers, so the layout must add none of its own.
    row->setSpacing(0);
    // Each optional group puts a divider in front of itself, so none is left at either end: zoom
    // alone has 0, one more group 1, both groups 2. A divider takes 16 + 2 + 16 = 34 px.
    auto addDivider = [this, row] {
        row->addSpacing(kBarGap);
        row->addWidget(new Divider(this));
        row->addSpacing(kBarGap);
        ++m_dividers;
    };
    row->addWidget(
        iconButton("zoomOut", "assets/images/video_player/video_image_zoom_out.svg", actions.zoomOut, this));
    row->addSpacing(kBarGap);
    row->addWidget(
        iconButton("zoomIn", "assets/images/video_player/video_image_zoom_in.svg", actions.zoomIn, this));
    if (stepping) {
        addDivider();
        row->addWidget(
            iconButton("previous", "assets/images/video_player/video_pre_image.svg", actions.previous, this));
        row->addSpacing(kBarGap);
        row->addWidget(
            iconButton("next", "assets/images/video_player/video_next_image.svg", actions.next, this));
    }
    if (copyAndDownload) {
        addDivider();
        row->addWidget(textButton("copy", "复制", actions.copy, this), 0, Qt::AlignVCenter);
        row->addSpacing(kBarGap);
        row->addWidget(textButton("download", "下载", actions.download, this), 0, Qt::AlignVCenter);
    }
    // Takes the size the row asks for. With zoom alone that is 20 + 24 + 16 + 24 + 20 = 104 px
    // wide and 18 + 24 + 18 = 60 px tall.
    adjustSize();
}

QWidget* ImagePreviewFunctionBar::button(const char* name) const {
    return findChild<QWidget*>(QString::fromLatin1(name));
}

void ImagePreviewFunctionBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1F, 0x20, 0x26));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

}  // namespace pelk
