/*
 * Keeps one player's danmaku state, drives the wall that shows it, and tells views about changes
 * through named events. Playback calls record the change in the state and then pass it to the
 * wall; alpha and attachment changes go out through sendEvent instead. Show settings come from the
 * shared config manager, which loads them later, so they may still be missing when a controller is
 * built.
 */
#include "vell_video_plugin/component/barrage/barrage_controller.h"

#include <algorithm>

#include "vell_video_plugin/component/barrage/barrage_config_manager.h"

namespace vell {

namespace {

BarrageWallFactory& wallFactory() {
    static BarrageWallFactory factory;
    return factory;
}

}  // namespace

void setBarrageWallFactory(BarrageWallFactory factory) {
    wallFactory() = std::move(factory);
}

// The show config is copied as it stands now, while getBarrageShowConfig asks the manager again. A
// factory may return null, hence the wall checks below.
BarrageController::BarrageController(BarrageConfig config) : m_config(config) {
    m_wall = wallFactory() ? wallFactory()(m_config) : std::make_unique<BarrageWallController>();
    m_state.showConfig = BarrageConfigManager::instance().showConfig();
}

BarrageController::~BarrageController() = default;

// Ids start at 1, which leaves 0 free to mean no listener.
std::uint64_t BarrageController::on(std::string eventKind, Listener listener) {
    const auto id = m_nextListener++;
    m_listeners.push_back({id, {std::move(eventKind), std::move(listener)}});
    return id;
}

void BarrageController::off(std::uint64_t id) {
    std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
}

// Runs over a copy, so a listener may call on or off meanwhile: one added now waits for the next
// event, one removed now can still get this one.
void BarrageController::sendEvent(const BarrageEvent& event) {
    const auto snapshot = m_listeners;
    for (const auto& [id, entry] : snapshot)
        if (entry.first.empty() || entry.first == event.barrageEventId) entry.second(event);
}

void BarrageController::attachController(std::int64_t id) {
    m_attachedIds.push_back(id);
    sendEvent({std::nullopt, "attachController", id});
}

// Drops the first match only, then names the latest id left: with 3 and 7 attached, detaching 7
// announces 3.
void BarrageController::detachController(std::int64_t id) {
    if (auto it = std::find(m_attachedIds.begin(), m_attachedIds.end(), id); it != m_attachedIds.end())
        m_attachedIds.erase(it);
    if (!m_attachedIds.empty()) sendEvent({std::nullopt, "attachController", m_attachedIds.back()});
}

void BarrageController::resetBarrage() {
    m_state.barrageStatus = BarrageStatus::reset;
    if (m_wall) m_wall->reset();
}

void BarrageController::updatePlayStatus() {
    m_state.barrageStatus = BarrageStatus::play;
    if (m_wall) m_wall->setStatus(InnerBarrageStatus::play);
}

void BarrageController::playBarrage() {
    updatePlayStatus();
    if (m_wall) m_wall->play();
}

void BarrageController::pauseBarrage() {
    m_state.barrageStatus = BarrageStatus::pause;
    if (m_wall) {
        m_wall->setStatus(InnerBarrageStatus::pause);
        m_wall->pause();
    }
}

void BarrageController::setPlaySpeed(double speed) {
    m_state.speed = speed;
    // Before the settings have loaded the state has none: the defaults apply.
    const auto shown = m_state.showConfig.value_or(BarrageShowConfig::makeDefault());
    if (m_wall) m_wall->updateSpeed(speed * shown.speed.value_or(1.0));
}

void BarrageController::handleSeek(std::int64_t positionMs, bool playing) {
    m_state.timeLine = positionMs;
    m_state.seekPos = positionMs;
    m_state.needPlay = playing;
    if (m_wall) m_wall->updateTimeLine(positionMs, playing);
    toolkit::detach(checkNeedRequest());
}

// Only the state learns the time here; handleSeek also moves the wall.
void BarrageController::updateTimeLine(std::optional<std::int64_t> positionMs, std::int64_t durationSeconds) {
    m_state.timeLine = positionMs;
    m_state.duration = durationSeconds;
}

void BarrageController::changeAlpha(double alpha) {
    m_state.alpha = alpha;
    sendEvent({m_state, "changeAlpha", 0});
}

bool BarrageController::canPlay() const {
    return m_wall && (m_wall->bulletCount() > 0 || m_wall->highLevelBulletCount() > 0);
}

// With remembering off the player's own switch decides, and an unset one counts as off.
bool BarrageController::isBarrageEnable() const {
    const auto& manager = BarrageConfigManager::instance();
    if (manager.rememberIsOff()) return m_config.barrageSwitch.value_or(false);
    return manager.isBarrageEnable();
}

toolkit::Task<void> BarrageController::checkNeedRequest() {
    // No danmaku source exists yet: the answer is only worked out.
    [[maybe_unused]] const bool enabled = isBarrageEnable();
    co_return;
}

std::optional<BarrageShowConfig> BarrageController::getBarrageShowConfig() const {
    return BarrageConfigManager::instance().showConfig();
}

}  // namespace vell
