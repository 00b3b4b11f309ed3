/*
 * Drives the window's playback from the launch arguments to a running engine player. launch must
 * come first, because the media record used by loads and switches does not exist before it.
 * createPlayer then loads play information and builds the player, while switchVideo reports
 * progress, tears the engine down, replaces the record and loads again. These coroutines can
 * overlap, so two guards decide which may continue: a cancel flag shared with the running load,
 * and a counter that each switch advances. Player events go out to the shell, and registered
 * observers hear of creation, upcoming videos and file changes.
 */
#include "pelk_video_paly/store/effects/video_manager.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "pelk_video_paly/biz/ai/ai_summary_tab.h"
#include "pelk_video_paly/biz/courseware/course_thunks.h"
#include "pelk_video_paly/biz/document/doc_thunks.h"
#include "pelk_video_paly/biz/episode/episode_list_actions.h"
#include "pelk_video_paly/biz/note/note_thunks.h"
#include "pelk_video_paly/biz/series/store/control_series_panel.h"
#include "pelk_video_paly/biz/subtitle/video_subtitle_reset.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/report/memory_report.h"
#include "pelk_video_paly/startup.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/clarity_switch.h"
#include "pelk_video_paly/store/effects/kestel_options.h"
#include "pelk_video_paly/store/effects/stat_biz_args.h"
#include "pelk_video_paly/store/effects/user_select_options_key.h"
#include "pelk_video_paly/store/effects/video_manager_reactions.h"
#include "pelk_video_paly/store/effects/video_play_info_loader.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/store/window_thunks.h"
#include "pelk_video_paly/utils/log_category.h"
#include "pelk_video_paly/utils/tools.h"
#include "pelk_video_paly/utils/window_service.h"
#include "toolkit/core/redact.h"
#include "toolkit/core/singletons.h"
#include "vell_video_plugin/core/zenta_player_controller.h"
#include "vell_video_plugin/store/player_store_state.h"

