/*
 * Swaps the view in a slot as the player state changes. Registration connects the slot to the
 * store, and each state delivered goes to show, which removes the old view and lets the configured
 * builder make the next.
 */
#include "vell_video_plugin/component/bars/vell_extend_widgets.h"

#include "vell_video_plugin/component/player/widget_config_provider.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

namespace {

// Fills itself with its one child; lets clicks through where it has none.
class SlotArea : public QWidget {
protected:
    void resizeEvent(QResizeEvent*) override {
        for (auto* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->setGeometry(rect());
    }
};

}  // namespace

QWidget* VELLExtendSlot::buildContent() {
    m_area = new SlotArea();
    // A state may have been delivered before the area existed, when show had to return early; it
    // is replayed here.
    if (m_state.buildCount() > 0) show(m_state.viewModel());
    return m_area;
}

void VELLExtendSlot::onRegisterEvent() {
    if (!controller) return;
    m_state.connect(
        controller->store(), [](const PlayerStoreState& s) { return s.playerState; },
        [this](const std::optional<PlayerState>& state) { show(state); });
}

void VELLExtendSlot::show(std::optional<PlayerState> state) {
    if (!m_area) return;
    // m_view is a QPointer and reads null after this, so each early return below leaves the slot
    // empty.
    delete m_view;
    // An empty slot lets every press through to the chrome beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    const auto* provider = WidgetConfigProvider::of(this);
    const auto& config = provider ? provider->config() : nullptr;
    if (!state || !config) return;
    const auto entry = config->stateWidgets.find(*state);
    // An entry without a builder is treated like no entry.
    if (entry == config->stateWidgets.end() || !entry->second.builder) return;
    m_view = entry->second.builder(m_area, controller);
    if (!m_view) return;
    m_view->setGeometry(m_area->rect());
    m_view->show();
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

}  // namespace vell
