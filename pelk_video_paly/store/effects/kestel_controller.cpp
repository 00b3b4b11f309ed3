/*
 * Drives the window's single player. A creation initialises the engine, waits, then publishes the
 * new player in playerController, where the controls, getters and option calls find it; each of
 * them must cope with a player that is absent. Engine events come back through the observer, which
 * drops those of a replaced player and passes the others to the event bus. Because a creation
 * suspends, another one can start meanwhile, so it checks m_alive and m_creationGeneration before
 * it touches shared state. Options set before there is a player wait in pendingOptions.
 */
#include "pelk_video_paly/store/effects/kestel_controller.h"

#include <QDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

#include "pelk_video_paly/app_path.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/effects/crash_safe_url.h"
#include "pelk_video_paly/store/effects/kestel_cms.h"
#include "pelk_video_paly/store/effects/kestel_environment.h"
#include "pelk_video_paly/store/effects/playable_address.h"
#include "pelk_video_paly/store/effects/remote_config.h"
#include "pelk_video_paly/utils/common_util.h"
#include "toolkit/core/singletons.h"
#include "toolkit/time/clock.h"
#include "vell_video_plugin/api/video_player_platform.h"
#include "vell_video_plugin/core/video_init.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace pelk {
namespace {

// Connectivity kinds as the engine's network type. Bluetooth and vpn count as wifi; a kind that is
// not listed leaves the option as it was.
const std::map<std::string, std::string>& netWorkValues() {
    static const std::map<std::string, std::string> values = {
        {"wifi", "1"}, {"mobile", "0"}, {"none", "-1"}, {"bluetooth", "1"}, {"vpn", "1"}};
    return values;
}

// The finer subtype, looked up independently of the type: "mobile" sets the type to "0" and
// touches no subtype, since it has no entry here.
const std::map<std::string, std::string>& netWorkSubValues() {
    static const std::map<std::string, std::string> values = {
        {"wifi", "1"}, {"bluetooth", "1"}, {"vpn", "1"}, {"ethernet", "2"}};
    return values;
}

vell::StringMap kestelStringMap(const KestelOptions& options) {
    return vell::StringMap(options.begin(), options.end());
}

// An absent fid is sent as empty text, so both fields are present in the statistic.
Json kestelPlayStat(const MediaSource& source) {
    return Json{{"title", source.fileName}, {"fid", source.fid.value_or("")}};
}

std::int64_t nowForVideoId() {
    return toolkit::Clock::nowMs();
}

}  // namespace

KestelController::KestelController() = default;
KestelController::~KestelController() = default;

KestelController& KestelController::instance() {
    return toolkit::Singleton<KestelController>::instance();
}

// For operations that have no meaningful result without a player. Simple controls such as play or
// seekTo do nothing instead of throwing.
void KestelController::requirePlayer(const char* operation) const {
    if (!playerController) throw std::logic_error(std::string(operation) + " needs a player");
}

// Two things can be missing: the player itself, or the inner controller it exposes. Both give no
// id, so callers need not tell them apart.
std::optional<std::int64_t> KestelController::textureId() const {
    if (!playerController || !playerController->controller()) return std::nullopt;
    return playerController->controller()->textureId();
}

// The order matters: the platform must be initialised with the library path before global options
// go through it, and the application paths must be known before the cache path is read. This runs
// for every creation, not just the first.
toolkit::Task<void> KestelController::kestelInitialization() {
    vell::VideoInit::instance().init();
    co_await vell::VideoPlayerPlatform::instance().init(kestelEnvironment().kestelPath());
    co_await kestelEnvironment().initAppPath();
    co_await initKestelCachePath();
    co_await initCaptureDir();
}

// Frame captures go to a folder of the app's own, which the engine is told to accept
// whether or not the video cache is on.
toolkit::Task<void> KestelController::initCaptureDir() {
    const auto path = appPath().capturePath();
    // mkpath also succeeds when the folder already exists. With no path, or a folder that cannot
    // be made, the option stays unset and creation goes on.
    if (!path || !QDir().mkpath(QString::fromStdString(*path))) co_return;
    co_await setGlobalOption("rw.global.capture_dir", *path);
}

