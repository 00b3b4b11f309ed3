#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "vell_video_plugin/component/barrage/barrage_controller.h"
#include "vell_video_plugin/component/barrage/barrage_show_config.h"

namespace vell {

class BarrageWall;
class DanMuShowConfigWidget;

// What a danmaku view puts over the player: the wall in a box at the top whose height is
// the show config's share of the view, at the smaller of the requested and the configured
// opacity, and nothing while the player's danmaku switch is off. It follows the
// controller's events that both danmaku views share; the view that owns it decides the
// rest through the hooks.
class BarrageLayer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSafeBottom = 84;

    struct Hooks {
        // Whether "onDataUpdate" is taken now.
        std::function<bool()> acceptsData;
        // Runs before the bullets of an "onDataUpdate" are appended.
        std::function<void()> beforeAppend;
        // "attachController" with the identity it names.
        std::function<void(std::int64_t)> onAttach;
    };

    BarrageLayer(std::shared_ptr<BarrageController> controller, Hooks hooks, QWidget* parent = nullptr);
    ~BarrageLayer() override;

    // Follows another controller's events (none: stops following).
    void setController(std::shared_ptr<BarrageController> controller);
    void subscribe();
    void cancelSubscription();
    // A paused subscription keeps the events and hands them over on resume.
    void pauseSubscription() { m_paused = true; }
    void resumeSubscription();
    bool isSubscribed() const { return m_listener != 0; }
    bool isSubscriptionPaused() const { return m_paused; }

    const std::shared_ptr<BarrageController>& barrageController() const { return m_controller; }
    double alpha() const { return m_alpha; }
    const BarrageShowConfig& showConfig() const { return m_showConfig; }
    double opacity() const;
    bool isShown() const;
    double layerHeight() const { return m_layerHeight; }
    int safeBottom() const;
    BarrageWall* wall() const { return m_wall; }

    // Updates the layer from the state above.
    void rebuild();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void handle(const BarrageEvent& event);
    void onDataUpdate(const BarrageState& model);
    void takeController();

    std::shared_ptr<BarrageController> m_controller;
    Hooks m_hooks;
    std::uint64_t m_listener = 0;
    bool m_paused = false;
    std::vector<BarrageEvent> m_held;
    double m_alpha = 1.0;
    BarrageShowConfig m_showConfig = BarrageShowConfig::makeDefault();
    double m_layerHeight = 0.0;
    DanMuShowConfigWidget* m_holder = nullptr;
    BarrageWall* m_wall = nullptr;
};

}  // namespace vell
