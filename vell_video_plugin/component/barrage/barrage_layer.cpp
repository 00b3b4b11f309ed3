/*
 * Shows a controller's danmaku wall inside a holder box and turns the controller's events into
 * changes of that wall. Events pass through the subscription, which queues them while paused, into
 * handle, and from there to the wall controller, to the owner's hooks or into the alpha and show
 * config kept here. rebuild then applies those two to the widgets. Construction does not
 * subscribe: the owner calls subscribe, and setController does so for a replacement.
 */
#include "vell_video_plugin/component/barrage/barrage_layer.h"

#include <algorithm>
#include <utility>

#include "vell_video_plugin/component/barrage/barrage_wall.h"
#include "vell_video_plugin/component/barrage/dan_mu_show_config_widget.h"

namespace vell {

// The holder must exist before takeController, which makes the wall as its child.
BarrageLayer::BarrageLayer(std::shared_ptr<BarrageController> controller, Hooks hooks, QWidget* parent)
    : QWidget(parent), m_hooks(std::move(hooks)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_holder = new DanMuShowConfigWidget(m_showConfig, this);
    m_controller = std::move(controller);
    takeController();
}

BarrageLayer::~BarrageLayer() {
    cancelSubscription();
}

// The listener id belongs to the old controller, so it is given back before the swap.
void BarrageLayer::setController(std::shared_ptr<BarrageController> controller) {
    if (controller == m_controller) return;
    cancelSubscription();
    m_controller = std::move(controller);
    takeController();
    subscribe();
}

// A controller whose state has no alpha leaves the previous alpha in force.
void BarrageLayer::takeController() {
    delete m_wall;
    m_wall = nullptr;
    if (!m_controller) return;
    if (const auto& alpha = m_controller->barrageState().alpha) m_alpha = *alpha;
    m_showConfig = BarrageShowConfig::withDefaults(m_controller->getBarrageShowConfig());
    m_wall = new BarrageWall(m_controller->barrageWallController(), m_holder);
    rebuild();
}

void BarrageLayer::subscribe() {
    if (!m_controller || m_listener) return;
    m_listener = m_controller->on("", [this](const BarrageEvent& e) {
        if (m_paused) {
            m_held.push_back(e);
            return;
        }
        handle(e);
    });
}

// Held events are dropped too, so none from the old controller reach the next one.
void BarrageLayer::cancelSubscription() {
    if (m_controller && m_listener) m_controller->off(m_listener);
    m_listener = 0;
    m_paused = false;
    m_held.clear();
}

// The queue is taken out first because handling an event may cancel the subscription; the check
// then ends the replay.
void BarrageLayer::resumeSubscription() {
    m_paused = false;
    auto held = std::exchange(m_held, {});
    for (const auto& e : held) {
        if (!m_listener) return;
        handle(e);
    }
}

// A requested alpha of 0.8 with a configured 0.5 gives 0.5.
double BarrageLayer::opacity() const {
    return std::min(m_alpha, m_showConfig.alpha.value_or(1.0));
}

bool BarrageLayer::isShown() const {
    return m_controller && m_controller->barrageConfig().barrageSwitch == true;
}

int BarrageLayer::safeBottom() const {
    return m_showConfig.areaRatio == 1.0 ? kSafeBottom : 0;
}

void BarrageLayer::resizeEvent(QResizeEvent*) {
    rebuild();
}

// The kept height is fractional while the box is cut to whole pixels: 505 at a ratio of 0.25 gives
// 126.25 and 126. The holder is sized first because the wall fills its rect.
void BarrageLayer::rebuild() {
    m_holder->setShowConfig(m_showConfig);
    m_layerHeight = height() * m_showConfig.areaRatio.value_or(0.4);
    m_holder->setGeometry(0, 0, width(), static_cast<int>(m_layerHeight));
    m_holder->setVisible(isShown());
    if (!m_wall) return;
    m_wall->setGeometry(m_holder->rect());
    m_wall->setLayerHeight(m_layerHeight);
    m_wall->setSafeBottomHeight(safeBottom());
    m_wall->setOpacity(opacity());
}

void BarrageLayer::handle(const BarrageEvent& event) {
    const auto& id = event.barrageEventId;
    const auto* model = event.model ? &*event.model : nullptr;
    if (id == "changeAlpha") {
        if (model && model->alpha && *model->alpha != m_alpha) {
            m_alpha = *model->alpha;
            rebuild();
        }
    } else if (id == "onDataUpdate") {
        if (model && (!m_hooks.acceptsData || m_hooks.acceptsData())) onDataUpdate(*model);
    } else if (id == "enableBarrage") {
        rebuild();
        auto* wall = m_controller->barrageWallController();
        // An unset switch counts as off. A model marked paused enables the wall without starting
        // it.
        if (m_controller->barrageConfig().barrageSwitch == true) {
            wall->enable();
            if (!model || model->barrageStatus != BarrageStatus::pause)
                wall->play(model ? model->timeLine : std::nullopt);
        } else {
            wall->disable();
            wall->pause();
        }
    } else if (id == "updateShowConfig") {
        const auto config = BarrageShowConfig::withDefaults(model ? model->showConfig : std::nullopt);
        // The player's speed multiplies the configured one; without a model it counts as 1.0.
        m_controller->barrageWallController()->updateSpeed((model ? model->speed : 1.0) * *config.speed);
        m_showConfig = config;
        rebuild();
    } else if (id == "attachController") {
        if (m_hooks.onAttach) m_hooks.onAttach(event.attachId);
    }
}

void BarrageLayer::onDataUpdate(const BarrageState& model) {
    // Returning here keeps beforeAppend from running when no bullets would follow.
    if (model.barrages.empty()) return;
    std::vector<Bullet> bullets;
    bullets.reserve(model.barrages.size());
    for (const auto& item : model.barrages) bullets.push_back(item.toBullet());
    if (m_hooks.beforeAppend) m_hooks.beforeAppend();
    // A model without a time line leaves the wall on its own.
    const auto timeLine = model.timeLine ? std::optional<std::int64_t>(*model.timeLine + 1000) : std::nullopt;
    // A time line of 5000 reaches the wall as 6000.
    m_controller->barrageWallController()->append(std::move(bullets), timeLine);
}

}  // namespace vell