toolkit::Task<void> KestelController::initKestelCachePath() {
    // The remote switch turns the cache folder off; an unknown path has the same effect, so an
    // empty text never reaches the engine as a folder.
    if (!remoteBool("video_player_opt_cache_dir", true)) co_return;
    const std::string path = kestelEnvironment().kestelCachePath();
    if (path.empty()) co_return;
    bridge4app().ulog("initKestelCachePath " + path);
    co_await setGlobalOption("rw.global.cache_dir", path);
}

void KestelController::bridgeVideoStart(const MediaSource& source) {
    bridge4app().baseParams(Json{{"video_id", nowForVideoId()}});
    bridge4app().others("12002", "video_play", kestelPlayStat(source));
}

void KestelController::bridgeReporting() {
    bridge4app().baseParams(Json{{"video_id", nowForVideoId()}});
    bridge4app().event("play_success");
}

toolkit::Task<std::shared_ptr<vell::ZentaPlayerController>> KestelController::createVideo(
    MediaSource source, KestelOptions options, std::optional<PlayInfo> playInfo) {
    // Sent before the checks, so a start is reported even when no player results from it.
    bridgeVideoStart(source);
    if (!playInfo || playInfo->url.empty()) co_return std::shared_ptr<vell::ZentaPlayerController>();
    if (!isPlayableAddress(playInfo->url, source)) {
        logRefusedAddress(playInfo->url);
        co_return std::shared_ptr<vell::ZentaPlayerController>();
    }
    // Named first: g++ 12 destroys temporaries of a co_await expression twice.
    const bool isLocal = !CommonUtil::isNetworlUrl(playInfo->url);
    const int start = static_cast<int>(playInfo->start);
    auto player = co_await create(source.playAuto, playInfo->headers, isLocal, options, start, playInfo->url);
    bridgeReporting();
    co_return player;
}

toolkit::Task<std::shared_ptr<vell::ZentaPlayerController>> KestelController::create(
    bool autoPlay, KestelOptions headers, bool isLocal, KestelOptions options, std::optional<int> start,
    std::string url) {
    // Each creation takes a number before it waits. If a second call takes 2 while the first,
    // holding 1, is suspended, the first sees 1 != 2 on resuming and returns no player.
    const auto generation = ++m_creationGeneration;
    const std::weak_ptr<int> alive = m_alive;
    co_await kestelInitialization();
    // The expiry test must come first: once the adapter is gone, m_creationGeneration may not be
    // read. The weak pointer lives in the coroutine and stays usable.
    if (alive.expired() || generation != m_creationGeneration)
        co_return std::shared_ptr<vell::ZentaPlayerController>();
    KestelOptions merged = options;
    // Pending options win over the caller's for the same key, and the cache key, written last,
    // wins over both.
    for (const auto& [key, value] : pendingOptions) merged[key] = value;
    merged["rw.instance.cache_key"] = CommonUtil::generateCacheKey(url);

    vell::VideoSource source;
    source.url = url;
    source.type = isLocal ? vell::DataSourceType::file : vell::DataSourceType::network;
    source.headers = kestelStringMap(headers);
    source.start = start.value_or(0);
    source.options = kestelStringMap(merged);

    auto player = std::make_shared<vell::ZentaPlayerController>(source);
    // The new player is published before the old one is destroyed, so events the old one still
    // sends fail the pointer comparison in observe and are dropped.
    const auto previous = std::exchange(playerController, player);
    // A player still live here was started by a creation this one overtook: it goes,
    // with its engine player, or the window would keep two.
    if (previous && !previous->isDestroyed()) toolkit::detach(previous->destroy());
    // Cleared only once a player has taken them; a creation that was overtaken returns earlier and
    // leaves them for its successor.
    pendingOptions.clear();
    bridge4app().addCrashExtraParameter("kestelUrl", crashSafeUrl(url));
    if (autoPlay) toolkit::detach(player->playSmart());
    observe(*player);
    listenConnectivityOnce();
    co_return player;
}

