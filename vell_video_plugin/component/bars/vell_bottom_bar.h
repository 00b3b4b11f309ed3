#pragma once

#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <cstdint>
#include <optional>

#include "vell_video_plugin/component/foundation/zenta_base_widget.h"
#include "vell_video_plugin/component/slider/progress_slider_bar.h"
#include "vell_video_plugin/core/duration.h"

namespace vell {

class VideoPlayerController;

// What the mini and the full bottom bar share: the reported position, the value of a
// running drag, the time text and the slider that seeks on release.
class VELLBottomBar : public ZentaBaseWidget {
    Q_OBJECT
public:
    bool needVideoEvent() const override { return true; }

    std::int64_t position() const { return m_position; }
    double dragValue() const { return m_dragValue; }
    ProgressSliderBar* slider() const { return m_slider; }
    QLabel* timeText() const { return m_time; }

protected:
    void videoEventListener(const VideoStateEvent& event) override;
    void onRegisterEvent() override;
    void onRebuild() override;

    VideoPlayerController* player() const;
    // The duration the bar shows against; none before the player is initialised.
    virtual std::optional<Duration> duration() const = 0;
    // Brings the bar's own parts up to date.
    virtual void refreshBar() {}
    // The time text and the slider with the empty box that stands in for it at a
    // duration of 0, made by the variant that lays them out.
    void makeProgressParts(QWidget* parent, int sliderPadding);
    QWidget* sliderSlot() const;
    // The time text from the reported position and the slider from a running drag,
    // clamped to 0 … the duration.
    void refreshProgress(Duration duration);

    QPointer<QLabel> m_time;

private:
    void onSliderEnd(double value);

    std::int64_t m_position = 0;
    double m_dragValue = -1.0;
    QPointer<ProgressSliderBar> m_slider;
    QPointer<QStackedWidget> m_sliderSlot;
};

}  // namespace vell
