/*
 * Arranges the time text, slider and full-screen button in one row at the bottom edge. The base
 * class calls refreshBar on player events and rebuilds; it hides the row's parts until both a
 * player and a duration exist, then hands the duration to refreshProgress.
 */
#include "vell_video_plugin/component/bars/vell_mini_bottom_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "vell_video_plugin/component/foundation/event_handler.h"
#include "vell_video_plugin/component/kit_ui/kit_icon_button.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

QWidget* VELLMiniBottomBar::buildContent() {
    auto* area = new QWidget();
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch();
    m_row = new QWidget(area);
    m_row->setFixedHeight(50);
    column->addWidget(m_row);
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(0);
    // Creates m_time and the slider slot, which the lines below style and place.
    makeProgressParts(m_row, 0);
    m_time->setStyleSheet("color: white; font-size: 12px;");
    row->addWidget(m_time);
    row->addSpacing(5);
    // The stretch factor of 1 gives the slider the width the other parts leave over.
    row->addWidget(sliderSlot(), 1);
    row->addSpacing(10);
    m_fullScreen = new KitIconButton("assets/images/largeScreen.svg", 28, m_row);
    m_fullScreen->onTap = [this] { enterFullScreen(); };
    row->addWidget(m_fullScreen);
    return area;
}

std::optional<Duration> VELLMiniBottomBar::duration() const {
    if (!controller) return std::nullopt;
    const auto& value = controller->store().state().playerValue;
    return value ? value->duration : std::nullopt;
}

void VELLMiniBottomBar::refreshBar() {
    if (!m_row) return;
    // A duration in the store is not enough: without an engine the parts stay hidden too.
    const auto d = player() ? duration() : std::nullopt;
    for (auto* part : m_row->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        part->setVisible(d.has_value());
    if (d) refreshProgress(*d);
}

void VELLMiniBottomBar::enterFullScreen() {
    if (auto* engine = player()) engine->enterFullScreen();
    // Raised after the request to the engine, and also when there is no engine.
    raiseClickNotification(this, {"enterFullClick"});
}

}  // namespace vell
