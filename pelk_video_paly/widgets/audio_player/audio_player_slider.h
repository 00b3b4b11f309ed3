#pragma once

#include <QWidget>

#include "pelk_video_paly/store/audio_state.h"
#include "toolkit/ui/overlay_host.h"

namespace pelk {

class CloudPlayerProgressSliderBar;
class AudioTimeBubble;
struct AudioVM;

// The audio progress bar: the bar over the play position, a time bubble above it while
// the pointer is over it or drags it, and seeks through the audio manager on release.
class AudioPlayerSlider : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBubbleWidth = 86;
    static constexpr int kBubbleHeight = 26;
    // The bubble's bottom edge stands this far above the bar's bottom.
    static constexpr int kBubbleLift = 22;
    // The bar's left edge in the window: the record and its two 16 px insets.
    static constexpr int kBarLeftInWindow = 172;

    explicit AudioPlayerSlider(QWidget* parent = nullptr);
    ~AudioPlayerSlider() override;

    void build(const AudioVM& vm);

    // The bubble stays within the bar: 0 when v is below 1, limit when v reaches it.
    static double handleBoundary(double v, double limit);

    CloudPlayerProgressSliderBar* bar() const { return m_bar; }
    double bubbleLeft() const { return m_bubbleLeft; }
    bool isBubbleShown() const { return m_bubbleShown; }
    QString bubbleTime() const { return m_bubbleTime; }
    // The bubble as drawn, in window coordinates; none before the window shows it.
    QWidget* bubble() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void hoverTime(double windowX);
    void changed(double seconds);
    void changedEnd(double seconds);
    void refreshBubble();

    CloudPlayerProgressSliderBar* m_bar;
    AudioState m_vm;
    double m_bubbleLeft = 0;
    bool m_bubbleShown = false;
    QString m_bubbleTime = QStringLiteral("00:00");
    toolkit::OverlayEntry m_bubble;
};

}  // namespace pelk