toolkit::Task<void> KestelController::setDataSource(std::string url, MediaSource source,
                                                    KestelOptions headers, KestelOptions options,
                                                    bool autoPlay, bool isPosition, int pos,
                                                    std::string title) {
    bridge4app().others("12002", "video_play", kestelPlayStat(source));
    requirePlayer("setDataSource");
    // Unlike createVideo, which returns no player, a refusal here throws and the running player
    // keeps its source.
    if (!isPlayableAddress(url, source)) {
        logRefusedAddress(url);
        throw std::invalid_argument("the address is neither a web address nor the shell's file");
    }
    const auto positionUs = playerController->controller()
                                ? playerController->controller()->value().position.count()
                                : std::int64_t{0};
    // Positions are in microseconds and whole seconds are wanted: 12,700,000 becomes 12. Without
    // an inner controller the position counts as 0.
    const int start = isPosition ? static_cast<int>(positionUs / 1'000'000) : pos;
    KestelOptions withKey = options;
    // Set on a copy after the caller's options, so the key always belongs to the new address and
    // cannot be carried over from the old source.
    withKey["rw.instance.cache_key"] = CommonUtil::generateCacheKey(url);

    vell::VideoSource next;
    next.title = title;
    next.url = url;
    next.type = vell::DataSourceType::network;
    next.autoPlay = autoPlay;
    next.headers = kestelStringMap(headers);
    next.start = start;
    next.options = kestelStringMap(withKey);
    // The local copy keeps the player alive across the wait, even if a creation replaces
    // playerController meanwhile.
    auto player = playerController;
    co_await player->switchDataSource(next);
    bridge4app().addCrashExtraParameter("kestelUrl", crashSafeUrl(url));
    bridgeReporting();
}

// The raw pointer serves as the identity of the player that sent the event. Capturing a shared
// pointer would make the player's own observer keep it alive.
void KestelController::observe(vell::ZentaPlayerController& player) {
    player.addVideoObserver([source = &player](const vell::VideoStateEvent& event) {
        // Through the process-wide instance, not a captured pointer: the player may
        // outlive an adapter that tests drop between cases.
        if (!toolkit::Singleton<KestelController>::exists()) return;
        auto& self = KestelController::instance();
        // A replaced player's last events are not the window's playback. The pointer
        // is only compared, never followed.
        if (self.playerController.get() != source) return;
        // The preread callback runs before the event is emitted, so its work comes ahead of the
        // bus listeners.
        if (event.eventId == "onInit") {
            toolkit::detach(self.pruneCacheOnPlay());
            if (self.eventCallback) self.eventCallback->onPlayerPreread(self);
        }
        EventBus::instance().emit(event.eventId, event.data);
    });
}

void KestelController::listenConnectivityOnce() {
    // Once per process: a listener per creation would set the same options again for
    // every player the window ever had.
    if (m_connectivityListened) return;
    // Set before registering, and never reset, because the listener finds the adapter itself at
    // each change.
    m_connectivityListened = true;
    kestelEnvironment().listenConnectivity([](const std::string& kind) {
        if (!toolkit::Singleton<KestelController>::exists()) return;
        auto& self = KestelController::instance();
        bridge4app().addCrashExtraParameter("netType", kind);
        if (auto it = netWorkValues().find(kind); it != netWorkValues().end()) {
            toolkit::detach(self.setGlobalOption("rw.global.connectivity_network_type", it->second));
        }
        if (auto it = netWorkSubValues().find(kind); it != netWorkSubValues().end()) {
            toolkit::detach(self.setGlobalOption("rw.global.connectivity_network_subtype", it->second));
        }
    });
}

void KestelController::setVolume(double volume) {
    // A NaN would pass through clamp unchanged and make the integer cast below undefined, hence
    // the finite check first.
    if (!playerController || !playerController->controller() || !std::isfinite(volume)) return;
    // The user's scale ends at 200 (the louder range); beyond, the engine would be asked
    // for a volume no control can set.
    volume = std::clamp(volume, 0.0, 200.0);
    const auto whole = static_cast<std::int64_t>(volume);
    // The engine's scale has 1.0 at the user's 100. Above that, with the louder range enabled, the
    // rise is flattened: 150 gives (100 + 50 / 200 * 150) / 100 = 1.375, and 200 gives 1.75. With
    // the switch off, 150 gives a plain 1.5.
    double engineVolume = volume / 100;
    if (whole >= 101 && KestelCMS::enableAudioMaxVolume())
        engineVolume = (100 + (volume - 100) / 200 * 150) / 100;
    toolkit::detach(playerController->controller()->setVolume(engineVolume));
}

void KestelController::setSpeed(double speed) {
    if (!playerController || !playerController->controller()) return;
    toolkit::detach(playerController->controller()->setSpeed(vell::VideoPlaySpeed{speed}));
}

void KestelController::seekTo(int seconds) {
    if (playerController) playerController->seekTo(seconds);
}

vell::Duration KestelController::getPosition() const {
    if (!playerController || !playerController->controller()) return vell::Duration{0};
    return playerController->controller()->value().position;
}

