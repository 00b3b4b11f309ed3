/*
 * Gives views one lasting object to drive playback through while the engine player behind it comes
 * and goes. A teardown followed by a start replaces the engine player, its lifecycle observer and
 * the event manager; the store, the observers, the registered controllers and the attached hashes
 * stay. The void calls launch engine work and return without its result, whereas the Task methods
 * report completion to whoever awaits them. Several of those span engine waits, and the optional
 * completers at the end of the class keep a start and a teardown in order.
 */
#pragma once

#include <QObject>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/async/completer.h"
#include "toolkit/async/subscription.h"
#include "vell_video_plugin/component/barrage/barrage_controller.h"
#include "vell_video_plugin/component/foundation/video_event_handler.h"
#include "vell_video_plugin/component/foundation/video_extend_config.h"
#include "vell_video_plugin/component/foundation/zenta_controller_register.h"
#include "vell_video_plugin/core/player_lifecycle_observer.h"
#include "vell_video_plugin/core/player_use_scene_handler.h"
#include "vell_video_plugin/core/video_event_controller.h"
#include "vell_video_plugin/core/video_player_controller.h"
#include "vell_video_plugin/store/player_store.h"

namespace vell {

class VpsController;

// The per-player object of the kit: its engine player, its store, its observers and
// what its views share. Every engine event goes to the store first, then to the
// observers in the order they were added.
class ZentaPlayerController : public QObject {
    Q_OBJECT
public:
    explicit ZentaPlayerController(VideoSource source);
    ~ZentaPlayerController() override;

    [[nodiscard]] Task<void> playSmart();
    [[nodiscard]] Task<void> startPlay();
    void play();
    void pause();
    void seekTo(int seconds);
    std::int64_t getPosition() const;
    bool isPrepared() const;
    bool isPlaying() const;
    bool isInit() const;
    std::string getMetaData() const;
    void setMute();
    void selectSubtitles(int track);
    void addSubtitles(const std::string& subtitle);
    void replay();
    void setDataSource(VideoSource source);
    [[nodiscard]] Task<void> switchDataSource(VideoSource source);
    [[nodiscard]] Task<void> destroy();

    // Keep the returned id, as it is what removeVideoObserver takes.
    VideoObserverId addVideoObserver(VideoEventObserver observer) {
        return m_eventController.add(std::move(observer));
    }
    void removeVideoObserver(VideoObserverId id) { m_eventController.remove(id); }
    void attachController(int hashCode);
    void detachController(int hashCode);
    void registerController(const std::string& widgetId, std::shared_ptr<ZentaBaseController> controller) {
        m_controllerRegister.registerController(widgetId, std::move(controller));
    }
    std::shared_ptr<ZentaBaseController> getZentaController(const std::string& widgetId) const {
        return m_controllerRegister.controllerFor(widgetId);
    }
    void pushScene() { m_sceneHandler.push(); }
    void popScene() { m_sceneHandler.pop(); }
    void didChangeAppLifecycleState(AppLifecycleState state);

    // The current engine player only. A rebuild moves it to m_retired and a later one may drop it,
    // so ask again after each start instead of keeping the pointer.
    VideoPlayerController* controller() const { return m_controller.get(); }
    const VideoSource& videoSource() const { return m_videoSource; }
    PlayerStore& store() const { return *m_store; }
    // The reference ends with the next rebuild, when init replaces the manager.
    VELLPlayerEventManger& eventManger() const { return *m_eventManger; }
    const VideoExtendConfig& extendConfig() const { return m_extendConfig; }
    const PlayerUseSceneHandler& sceneHandler() const { return m_sceneHandler; }
    const std::shared_ptr<BarrageController>& barrageController() const { return m_barrageController; }
    const std::vector<int>& attachedHashes() const { return m_attachedHashes; }
    bool isDestroyed() const { return m_isDestroyed; }
    VpsController* vpsController() const { return nullptr; }

    // What the statistics of this player are offered to; empty in the app, so the
    // records stay in the store.
    std::shared_ptr<VideoStatObserver> statObserver;

private:
    void init();
    void initRegistersPlugin();
    void initVps();
    void onFlvFail(std::int64_t code, const std::string& message);
    void eventListener(VideoPlayerController* source, VideoStateEvent event);
    [[nodiscard]] Task<void> playVideo();

    // A disposed player kept for its last events. The subscription is declared second so that it
    // is destroyed before the player it listens to.
    struct Retired {
        std::shared_ptr<VideoPlayerController> controller;
        toolkit::Subscription subscription;
    };

    // Declared ahead of the players and subscriptions, so it is destroyed after them;
    // eventListener writes to it.
    std::unique_ptr<PlayerStore> m_store;
    VideoSource m_videoSource;
    VideoEventController m_eventController;
    ZentaControllerRegister m_controllerRegister;
    PlayerUseSceneHandler m_sceneHandler;
    // In order of attachment, the current one last. A hash attached twice is held twice and needs
    // two detaches.
    std::vector<int> m_attachedHashes;
    std::shared_ptr<BarrageController> m_barrageController;
    VideoExtendConfig m_extendConfig;
    std::unique_ptr<VELLPlayerEventManger> m_eventManger = std::make_unique<VELLPlayerEventManger>();
    std::vector<Retired> m_retired;
    // Shared because playVideo and destroy each hold the player across a wait during which this
    // member may change.
    std::shared_ptr<VideoPlayerController> m_controller;
    toolkit::Subscription m_subscription;
    std::unique_ptr<PlayerLifeCycleObserver> m_lifeCycleObserver;
    // Set once destroy has disposed the player, cleared when init builds the next.
    bool m_isDestroyed = false;
    // Empty before the first start, false while the engine initializes, true once it has. It keeps
    // its value after a teardown, so destroy checks it together with m_playCompleter.
    std::optional<bool> m_initFinished;
    std::optional<toolkit::Completer<void>> m_playCompleter;
    // Present only while a teardown is running.
    std::optional<toolkit::Completer<void>> m_destroyCompleter;
    toolkit::ScopedTimer m_sceneTimer;
};

}  // namespace vell
