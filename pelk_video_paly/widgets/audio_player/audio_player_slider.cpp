/*
 * Ties the progress bar to the audio manager and keeps a time bubble above it. Play state arrives
 * through build() and is copied, because later pointer events need the duration to turn positions
 * into times. Hovering and dragging both write the bubble's place, text and visibility into
 * members, and refreshBubble() carries these to the overlay. The overlay entry is made when the
 * slider is first shown; until then the members simply hold the values.
 */
#include "pelk_video_paly/widgets/audio_player/audio_player_slider.h"

#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

#include "pelk_video_paly/component/slider/cloud_player_progress_slider_bar.h"
#include "pelk_video_paly/component/text_style.h"
#include "pelk_video_paly/store/effects/audio_manager.h"
#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/widgets/audio_player/audio_vm.h"
#include "toolkit/ui/hover_area.h"
#include "toolkit/ui/shadow.h"
#include "toolkit/ui/ui_log.h"

namespace pelk {

namespace {

const toolkit::ShadowStyle kBubbleShadow{QColor::fromRgba(0x33000000), QPointF(0, 2), 8};

QString durationText(double seconds) {
    // The cast drops the fraction, so 59.9 s still reads as 59 s.
    return QString::fromStdString(CommonUtil::formatDuration(static_cast<std::int64_t>(seconds)));
}

}  // namespace

// The time under the pointer and the length of the file, on dark grey.
class AudioTimeBubble : public QWidget {
public:
    AudioTimeBubble() {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The widget is larger than the visible box by this much on every side, since a shadow
        // painted outside the widget would be cut off. Rounding up keeps a fractional extent
        // inside.
        m_margin = static_cast<int>(std::ceil(toolkit::shadowExtent(kBubbleShadow)));
    }

    void setTexts(QString time, QString duration) {
        if (time == m_time && duration == m_duration) return;
        m_time = std::move(time);
        m_duration = std::move(duration);
        update();
    }
    // Hidden, it stays in place and simply draws nothing, as a fully transparent bubble.
    void setShown(bool shown) {
        if (shown == m_shown) return;
        m_shown = shown;
        update();
    }
    bool isShown() const { return m_shown; }
    int margin() const { return m_margin; }
    QString time() const { return m_time; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_shown) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(m_margin, m_margin, AudioPlayerSlider::kBubbleWidth,
                         AudioPlayerSlider::kBubbleHeight);
        toolkit::paintShadow(painter, box, 6, kBubbleShadow);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x24, 0x28, 0x30));
        painter.drawRoundedRect(box, 6, 6);
        // Sized in pixels: the 86 px bubble holds both times at any screen density.
        const QFont font = pixelTextFont(11, 500);
        painter.setFont(font);
        // Taking one pixel off the bottom raises the centred text by half a pixel.
        const QRectF content = box.adjusted(5.5, 0, 0, -1);
        // The two parts differ in colour, so they are drawn separately; the second starts where
        // the measured width of the first ends.
        const QString rest = QStringLiteral(" / ") + m_duration;
        const qreal restWidth = QFontMetricsF(font).horizontalAdvance(rest);
        const qreal timeWidth = QFontMetricsF(font).horizontalAdvance(m_time);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(content.left(), content.top(), timeWidth, content.height()),
                         Qt::AlignRight | Qt::AlignVCenter, m_time);
        painter.setPen(QColor::fromRgba(0x7EFFFFFF));
        painter.drawText(QRectF(content.left() + timeWidth, content.top(), restWidth + 1, content.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, rest);
    }

private:
    QString m_time;
    QString m_duration;
    int m_margin = 0;
    bool m_shown = false;
};