// Zero stands for both no player and a length the engine does not know yet, so it must not be used
// as a divisor unchecked.
vell::Duration KestelController::getDuration() const {
    if (!playerController || !playerController->controller()) return vell::Duration{0};
    return playerController->controller()->value().duration.value_or(vell::Duration{0});
}

void KestelController::play() {
    if (playerController) toolkit::detach(playerController->playSmart());
}

void KestelController::pause() {
    if (playerController) playerController->pause();
}

void KestelController::setMute() {
    if (playerController) playerController->setMute();
}

void KestelController::smartPlay() {
    // The callback captures nothing and looks the adapter up when it runs, so it holds no pointer
    // that could outlive the adapter. The choice between play and pause follows the engine's state
    // at that moment; without an inner controller it falls to play.
    CommonUtil::throttle(
        [] {
            if (!toolkit::Singleton<KestelController>::exists()) return;
            auto& self = KestelController::instance();
            if (!self.playerController) return;
            const auto* controller = self.playerController->controller();
            if (controller && controller->value().isPlaying) {
                self.pause();
            } else {
                self.play();
            }
        },
        300, "play");
}

toolkit::Task<void> KestelController::destroy() {
    if (!playerController) co_return;
    // Held locally because playerController may change during the wait. The member is not reset:
    // later calls still find the player and can ask isDestroyed.
    auto player = playerController;
    co_await player->destroy();
}

// Before any player exists the value is stored, and a later call with the same key overwrites it.
// With a live player it goes straight to the engine.
toolkit::Task<void> KestelController::setOption(std::string key, std::string value) {
    if (!playerController) {
        pendingOptions[key] = value;
        co_return;
    }
    // Between a destroy and the next source the engine has no player to take it.
    if (playerController->isDestroyed()) co_return;
    co_await vell::VideoPlayerPlatform::instance().setOption(textureId(), key, value);
}

toolkit::Task<std::string> KestelController::getOption(std::string key) {
    requirePlayer("getOption");
    const std::string value = co_await vell::VideoPlayerPlatform::instance().getOption(textureId(), key);
    co_return value;
}

toolkit::Task<void> KestelController::setGlobalOption(std::string key, std::string value) {
    co_await vell::VideoPlayerPlatform::instance().setGlobalOption(key, value);
}

toolkit::Task<void> KestelController::setSubtitleTimeOffset(std::int64_t offsetMs) {
    requirePlayer("setSubtitleTimeOffset");
    co_await vell::VideoPlayerPlatform::instance().setOption(textureId(), "rw.instance.subtitle_time_diff_ms",
                                                             std::to_string(offsetMs));
}

void KestelController::selectSubtitle(int track) {
    if (playerController) playerController->selectSubtitles(track);
}

// True says that the subtitle passed the check, not that a player took it: without a player it is
// accepted and goes nowhere.
bool KestelController::addSubtitle(const std::string& subtitle) {
    if (!isLoadableSubtitle(subtitle)) return false;
    if (playerController) playerController->addSubtitles(subtitle);
    return true;
}

std::string KestelController::getMetaData() const {
    // Metadata is optional, so a failure in the kit reads the same as no player: empty text.
    try {
        return playerController ? playerController->getMetaData() : std::string();
    } catch (...) {
        return {};
    }
}

toolkit::Task<bool> KestelController::getCurrentVideoFrame(std::string filePath) {
    requirePlayer("getCurrentVideoFrame");
    const bool ok =
        co_await vell::VideoPlayerPlatform::instance().getCurrentVideoFrame(textureId(), filePath);
    co_return ok;
}

// Two ways to prune, one per call: the hard switch asks for a full prune and skips the age limit.
// Otherwise the limit is sent in seconds, 180 when the remote value is missing or not an integer.
toolkit::Task<void> KestelController::pruneCacheOnPlay() {
    if (remoteBool("kestel_prune_cache_onplay_hard", false)) {
        co_await setGlobalOption("rw.global.prune_cache", "true");
        co_return;
    }
    const Json expired = remoteConfig().getValue("kestel_prune_cache_onplay_expired_sec");
    const std::int64_t seconds = expired.is_number_integer() ? expired.get<std::int64_t>() : 180;
    co_await setGlobalOption("rw.global.prune_cache_expired", std::to_string(seconds));
}

}  // namespace pelk
