#pragma once

#include <QPointer>
#include <cstdint>
#include <memory>

#include "toolkit/async/task.h"
#include "toolkit/time/clock.h"
#include "vell_video_plugin/component/barrage/barrage_controller.h"
#include "vell_video_plugin/component/barrage/barrage_layer.h"
#include "vell_video_plugin/component/foundation/zenta_base_widget.h"

namespace vell {

// The kit's danmaku view ("widgetBarrage"): the player's danmaku layer, driven by the
// player's events. Several views of one player take turns: the newest attached one
// takes the danmaku data, the others keep an empty wall until it goes.
class VELLBarrageWidget : public ZentaBaseWidget {
    Q_OBJECT
public:
    VELLBarrageWidget();
    ~VELLBarrageWidget() override;

    bool needVideoEvent() const override { return true; }

    // Unique in the process and never reused.
    std::int64_t identity() const { return m_identity; }
    bool isActive() const { return m_active; }
    const std::shared_ptr<BarrageController>& barrageController() const { return m_barrage; }
    BarrageLayer* layer() const { return m_layer; }

protected:
    QWidget* buildContent() override;
    void videoEventListener(const VideoStateEvent& event) override;
    void onRegisterEvent() override;

private:
    void onAttach(std::int64_t id);
    bool playerIsPlaying() const;
    // Plays the wall again after a pause around a screen change, if the player plays.
    void resumeAfter(std::int64_t ms);
    [[nodiscard]] toolkit::Task<void> startWithoutBullets();

    const std::int64_t m_identity;
    std::shared_ptr<BarrageController> m_barrage;
    QPointer<BarrageLayer> m_layer;
    bool m_active = true;
    bool m_skipNextProgress = false;
    toolkit::ScopedTimer m_resume;
};

// The kit's danmaku settings view ("widgetBarrageSetting"); it has no content of its own.
class VELLBarrageSettingWidget : public ZentaBaseWidget {
    Q_OBJECT
};

}  // namespace vell
