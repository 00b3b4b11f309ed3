/*
 * Lays out a speed slider with fixed positions and a value label that follows the thumb. Changes
 * from the slider and speeds from the owner meet in showValue(), which updates the stored value,
 * thumb and label together. While the slider changes, only this display moves; the video manager
 * gets the speed once, at the end of the change.
 */
#include "pelk_video_paly/widgets/video_paly/toolbar/customize_speed.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "pelk_video_paly/component/asset_path.h"
#include "pelk_video_paly/component/clamped_text.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "toolkit/ui/continuous_slider.h"
#include "toolkit/ui/hover_area.h"
#include "toolkit/ui/icon_cache.h"
#include "toolkit/ui/tap_recognizer.h"

namespace pelk {
namespace {

constexpr double kCustomRadius = 14;
constexpr const char* kCustomBackIcon = "assets/images/video_player/video_paly_enter.svg";
constexpr int kCustomBackIconSize = 20;
constexpr int kCustomTitleGap = 4;
constexpr int kCustomRowTop = 20;
constexpr int kCustomRowInset = 8;
constexpr int kCustomLabelTop = 26;

// The back icon and "自定义": a tap on either goes back.
class BackTitle : public QWidget {
public:
    explicit BackTitle(QWidget* parent) : QWidget(parent), m_font(textFont(14)) {
        setCursor(Qt::PointingHandCursor);
        const int textWidth = QFontMetrics(m_font).horizontalAdvance(QString::fromUtf8("自定义"));
        // The width is icon, gap and measured text plus 1 spare pixel, all of it tappable.
        setFixedSize(kCustomBackIconSize + kCustomTitleGap + textWidth + 1, kCustomBackIconSize);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        toolkit::IconCache::instance().paint(painter, QRectF(0, 0, kCustomBackIconSize, kCustomBackIconSize),
                                             assetResource(kCustomBackIcon), QColor(Qt::white));
        painter.setFont(m_font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(kCustomBackIconSize + kCustomTitleGap, 0, width(), height()),
                         Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8("自定义"));
    }

private:
    QFont m_font;
};

// The label is sized to its text at once, because the constructor uses its geometry to place the
// neighbours.
ClampedText* speedRangeText(const QString& text, QWidget* parent) {
    auto* label = new ClampedText(textFont(12), Qt::white, 1, parent);
    label->setText(text);
    label->adjustSize();
    return label;
}

}  // namespace

CustomizeSpeed::CustomizeSpeed(std::function<void()> back, QWidget* parent)
    : FrostedGlass(kCustomRadius, parent),
      m_back(std::move(back)),
      m_title(new BackTitle(this)),
      m_sliderBox(new QWidget(this)),
      m_slider(new toolkit::ContinuousSlider(Qt::Horizontal, m_sliderBox)),
      m_valueLabel(new ClampedText(textFont(12), Qt::white, 1, this)) {
    setFixedSize(kWidth, kHeight);
    m_title->move(kPadding, kPadding);
    auto* taps = new toolkit::TapRecognizer(m_title);
    taps->onTap([this](QPoint) {
        if (m_back) m_back();
    });

    // "0.1", the slider and "5.0", in a row 20 px below the title, 8 px in.
    const int rowTop = kPadding + kCustomBackIconSize + kCustomRowTop;
    auto* minText = speedRangeText("0.1", this);
    // Twice the 10 px thumb radius, so the thumb fits the box exactly.
    const int sliderHeight = 2 * 10;
    minText->move(kPadding + kCustomRowInset, rowTop + (sliderHeight - minText->height()) / 2);
    // QRect::right() is inclusive; adding 1 makes the boxes touch without overlapping.
    m_sliderBox->setGeometry(minText->geometry().right() + 1, rowTop, kSliderWidth, sliderHeight);
    auto* maxText = speedRangeText("5.0", this);
    maxText->move(m_sliderBox->geometry().right() + 1, minText->y());

    toolkit::SliderStyle style;
    style.idle.trackHeight = 4;
    style.idle.thumbRadius = 10;
    // All three states share one look, so the thumb and track keep their size on hover and press.
    style.hovered = style.pressed = style.idle;
    m_slider->setStyle(style);
    m_slider->setRange(kMin, kMax);
    // The 180 px slider sits 10 px inside its 200 px box, the same track width that labelOffset()
    // uses; changing one without the other would part label and thumb.
    m_slider->setGeometry(kSliderPadding, 0, kTrackWidth, sliderHeight);
    m_slider->setCursor(Qt::PointingHandCursor);
    m_slider->setKeyboardFocusable(true);
    // The speed is kept to one decimal: a smaller step would be rounded back to where it was.
    m_slider->setKeyStep(kKeyStep);
    m_slider->onChanged([this](double value) {
        m_slider->clearFocus();
        showValue(value);
    });
    // The value goes out unrounded, though the label shows one decimal.
    m_slider->onChangeEnd([](double value) { videoManager().handleSpeed(value, "custom"); });
    // The keyboard's arrows move the slider only while the pointer is on it.
    auto* hover = new toolkit::HoverArea(m_slider);
    hover->onEnter([this](QPointF) { m_slider->setFocus(); });
    hover->onLeave([this] { m_slider->clearFocus(); });
    m_valueLabel->setObjectName("speedValue");
    // Gives the label its first text and position; until setSpeed() is called the panel shows 0.1.
    showValue(kMin);
}

QWidget* CustomizeSpeed::valueLabel() const {
    return m_valueLabel;
}

double CustomizeSpeed::labelOffset(double value) {
    // Maps the range linearly onto the track: 2.55 gives 2.45 / 4.9 * 180 = 90 px, the middle.
    // Values outside the range stop at 0 or 180 px.
    return std::clamp((value - kMin) / (kMax - kMin) * kTrackWidth, 0.0, static_cast<double>(kTrackWidth));
}

void CustomizeSpeed::setSpeed(double speed) {
    // A drag in progress keeps the thumb under the pointer.
    if (m_slider->isPressed()) return;
    showValue(speed);
}

// The order matters: labelX() reads m_value, so that is stored before the label moves. For 1.0 the
// offset is about 33 px, less 8 gives 25 px from the box's left edge. Vertically the label starts
// 26 px below the box's top, 6 px under its 20 px height.
void CustomizeSpeed::showValue(double value) {
    m_value = value;
    m_slider->setValue(value);
    m_valueLabel->setText(QString::number(value, 'f', 1));
    m_valueLabel->adjustSize();
    // It follows the thumb, over the slider box's left edge at the minimum.
    m_valueLabel->move(m_sliderBox->x() + static_cast<int>(std::lround(labelX())),
                       m_sliderBox->y() + kCustomLabelTop);
}

}  // namespace pelk