namespace pelk {
namespace {

// The player events the shell follows.
bool isShellPlayerEvent(const std::string& name) {
    static constexpr std::array<const char*, 6> kNames{"onInit",  "onStart", "onPause",
                                                       "onError", "onSeek",  "onComplete"};
    return std::any_of(kNames.begin(), kNames.end(), [&](const char* n) { return name == n; });
}

// The error an "onError" carries, read as the player kit reads it for its store.
vell::ErrorInfo playerErrorOf(const vell::VideoStateEvent& event) {
    // An event without data counts as a network error with no code. A ready-made error object is
    // taken as it is; failing that, the integer under "extra" becomes the code of a player error.
    if (!event.data) return {vell::ErrorType::net, std::nullopt};
    if (const auto* given = event.data->get<vell::ErrorInfo>("error")) return *given;
    return {vell::ErrorType::player, event.data->integer("extra")};
}

}  // namespace

VideoManager::VideoManager() {
    // The play request hands over the raw reply of every finished load.
    setRawVideoDataSink([this](const std::optional<V2PlayData>& data) { rawVideoData = data; });
}

VideoManager::~VideoManager() {
    // The sink captured this object, so it is cleared here; a load that finished later would
    // otherwise write through a dangling pointer.
    setRawVideoDataSink(nullptr);
}

VideoManager& VideoManager::instance() {
    return toolkit::Singleton<VideoManager>::instance();
}

void VideoManager::launch(const toolkit::Json& launchArgs) {
    std::optional<std::string> uid;
    // The type is checked before the read, so a uid that is not a string counts as absent and the
    // settings manager is built without one.
    if (launchArgs.contains("uid") && launchArgs["uid"].is_string())
        uid = launchArgs["uid"].get<std::string>();
    settingManager = std::make_unique<VideoUserSettingManager>(uid);
    m_mediaSource = MediaSource::fromMap(launchArgs);
}

toolkit::Task<void> VideoManager::createPlayer() {
    auto& reactions = videoManagerReactions();
    // The reactions and the keys are wired before the first suspension, so they are in place when
    // the engine player is created. recreatePlayer skips this step.
    reactions.bindVideoEvent(*this);
    reactions.initKeyController(*this);
    co_await ElectronChannel::getCookies(true);
    toolkit::detach(reportMemoryInfo());
    if (seriesEnable()) co_await store().dispatch(updateWindowState({.style = WindowStyle::panel}));
    const PlayInfoResult result = co_await loadPlayInfo();
    // A cancelled load no longer speaks for the window, so no player is built from it.
    if (result.cancelled) co_return;
    // A load that yielded an address gives up its flag, so a later cancel finds nothing to stop.
    if (result.info && !result.info->url.empty()) m_playInfoOperation.reset();
    // Detached, so createPlayer ends without waiting for the engine player; recreatePlayer does
    // wait for it.
    toolkit::detach(startupStep(initVELLPlayer(result.info)));
}

toolkit::Task<void> VideoManager::recreatePlayer() {
    co_await ElectronChannel::getCookies(true);
    const PlayInfoResult result = co_await loadPlayInfo();
    if (result.cancelled) co_return;
    co_await initVELLPlayer(result.info);
}

toolkit::Task<PlayInfoResult> VideoManager::loadPlayInfo() {
    // Only the latest load may write: an older one still running ends cancelled.
    cancelPlayInfoOperation();
    // The flag is shared with the loader, so it outlives the reset of the member. When load B
    // starts during load A, B raises A's flag and drops the member's reference, and A can still
    // read the flag through its own.
    auto option = std::make_shared<VideoSwitchOption>();
    m_playInfoOperation = option;
    co_return co_await initializeVideoPlayInfo(*this, option);
}

void VideoManager::cancelPlayInfoOperation() {
    if (m_playInfoOperation) m_playInfoOperation->cancel = true;
    m_playInfoOperation.reset();
}

toolkit::Task<void> VideoManager::initVELLPlayer(std::optional<PlayInfo> playInfo) {
    auto& adapter = kestelController();
    adapter.eventCallback = this;
    // A copy, because a switch may replace the manager's record while createVideo is suspended,
    // and a reference would then describe another video.
    MediaSource source = mediaSource();
    // Without an address the load's failure is what the window shows: it is up.
    const bool loaded = playInfo && !playInfo->url.empty();
    if (!loaded) startup().playerReady();
    auto player = co_await adapter.createVideo(source, kestelOptions(source), std::move(playInfo));
    // A newer creation overtook this one: its player is the window's, not this.
    if (!player || player != kestelController().playerController) co_return;
    player->addVideoObserver([this](const vell::VideoStateEvent& event) { checkNotifyPlayerEvent(event); });
    // From here on destroy() reaches the engine, and a switch reuses this player instead of
    // creating one.
    m_playerCreated = true;
    startup().playerReady();
    notifyObserver([this](VideoManagerEventObserver& o) { o.onPlayerCreate(*this); });
}

void VideoManager::checkNotifyPlayerEvent(const vell::VideoStateEvent& event) {
    if (!isShellPlayerEvent(event.eventId)) return;
    toolkit::Json params = Bridge4app::getVideoParams(videoState());
    params["duration"] = vell::inMilliseconds(kestelController().getDuration());
    const auto player = vellPlayer();
    // Without a player the position goes out as null, not as 0, so the shell can tell "unknown"
    // from "at the start".
    params["position"] = player ? toolkit::Json(player->getPosition()) : toolkit::Json();
    if (event.eventId == "onError") {
        const vell::ErrorInfo error = playerErrorOf(event);
        // The error fields go in first and the video parameters are copied over them, so a
        // parameter with the same key would win. errCode is null when the error carries no code.
        toolkit::Json withError = toolkit::Json::object();
        withError["errType"] = static_cast<int>(error.type);
        withError["errCode"] = error.extra ? toolkit::Json(*error.extra) : toolkit::Json();
        for (auto& [key, value] : params.items()) withError[key] = value;
        params = std::move(withError);
    }
    bridge4app().onPlayerEvent(event.eventId, std::move(params));
}

toolkit::Task<SwitchOutcome> VideoManager::switchVideo(std::string fid, std::optional<std::string> fileName,
                                                       VideoFromType from, bool isAutoPlay,
                                                       std::optional<MediaSource> newVideoSrc) {
    // Taking a number before the first wait makes this the latest switch. If switch 5 is suspended
    // when switch 6 starts, 5 finds 5 != 6 on resuming and ends as superseded without touching the
    // record.
    const auto generation = ++m_switchGeneration;
    bool noPlayer = false;
    std::string failure;
    try {
        if (from != VideoFromType::main) bridge4app().baseParams({{"video_entry_type", "switchInFlutter"}});
        // Progress has to go out before destroy(), while the engine still knows the old position
        // and the record still names the old video.
        if (isPrepared()) co_await videoManagerReactions().reportPlayProgress(*this);
        co_await destroy();
        if (generation != m_switchGeneration) co_return SwitchOutcome::superseded;
        const SwitchOutcome outcome = co_await switchVideoInPlace(generation, fid, fileName.value_or(""),
                                                                  from, isAutoPlay, std::move(newVideoSrc));
        co_return outcome;
    } catch (const std::exception& e) {
        failure = e.what();
        noPlayer = !kestelController().playerController;
    }
    qCWarning(lcPlayback, "switch failed: %s", toolkit::redact(failure).c_str());
    toolkit::detach(
        DovrConsole::error("SWITCH ERROR:" + failure + " " + fileName.value_or(fid), true, "Loading"));
    // With no player left to reuse, the record is pointed at the requested file and a full
    // creation starts in the background. The call still answers failed, so the video may appear
    // after the caller was told of the failure. When a player exists, nothing is retried.
    if (noPlayer) {
        auto& source = mediaSource();
        source.fid = fid;
        source.fileName = fileName.value_or("");
        toolkit::detach(recreatePlayer());
    }
    co_return SwitchOutcome::failed;
}

toolkit::Task<SwitchOutcome> VideoManager::switchVideoInPlace(std::uint64_t generation, std::string fid,
                                                              std::string fileName, VideoFromType from,
                                                              bool isAutoPlay,
                                                              std::optional<MediaSource> newVideoSrc) {
    co_await resetVideoPlayerInfo(fid);
    // A newer switch took over while this one waited.
    if (generation != m_switchGeneration) co_return SwitchOutcome::superseded;
    // loadPlayInfo would cancel the old load too, but only further down; stopping it here keeps it
    // from running on while the record is replaced.
    cancelPlayInfoOperation();
    store().dispatch(UpdateVideoLoadingStatusAction{.code = std::nullopt,
                                                    .data = std::nullopt,
                                                    .fileName = fileName,
                                                    .isTranscoding = false,
                                                    .isLoading = true});
    toolkit::detach(reportMemoryInfo());

    auto& current = mediaSource();
    // Copied now, because current refers into m_mediaSource and would show the new record after
    // the assignment below.
    const std::string previousSeriesId = current.seriesId;
    MediaSource next;
    if (newVideoSrc) {
        next = std::move(*newVideoSrc);
    } else {
        current.from = isAutoPlay ? "103003" : "103004";
        // The player id, the types and the from value just set are taken from the current record.
        // Fields not assigned here keep the defaults of a new MediaSource, so nothing else of the
        // old video leaks in; the series id is put back further down.
        next.playerId = current.playerId;
        next.type = current.type;
        next.subType = current.subType;
        next.from = current.from;
        next.fid = fid;
        next.isAudio = false;
        next.playAuto = true;
        next.position = "0";
        next.cloudPos = false;
        next.audioMode = "normal";
        next.isSharePreview = false;
        next.fromType = from;
    }
    // Moving out of an optional leaves it engaged, so this still tells a record given by the
    // caller from one built here.
    const bool rebuilt = !newVideoSrc.has_value();
    next.fileName = fileName;
    m_mediaSource = std::move(next);
    co_await updateBusinessType(*this, kestelController(), mediaSource().from);
    // Checked before the next write, because mediaSource() may by now be the record of a newer
    // switch, which must not receive this one's series id.
    if (generation != m_switchGeneration) co_return SwitchOutcome::superseded;
    // Only a record built here inherits the series; one given by the caller keeps its own series
    // id, even an empty one.
    if (rebuilt && !previousSeriesId.empty()) mediaSource().seriesId = previousSeriesId;
    // Observers are told once the record is complete and before its load begins.
    notifyObserver([&](VideoManagerEventObserver& o) { o.onWillPlayVideo(mediaSource(), from); });

    const PlayInfoResult result = co_await loadPlayInfo();
    if (result.cancelled) co_return SwitchOutcome::superseded;
    // A load without a result ends as failed without an exception, so the recovery in switchVideo
    // does not run for it.
    if (!result.info) co_return SwitchOutcome::failed;
    m_playInfoOperation.reset();
    // Covers a switch that arrives before any player was created; otherwise the existing player
    // just receives the new source.
    if (!m_playerCreated) co_await initVELLPlayer(result.info);
    co_await playNewVideo(*result.info);
    resetPlayingStatus();
    co_return SwitchOutcome::switched;
}

toolkit::Task<void> VideoManager::playNewVideo(PlayInfo playInfo) {
    auto& adapter = kestelController();
    MediaSource source = mediaSource();
    co_await adapter.setDataSource(playInfo.url, source, playInfo.headers, kestelOptions(source), true, false,
                                   static_cast<int>(playInfo.start), playInfo.title);
    if (playInfo.supportsFormat && !playInfo.supportsFormat->empty())
        co_await adapter.setOption("rw.instance.add_stat", "supports_format=" + *playInfo.supportsFormat);
}

void VideoManager::resetPlayingStatus() {
    const auto& state = videoState();
    // Speed and volume are sent again with their current values, so the user's choices carry over
    // and only the playing flag is set.
    store().dispatch(UpdateVideoStateAction{.speed = state.speed, .volume = state.volume, .isPlaying = true});
}

toolkit::Task<void> VideoManager::destroy() {
    // Before initVELLPlayer has completed there is nothing to tear down, so a switch made that
    // early passes straight through.
    if (m_playerCreated) co_await kestelController().destroy();
}

void VideoManager::addObserver(VideoManagerEventObserver* observer) {
    // A second registration of the same observer is ignored, so it is called once per
    // notification. The list holds plain pointers and owns nothing: an observer must be removed
    // before it is destroyed.
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void VideoManager::removeObserver(VideoManagerEventObserver* observer) {
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void VideoManager::notifyObserver(const std::function<void(VideoManagerEventObserver&)>& action) {
    // The loop runs over a copy, because a callback may add or remove observers and so invalidate
    // the vector's iterators. With A and B registered, a C added by A waits for the next round,
    // while a B removed by A is skipped in this one.
    const auto snapshot = m_observers;
    for (auto* observer : snapshot) {
        // One removed by an earlier callback of this round is not called.
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
            action(*observer);
    }
}

const MediaSource& VideoManager::video() const {
    if (!m_mediaSource) throw std::logic_error("the video manager has no media source before launch");
    return *m_mediaSource;
}

MediaSource& VideoManager::mediaSource() {
    if (!m_mediaSource) throw std::logic_error("the video manager has no media source before launch");
    return *m_mediaSource;
}

const VideoState& VideoManager::videoState() const {
    return store().state().video;
}

const WindowState& VideoManager::windowState() const {
    return store().state().window;
}

std::shared_ptr<vell::ZentaPlayerController> VideoManager::vellPlayer() const {
    // The caller gets shared ownership, so the player it holds stays alive even if the adapter
    // moves on to another.
    return kestelController().playerController;
}

const vell::VideoPlayerValue* VideoManager::controller() const {
    const auto player = vellPlayer();
    // The pointer leads into the player's own value, while the shared pointer here ends with the
    // call. Use the result at once and do not keep it across a co_await, since the player may be
    // gone by then.
    return player && player->controller() ? &player->controller()->value() : nullptr;
}

bool VideoManager::isPrepared() const {
    const auto player = vellPlayer();
    return m_playerCreated && player && player->isPrepared();
}

bool VideoManager::isPlaying() const {
    const auto player = vellPlayer();
    // File information is required as well, so a running engine counts as not playing until
    // fileInfo is set.
    return m_playerCreated && fileInfo && player && player->isPlaying();
}

double VideoManager::duration() const {
    const auto player = vellPlayer();
    // Dividing by 1000.0 keeps the fraction: 90500 ms gives 90.5. Until the engine is initialised,
    // the length from the file information stands in, or 0 when that is missing too.
    if (player && player->isInit()) return vell::inMilliseconds(kestelController().getDuration()) / 1000.0;
    return fileInfo && fileInfo->duration ? static_cast<double>(*fileInfo->duration) : 0.0;
}

double VideoManager::playPos() const {
    const auto player = vellPlayer();
    if (player && player->isInit()) return vell::inMilliseconds(kestelController().getPosition()) / 1000.0;
    return 0.0;
}

std::int64_t VideoManager::durationInSeconds() const {
    // Whole seconds, with the rest dropped: 90999 ms gives 90. Unlike duration(), this does not
    // fall back on the file information.
    return vell::inMilliseconds(kestelController().getDuration()) / 1000;
}

std::int64_t VideoManager::positionInSeconds() const {
    return vell::inMilliseconds(kestelController().getPosition()) / 1000;
}

bool VideoManager::useSeriesData() const {
    return !video().seriesId.empty();
}

bool VideoManager::seriesEnable() const {
    const auto& source = video();
    // Decides both whether createPlayer opens the window in panel style and whether an open panel
    // stays for the next video; share previews and local files get neither.
    return !source.isSharePreview && !source.isLocalVideo();
}

std::string VideoManager::videoPDirFid() const {
    return videoState().pdirFid;
}

std::optional<std::string> VideoManager::userSelectOptionsKey() const {
    const auto& series = seriesDataSource.series();
    const auto tab = seriesDataSource.selectTab();
    // The pelk:: qualifier is needed, since the bare name would find this member instead of the
    // free function. A series not yet loaded is passed as none, not as an empty id, so the key can
    // fall back to the folder.
    return pelk::userSelectOptionsKey(
        {.seriesId = series ? std::optional<std::string>(series->seriesId) : std::nullopt,
         .selectedTabId = tab ? std::optional<std::string>(tab->tabId) : std::nullopt,
         .parentFolderId = videoPDirFid()});
}

toolkit::Json VideoManager::statBizArgs() const {
    const auto& series = seriesDataSource.series();
    return pelk::statBizArgs(
        {.seriesId = series ? std::optional<std::string>(series->seriesId) : std::nullopt,
         .seriesName = series ? series->seriesName : std::string(),
         .fileInfo = fileInfo,
         .isPrepared = isPrepared(),
         .durationInSeconds = durationInSeconds()});
}

void VideoManager::handleRemoveSubtitle() {
    videoManagerReactions().handleRemoveSubtitle(*this);
}

toolkit::Task<void> VideoManager::resetVideoPlayerInfo(std::string fid) {
    co_await pelk::resetVideoPlayerInfo(*this, std::move(fid));
}

void VideoManager::setFileInfo(std::optional<FileInfo> info) {
    fileInfo = std::move(info);
}

void VideoManager::setParentFileInfo(std::optional<FileInfo> info) {
    pdirFileInfo = std::move(info);
}

void VideoManager::notifyDidUpdateFileInfo() {
    notifyObserver([this](VideoManagerEventObserver& o) { o.onDidUpdateFileInfo(*this); });
}

void VideoManager::initSeriesDataIfNeed(std::string fid) {
    videoManagerReactions().initSeriesDataIfNeed(*this, fid);
}

bool VideoManager::hasSeekPreview() const {
    // The sink refills rawVideoData after a load, so the answer can change from one video to the
    // next. A missing frame count is taken as 0, which means no preview.
    return rawVideoData && rawVideoData->seekPreviewData &&
           rawVideoData->seekPreviewData->totalFrameCount.value_or(0) > 0;
}

toolkit::Task<void> VideoManager::resetSubtitleState() {
    resetVideoSubtitleState();
    // The reset above is synchronous; co_return only makes this a coroutine, as the host interface
    // expects a task.
    co_return;
}

toolkit::Task<void> VideoManager::resetFileFeatureStates() {
    co_await resetVideoDocState();
    resetVideoCourseState();
    co_await store().dispatch(cleanAISummary());
    co_await store().dispatch(resetNote());
    // An open side panel follows the new video: its series, or closed without one.
    if (windowState().style == WindowStyle::panel)
        co_await store().dispatch(controlSeriesPanel(seriesEnable()));
}

void VideoManager::showEmptyEpisodeList(std::string fid) {
    store().dispatch(EpisodeUpdateListAction{std::move(fid), {}});
}

toolkit::Task<void> VideoManager::setWindowTitle(std::string title) {
    co_await windowService().setTitle(title);
}

toolkit::Task<void> VideoManager::refreshShellCookies() {
    co_await ElectronChannel::getCookies();
}

void VideoManager::onPlayerPreread(KestelController& controller) {
    videoManagerReactions().onPlayerPreread(*this, controller);
}

}  // namespace pelk