AudioPlayerSlider::AudioPlayerSlider(QWidget* parent)
    : QWidget(parent), m_bar(new CloudPlayerProgressSliderBar(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    setFixedHeight(CloudPlayerProgressSliderBar::kHeight);
    m_bar->setCursor(Qt::PointingHandCursor);
    m_bar->onChange([this](double v) { changed(v); });
    m_bar->onChangeStart([](double v) { qCDebug(lcUi) << "audio seek starts at" << v; });
    m_bar->onChangeEnd([this](double v) { changedEnd(v); });

    auto* hover = new toolkit::HoverArea(m_bar);
    hover->onEnter([this](QPointF at) {
        m_bubbleShown = true;
        hoverTime(m_bar->mapTo(window(), at).x());
    });
    hover->onMove([this](QPointF at) { hoverTime(m_bar->mapTo(window(), at).x()); });
    hover->onLeave([this] {
        m_bubbleShown = false;
        refreshBubble();
    });
}

AudioPlayerSlider::~AudioPlayerSlider() {
    // The placement callback holds this slider, so the entry must leave the overlay before the
    // slider is gone.
    m_bubble.remove();
}

QWidget* AudioPlayerSlider::bubble() const {
    return m_bubble.content();
}

void AudioPlayerSlider::showEvent(QShowEvent*) {
    // A widget can be shown many times; the entry already on screen is kept rather than joined by
    // a second one.
    if (m_bubble.isOnScreen()) return;
    auto* content = new AudioTimeBubble;
    const int margin = content->margin();
    m_bubble = toolkit::OverlayHost::of(this).insert(
        content,
        [this, margin](const QSize&, const QRect& anchor) {
            // Runs at each relayout and reads the current m_bubbleLeft. The margin is taken off
            // the origin and added twice to the size, so the visible box, not its shadow, lands at
            // the computed place.
            const int left = anchor.left() + static_cast<int>(std::lround(m_bubbleLeft));
            const int bottom = anchor.top() + CloudPlayerProgressSliderBar::kHeight - kBubbleLift;
            return QRect(left - margin, bottom - kBubbleHeight - margin, kBubbleWidth + 2 * margin,
                         kBubbleHeight + 2 * margin);
        },
        {.anchor = this, .passThrough = true});
    refreshBubble();
}

double AudioPlayerSlider::handleBoundary(double v, double limit) {
    // The tests use the whole part but the value itself is returned: with a limit of 214, 0.8
    // gives 0, 120.6 stays 120.6 and 214.5 gives 214.
    const double whole = std::trunc(v);
    if (whole < 1) return 0;
    if (limit <= whole) return limit;
    return v;
}

void AudioPlayerSlider::build(const AudioVM& vm) {
    m_vm = vm.audio;
    m_bar->setValues(double(m_vm.playPos), double(m_vm.duration), m_vm.playState == PlayState::buffering);
    refreshBubble();
}

void AudioPlayerSlider::hoverTime(double windowX) {
    // With a 300 px bar and a 200 s file, a pointer at window x 322 is 150 px into the bar, which
    // gives 100 s and a bubble starting at 150 - 43 = 107.
    const double x = windowX - kBarLeftInWindow;
    const double w = width();
    // A bar without width yet would divide by zero.
    const double seconds = w > 0 ? double(m_vm.duration) * x / w : 0.0;
    m_bubbleTime = durationText(std::max(0.0, seconds));
    m_bubbleLeft = handleBoundary(x - kBubbleWidth / 2.0, w - kBubbleWidth);
    refreshBubble();
}

void AudioPlayerSlider::changed(double seconds) {
    const double w = width();
    // Goes from time back to place: 50 s of 200 s is 25 %, so on a 300 px bar the bubble starts at
    // 75 - 43 = 32. A duration of zero, before a file is known, counts as the start.
    const double p = m_vm.duration != 0 ? seconds / double(m_vm.duration) * 100 : 0.0;
    const double left = p * w / 100 - kBubbleWidth / 2.0;
    // Every change during a drag passes true; changedEnd() passes false for the final position.
    audioManager().seekTo(static_cast<int>(seconds), true);
    m_bubbleShown = true;
    m_bubbleLeft = handleBoundary(left, w - kBubbleWidth);
    m_bubbleTime = durationText(seconds);
    refreshBubble();
}

void AudioPlayerSlider::changedEnd(double seconds) {
    audioManager().seekTo(static_cast<int>(seconds), false);
}

void AudioPlayerSlider::refreshBubble() {
    // The cast holds because showEvent() inserts no other kind of content.
    auto* bubble = static_cast<AudioTimeBubble*>(m_bubble.content());
    if (!bubble) return;
    bubble->setTexts(m_bubbleTime, durationText(double(m_vm.duration)));
    bubble->setShown(m_bubbleShown);
    // The host places the bubble through the callback, so a new m_bubbleLeft shows only after a
    // relayout.
    m_bubble.relayout();
}

}  // namespace pelk
