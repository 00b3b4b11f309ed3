/*
 * Carries the progress logic of a bottom bar. Progress events store the reported position, a drag
 * stores its own value, and refreshProgress merges both into the slider while the time text keeps
 * to the reported position. The variant has to call makeProgressParts while building its content;
 * until then refreshProgress does nothing.
 */
#include "vell_video_plugin/component/bars/vell_bottom_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <algorithm>

#include "vell_video_plugin/component/slider/progress_slider_bar.h"
#include "vell_video_plugin/core/media_geometry.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

VideoPlayerController* VELLBottomBar::player() const {
    return controller ? controller->controller() : nullptr;
}

void VELLBottomBar::makeProgressParts(QWidget* parent, int sliderPadding) {
    m_time = new QLabel(parent);
    m_time->setTextFormat(Qt::PlainText);
    m_sliderSlot = new QStackedWidget(parent);
    auto* padded = new QWidget();
    auto* row = new QHBoxLayout(padded);
    row->setContentsMargins(sliderPadding, 0, sliderPadding, 0);
    m_slider = new ProgressSliderBar();
    m_slider->setFixedHeight(20);
    row->addWidget(m_slider);
    m_sliderSlot->addWidget(padded);
    m_sliderSlot->addWidget(new QWidget());  // at a duration of 0
    m_slider->onChanged = [this](double value) {
        m_dragValue = value;
        refreshBar();
    };
    m_slider->onChangeEnd = [this](double value) { onSliderEnd(value); };
}

QWidget* VELLBottomBar::sliderSlot() const {
    return m_sliderSlot;
}

// Runs when the slider is released. The seek is started but not awaited; the bar takes over the
// dragged position at once instead of waiting for the next progress report.
void VELLBottomBar::onSliderEnd(double value) {
    auto* engine = player();
    if (!engine) return;
    const auto released = static_cast<std::int64_t>(value);
    toolkit::detach(engine->seekTo(milliseconds(released)));
    m_position = static_cast<std::int64_t>(m_dragValue);
    // -1 stands for no drag, so the refresh below follows m_position again.
    m_dragValue = -1.0;
    engine->sendEvent({"onSeek", EventData::fromJson({{"result", "seek"}, {"position", m_position}})});
    refreshBar();
}

void VELLBottomBar::onRegisterEvent() {
    // Starts from the engine's position, so a bar registered in the middle of playback need not
    // wait for a progress report.
    if (auto* engine = player()) m_position = inMilliseconds(engine->value().position);
}

void VELLBottomBar::videoEventListener(const VideoStateEvent& event) {
    const auto& id = event.eventId;
    if (id == "onProgressUpdate") {
        if (const auto position = event.data ? event.data->integer("position") : std::nullopt)
            m_position = *position;
        refreshBar();
    } else if (id == "onStart" || id == "onPause" || id == "onComplete") {
        refreshBar();
    }
}

void VELLBottomBar::onRebuild() {
    refreshBar();
}

void VELLBottomBar::refreshProgress(Duration duration) {
    if (!m_time) return;
    const double d = static_cast<double>(inMilliseconds(duration));
    const double reported = static_cast<double>(m_position);
    // A drag value above 0 wins over the reported position. With a duration of 120000, a drag to
    // 130000 shows 120000; with no drag, a position of 5000 shows 5000.
    const double shown = std::max(std::min(m_dragValue > 0 ? m_dragValue : reported, d), 0.0);
    m_time->setText(QString::fromStdString(duration2String(milliseconds(m_position)) + " / " +
                                           duration2String(duration)));
    // A maximum of 0 is never handed to the slider.
    m_sliderSlot->setCurrentIndex(d == 0 ? 1 : 0);
    if (d == 0) return;
    m_slider->setMax(d);
    m_slider->setValue(shown);
}

}  // namespace vell
