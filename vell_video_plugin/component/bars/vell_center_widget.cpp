/*
 * Builds a centred button that toggles playback and keeps its look in step with the player. Events
 * serve only as a trigger: both the tap and onRebuild read the engine's current value, not the
 * event's data.
 */
#include "vell_video_plugin/component/bars/vell_center_widget.h"

#include <QGridLayout>

#include "vell_video_plugin/component/bars/play_pause.h"
#include "vell_video_plugin/component/kit_ui/kit_icon_button.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

QWidget* VELLCenterWidget::buildContent() {
    auto* area = new QWidget();
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    m_button = new KitIconButton("assets/images/playFilled.svg", 28, area);
    m_button->onTap = [this] {
        auto* engine = controller ? controller->controller() : nullptr;
        // Without an engine this passes null and false, which togglePlayPause ignores.
        togglePlayPause(engine, engine && engine->value().isPlaying);
    };
    grid->addWidget(m_button, 0, 0, Qt::AlignCenter);
    return area;
}

void VELLCenterWidget::videoEventListener(const VideoStateEvent& event) {
    // Progress reports are not in the list, so they do not rebuild the button.
    static const char* const kRebuildOn[] = {"onBufferEnd", "onBufferStart",  "onPause",
                                             "onStart",     "onStartLoading", "onComplete"};
    for (const auto* id : kRebuildOn)
        if (event.eventId == id) return onRebuild();
}

void VELLCenterWidget::onRebuild() {
    if (!m_button) return;
    auto* engine = controller ? controller->controller() : nullptr;
    // `shown` is true only with an engine, which is why setAsset below may dereference it
    // unchecked.
    const bool shown = engine && engine->value().initialized() && !engine->value().isBuffering;
    m_button->setVisible(shown);
    if (shown)
        m_button->setAsset(engine->value().isPlaying ? "assets/images/stopFilled.svg"
                                                     : "assets/images/playFilled.svg");
}

}  // namespace vell
