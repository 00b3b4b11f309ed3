/*
 * Translates player events into calls on a danmaku controller and hosts the layer that belongs to
 * it. Registration fetches the controller, attaches this view under its identity and subscribes
 * the layer; the layer's callbacks ask whether the view is active, start the wall and report
 * attachments. From then on events drive the controller, while attachments decide whether this
 * view is the active one.
 */
#include "vell_video_plugin/component/barrage/vell_barrage_widget.h"

#include <atomic>

#include "vell_video_plugin/component/barrage/barrage_layer.h"
#include "vell_video_plugin/core/video_player_controller.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace vell {

namespace {

std::int64_t nextIdentity() {
    static std::atomic<std::int64_t> next{1};
    return next++;
}

}  // namespace

VELLBarrageWidget::VELLBarrageWidget() : m_identity(nextIdentity()) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

VELLBarrageWidget::~VELLBarrageWidget() {
    m_resume.cancel();
    if (!m_barrage) return;
    // Stop listening first, so that the hand-over below reaches only the others.
    if (m_layer) m_layer->cancelSubscription();
    m_barrage->detachController(m_identity);
}

// Once a controller is held, registering again does nothing. A sub-controller of another type
// leaves m_barrage null: events are then ignored, and a later registration can still succeed.
void VELLBarrageWidget::onRegisterEvent() {
    if (m_barrage) return;
    m_barrage = std::dynamic_pointer_cast<BarrageController>(subController());
    if (!m_barrage) return;
    // Attach before listening: the views already there hand over, this one starts active.
    m_barrage->attachController(m_identity);
    m_layer = new BarrageLayer(m_barrage, {[this] { return m_active; },
                                           [this] {
                                               if (playerIsPlaying()) m_barrage->playBarrage();
                                           },
                                           [this](std::int64_t id) { onAttach(id); }});
    m_layer->subscribe();
}

// The layer is made in onRegisterEvent, so without a successful registration beforehand this is
// null.
QWidget* VELLBarrageWidget::buildContent() {
    return m_layer;
}

bool VELLBarrageWidget::playerIsPlaying() const {
    return controller && controller->isPlaying();
}

// `id` names the view that has just attached. Its own id makes this view active and, if the player
// runs, restarts the wall; a foreign id clears the wall before the active flag is dropped.
void VELLBarrageWidget::onAttach(std::int64_t id) {
    if (id == m_identity) {
        m_active = true;
        if (playerIsPlaying()) {
            m_barrage->resetBarrage();
            m_barrage->playBarrage();
        }
        return;
    }
    m_barrage->resetBarrage();
    m_active = false;
}

// Needs m_barrage, which videoEventListener has checked. The player is asked when the timer fires,
// not now, so one paused during the wait leaves the wall paused.
void VELLBarrageWidget::resumeAfter(std::int64_t ms) {
    m_barrage->pauseBarrage();
    m_resume = toolkit::Timer::singleShot(ms, this, [this] {
        if (playerIsPlaying()) m_barrage->playBarrage();
    });
}

toolkit::Task<void> VELLBarrageWidget::startWithoutBullets() {
    // The widget may be deleted while the position is awaited, so this guard is taken before the
    // first co_await and tested before any member is used again.
    QPointer<VELLBarrageWidget> self(this);
    m_barrage->updatePlayStatus();
    auto* player = controller ? controller->controller() : nullptr;
    if (!player) co_return;
    auto asked = player->position();
    [[maybe_unused]] const auto position = co_await std::move(asked);
    if (!self || !m_barrage) co_return;
    auto check = m_barrage->checkNeedRequest();
    co_await std::move(check);
}

void VELLBarrageWidget::videoEventListener(const VideoStateEvent& event) {
    if (!m_barrage) return;
    const auto& id = event.eventId;
    const auto* bundle = event.data ? &*event.data : nullptr;
    // Handled ahead of the enable check below, so the time line keeps moving while danmaku is
    // switched off.
    if (id == "onProgressUpdate") {
        // Set by onComplete: a single progress report after the end is dropped, so it neither
        // moves the time line nor requests bullets.
        if (m_skipNextProgress) {
            m_skipNextProgress = false;
            return;
        }
        const auto position = bundle ? bundle->integer("position") : std::nullopt;
        const auto duration = bundle ? bundle->integer("duration").value_or(0) : 0;
        // Integer division: a duration of 61500 is passed on as 61, a missing one as 0. A missing
        // position is passed on as missing.
        m_barrage->updateTimeLine(position, duration / 1000);
        const bool completed =
            controller && controller->store().state().playerState == PlayerState::completed;
        if (!completed) toolkit::detach(m_barrage->checkNeedRequest());
        return;
    }
    if (!m_barrage->isBarrageEnable()) return;
    if (id == "onPanelHide") {
        m_barrage->changeAlpha(1.0);
    } else if (id == "onPanelShow") {
        m_barrage->changeAlpha(0.5);
    } else if (id == "onPause" || id == "onBufferStart") {
        m_barrage->pauseBarrage();
    } else if (id == "onStart") {
        if (m_barrage->canPlay())
            m_barrage->playBarrage();
        else
            toolkit::detach(startWithoutBullets());
    } else if (id == "onComplete") {
        m_skipNextProgress = true;
        m_barrage->resetBarrage();
    } else if (id == "onBufferEnd") {
        if (playerIsPlaying()) m_barrage->playBarrage();
    } else if (id == "onSeek") {
        if (const auto position = bundle ? bundle->integer("position") : std::nullopt)
            m_barrage->handleSeek(*position, playerIsPlaying());
    } else if (id == "onEnterFullScreen") {
        resumeAfter(800);
    } else if (id == "onExitFullScreen") {
        resumeAfter(500);
    } else if (id == "onSpeedChange") {
        const auto* speed = bundle ? bundle->json("speed") : nullptr;
        // A speed that is absent or not a number counts as 1.0.
        m_barrage->setPlaySpeed(speed && speed->is_number() ? speed->get<double>() : 1.0);
    }
}

}  // namespace vell
