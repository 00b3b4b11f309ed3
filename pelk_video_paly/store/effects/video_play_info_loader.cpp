/*
 * Turns the host's media source into a PlayInfo in two stages. One of three loaders (cloud file,
 * local path, share preview) first dispatches file and play information to the store's video
 * slice. initializeVideoPlayInfo then reads the slice back, picks one clarity and builds the
 * result from it, so the outcome of a load is judged by what the slice holds. A load may be
 * cancelled while it is suspended, which is why live() is asked again after awaits and before
 * writes.
 */
#include "pelk_video_paly/store/effects/video_play_info_loader.h"

#include <stdexcept>

#include "pelk_video_paly/brel/brel.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/report/tosk_report.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/find_current_resolution.h"
#include "pelk_video_paly/store/effects/play_failure.h"
#include "pelk_video_paly/store/effects/resume_position.h"
#include "pelk_video_paly/store/effects/stream_cookies.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/utils/file_name.h"
#include "pelk_video_paly/utils/tools.h"
#include "toolkit/core/errors.h"
#include "toolkit/time/clock.h"

namespace pelk {
namespace {

constexpr int kTranscodingCode = 21002;
constexpr const char* kDefaultWindowTitle = "Pelk网盘播放器";

// A load whose option was cancelled has been replaced: it must not touch anything the
// newer load owns.
bool live(const std::shared_ptr<VideoSwitchOption>& option) {
    // A null option belongs to a load that nobody can cancel, so it counts as live. The answer may
    // be out of date after a co_await and has to be asked for again there.
    return !option || !option->cancel;
}

Json unknownIfAbsent(const std::optional<std::string>& value) {
    // The key stays in the parameters when the value is missing: an absent resolution is sent as
    // the text "unknown", not as null.
    return value ? Json(*value) : Json("unknown");
}

void storeLoadFailure(std::int64_t code) {
    // An empty list goes with the code, while the transcoding and missing-URL dispatches further
    // down pass no list. With an empty or absent list in the slice, initializeVideoPlayInfo ends
    // with an empty result.
    store().dispatch(
        UpdateVideoLoadingStatusAction{static_cast<int>(code), std::vector<VideoList>{}, "", false, false});
}

void reportLoadSuccess(const char* message, BrelCode code, std::int64_t startMs) {
    Monitor m;
    m.msg = message;
    m.code = code;
    m.cost = static_cast<double>(cost(startMs));
    Brel::success(m);
}

// The video information and its url may each be absent; both cases give empty text, which
// initializeVideoPlayInfo treats as nothing to play.
std::string clarityUrl(const VideoList& entry) {
    return entry.videoInfo && entry.videoInfo->url ? *entry.videoInfo->url : std::string();
}

// Everything up to the transcoding check: the parameters of the chosen clarity.
void sendClarityParams(const VideoList& chosen, const std::optional<std::string>& objKey) {
    bridge4app().baseParams(Json{{"quality", unknownIfAbsent(chosen.resolution)},
                                 {"quality_status", unknownIfAbsent(chosen.transStatus)},
                                 {"supports_format", unknownIfAbsent(chosen.supportsFormat)},
                                 {"obj_key", unknownIfAbsent(objKey)}});
}

void sendLoadExposures(const std::vector<VideoList>& data, const VideoList& chosen, bool hasSeekPreview) {
    // The list and the count cover all clarities on offer, while resolution_name is the chosen one
    // alone.
    bridge4app().exposure("resolution_panel", Json{{"c", "function"},
                                                   {"d", "resolution_panel"},
                                                   {"resolution_list", CommonUtil::listToString(data)},
                                                   {"resolution_num", data.size()},
                                                   {"resolution_name", chosen.resolution.value_or("unknown")},
                                                   {"position", "side"}});
    bridge4app().exposure("top", Json{{"c", "function"}, {"d", "top"}});
    bridge4app().exposure("picture", Json{{"c", "function"}, {"d", "picture"}});
    bridge4app().others("19999", "play_preview", Json{{"preview_result", hasSeekPreview ? "1" : "0"}});
}

}  // namespace

toolkit::Task<void> resetVideoPlayerInfo(PlayInfoHost& host, std::string fid) {
    co_await host.resetSubtitleState();
    // Has to run before a loader dispatches the new file id, because this comparison with the
    // slice is how a reload of the same file is recognised.
    if (fid != store().state().video.fid) co_await host.resetFileFeatureStates();
}

toolkit::Task<PlayInfoResult> initializeVideoPlayInfo(PlayInfoHost& host,
                                                      std::shared_ptr<VideoSwitchOption> option) {
    // Taken as a copy, so the choice of loader and its arguments stay the same if the host's
    // source changes during the awaits below.
    const MediaSource source = host.mediaSource();
    const auto fid = source.fid;
    const auto filePath = source.filePath;
    ToskReport::instance().apiBeforeReport(fid, filePath);
    co_await resetVideoPlayerInfo(host, fid.value_or(""));

    // The share flag decides first, then the file id, then the path: a source with both an id and
    // a path loads from the cloud.
    if (!source.isSharePreview && fid && !fid->empty()) {
        co_await initializeCloudPlayInfo(host, *fid, option);
    } else if (!source.isSharePreview) {
        // Leaves as an exception rather than a PlayInfoResult, after the resets above have already
        // run.
        if (!filePath || filePath->empty()) throw std::invalid_argument("play info is invalid");
        co_await initializeLocalPlayInfo(*filePath, option);
    } else {
        co_await initializeCloudPreviewPlayInfo(host, source, option);
    }
    // A cancelled loader returns normally. The cancellation becomes a result here, before the
    // slice is read, as it may already hold the newer load's data.
    if (!live(option)) co_return PlayInfoResult::cancel();

    // A snapshot by value: data below refers into it and is still needed after the wait for the
    // window title.
    const VideoState state = store().state().video;
    if (!state.data || state.data->empty()) co_return PlayInfoResult();
    const auto& data = *state.data;
    // An index outside the list falls back to the first clarity: with 3 entries, 2 is kept, while
    // 3 and -1 both become 0.
    const std::size_t index =
        state.defaultIdx >= 0 && static_cast<std::size_t>(state.defaultIdx) < data.size() ? state.defaultIdx
                                                                                          : 0;
    const VideoList chosen = data[index];
    // Sent ahead of the transcoding check, so a file that cannot play yet still has its parameters
    // reported.
    sendClarityParams(chosen, state.objKey);
    if (chosen.transStatus == "transcoding") {
        // The result is empty, not cancelled; the code in the store is what tells this case from
        // the others.
        store().dispatch(
            UpdateVideoLoadingStatusAction{kTranscodingCode, std::nullopt, std::nullopt, false, false});
        co_return PlayInfoResult();
    }

    // Named: g++ 12 destroys a temporary of a co_await expression twice.
    std::string title = state.fileName.empty() ? std::string(kDefaultWindowTitle) : state.fileName;
    co_await host.setWindowTitle(std::move(title));
    // Nothing below awaits, so this one check covers the exposures, the dispatch and the writes to
    // the media source.
    if (!live(option)) co_return PlayInfoResult::cancel();
    sendLoadExposures(data, chosen, host.hasSeekPreview());
    ToskReport::instance().apiInitReport();

    const std::string url = clarityUrl(chosen);
    if (url.empty()) {
        store().dispatch(UpdateVideoLoadingStatusAction{-1, std::nullopt, std::nullopt, false, false});
        co_return PlayInfoResult();
    }
    // Reached only with a URL in hand, so a load that fails leaves the host's position and file
    // name as they were.
    host.mediaSource().position = std::to_string(state.lastPlayTime);
    host.mediaSource().fileName = state.fileName;

    PlayInfo info;
    info.url = url;
    info.start = state.lastPlayTime;
    info.title = state.fileName;
    // The loader worked out playCookies for the clarity at the stored index. URL and cookie
    // therefore have to come from the same entry.
    info.headers = {{"cookie", state.playCookies}, {"referer", Config::pelkUrl()}};
    info.supportsFormat = chosen.supportsFormat;
    co_return PlayInfoResult(info);
}

toolkit::Task<void> initializeCloudPlayInfo(PlayInfoHost& host, std::string fid,
                                            std::shared_ptr<VideoSwitchOption> option) {
    // playInfo follows even when the file information failed, because fileInfo reports ordinary
    // failures itself instead of passing them on. The bool from playInfo is dropped, since the
    // caller reads the slice.
    co_await initializeFileInfo(host, fid, option);
    co_await playInfo(host, fid, option);
}

toolkit::Task<void> initializeFileInfo(PlayInfoHost& host, std::string fid,
                                       std::shared_ptr<VideoSwitchOption> option) {
    co_await fileInfo(host, fid, option);
    // Comes after fileInfo, when the host has the new file and folder information, or has had it
    // cleared by a failed request.
    if (live(option)) host.initSeriesDataIfNeed(fid);
}

toolkit::Task<void> fileInfo(PlayInfoHost& host, std::string fid, std::shared_ptr<VideoSwitchOption> option) {
    const auto start = toolkit::Clock::nowMs();
    if (live(option)) {
        // Clears the previous file's information up front, so it cannot be taken for the new
        // file's while the requests are pending.
        host.setFileInfo(std::nullopt);
        host.setParentFileInfo(std::nullopt);
    }
    try {
        const FileInfoResult reply = co_await getFileInfo(fid);
        // With no folder id, or with "0", no folder request is made and the parent information
        // stays cleared.
        if (reply.data && reply.data->pdirFid && *reply.data->pdirFid != "0") {
            try {
                const FileInfoResult parent = co_await getFileInfo(*reply.data->pdirFid);
                if (live(option)) host.setParentFileInfo(parent.data);
            } catch (...) {
                // Comes first in the handler: whatever it rethrows passes by the report below and
                // is not counted as a load failure.
                toolkit::rethrowIfOwnerGone();
                // The folder only names the episode list; the file plays without it.
                if (live(option)) {
                    reportPlayFailure("视频信息加载失败", BrelCode::fileInfo, start, *reply.data->pdirFid,
                                      playFailureOf(std::current_exception()));
                }
            }
        }
        // Covers both requests, since the folder branch carries on to here whether it worked or
        // not.
        if (!live(option)) co_return;
        // A reply without a code is not ok, although the failure report writes that case as 0. The
        // host is notified either way, with nullopt on failure.
        const bool ok = reply.code == 0 && reply.data.has_value();
        host.setFileInfo(ok ? reply.data : std::nullopt);
        host.notifyDidUpdateFileInfo();
        if (ok) {
            const FileInfo& info = *reply.data;
            bridge4app().baseParams(Json{{"v_mode", "page"},
                                         {"v_title", info.fileName.value_or("")},
                                         {"v_size", info.size ? Json(*info.size) : Json(nullptr)},
                                         {"file_id", fid},
                                         {"file_source", info.fileSource.value_or("")},
                                         {"v_time", info.duration ? Json(*info.duration) : Json(nullptr)}});
            store().dispatch(
                UpdateFileInfoAction{info.pdirFid, info.fid, info.fileName, info.fileSource.value_or("")});
            reportLoadSuccess("视频信息加载成功", BrelCode::fileInfo, start);
        } else {
            Monitor m;
            m.msg = "视频信息加载失败";
            m.code = BrelCode::fileInfo;
            m.cost = static_cast<double>(cost(start));
            m.c1 = std::to_string(reply.code.value_or(0));
            m.c2 = fid;
            m.data = ha::CustomValues{{"b1", reply.message.value_or("")}, {"b2", ""}};
            Brel::fail(m);
        }
    } catch (...) {
        toolkit::rethrowIfOwnerGone();
        if (live(option)) {
            reportPlayFailure("视频信息加载失败", BrelCode::fileInfo, start, fid,
                              playFailureOf(std::current_exception()));
        }
    }
}

toolkit::Task<bool> playInfo(PlayInfoHost& host, std::string fid, std::shared_ptr<VideoSwitchOption> option) {
    const auto start = toolkit::Clock::nowMs();
    std::optional<PlayFailure> failure;
    try {
        // Completes before the request starts. As it sits inside the try, a refresh that throws
        // ends as a play information failure.
        co_await host.refreshShellCookies();
        const auto reply = co_await requestVideoPlayInfo(fid, std::nullopt, option);
        if (!live(option)) co_return false;
        if (reply && reply->data) {
            V2PlayData data = *reply->data;
            // Replaces the reply's time before data is handed on, so findCurrentResolution and the
            // slice work with the same resume position.
            data.lastPlayInfo.time = updateLastPlayInfo(*reply);
            const auto wanted =
                co_await findCurrentResolution(data, host.userSelectOptionsKey(), host.statBizArgs());
            if (!live(option)) co_return false;
            const auto list = data.videoList.value_or(std::vector<VideoList>{});
            // The first entry with the wanted resolution wins: for "high" in a list of "super",
            // "high", "low" the index is 1. With no wanted resolution or no match it stays 0.
            int index = 0;
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (wanted && list[i].resolution == wanted) {
                    index = static_cast<int>(i);
                    break;
                }
            }
            // The index is 0 for an empty list too, so the list must be tested before it is
            // indexed.
            const std::string url = list.empty() ? std::string() : clarityUrl(list[index]);
            store().dispatch(UpdatePlayDataAction{data.videoList, index, data.lastPlayInfo.time,
                                                  streamCookieText(url, data.setCookieLines), data.objKey});
            reportLoadSuccess("播放信息加载成功", BrelCode::videoInfo, start);
            co_return true;
        }
        // The reply's own code is kept when there is one; no reply, or a reply without a code, is
        // stored as -1.
        storeLoadFailure(reply ? reply->code.value_or(-1) : -1);
        co_return false;
    } catch (...) {
        toolkit::rethrowIfOwnerGone();
        failure = playFailureOf(std::current_exception());
    }
    // Reached only through the handler, because each path through the try returns; failure is
    // therefore set.
    if (live(option)) {
        reportPlayFailure("播放信息加载失败", BrelCode::videoInfo, start, fid, *failure);
        storeLoadFailure(failure->code);
    }
    co_return false;
}

toolkit::Task<void> initializeLocalPlayInfo(std::string path, std::shared_ptr<VideoSwitchOption> option) {
    if (!live(option)) co_return;
    const std::string name = getFileFullName(path);
    bridge4app().baseParams(Json{{"v_mode", "page"}, {"v_title", name}});
    store().dispatch(UpdateFileInfoAction{"-1", "", name, "LOCAL"});
    // One entry shaped like a cloud clarity lets the shared second stage handle a local file: the
    // path serves as the URL, and "raw" gets past the transcoding check.
    VideoList clarity;
    clarity.videoInfo = VideoInfo();
    clarity.videoInfo->url = path;
    clarity.right = "normal";
    clarity.transStatus = "raw";
    clarity.accessable = true;
    // A local file needs no login: no cookie goes with it.
    store().dispatch(UpdatePlayDataAction{std::vector<VideoList>{clarity}, 0, 0, "", std::nullopt});
}

toolkit::Task<bool> previewPlayInfo(MediaSource source, std::shared_ptr<VideoSwitchOption> option) {
    const auto start = toolkit::Clock::nowMs();
    std::optional<PlayFailure> failure;
    try {
        const ClarityPreviewData preview = co_await getPreviewPlayInfo(source);
        if (!live(option)) co_return false;
        const auto clarity = preview.getVideoList();
        // Caught just below, so a reply without a stream is reported and stored in the same way as
        // a failed request.
        if (!clarity) throw std::runtime_error("share preview has no stream");
        const auto replyCookies = preview.data ? preview.data->setCookieLines : std::vector<std::string>{};
        // A preview has a single clarity and starts at 0; no saved position is looked up.
        store().dispatch(UpdatePlayDataAction{std::vector<VideoList>{*clarity}, 0, 0,
                                              streamCookieText(clarityUrl(*clarity), replyCookies),
                                              std::nullopt});
        reportLoadSuccess("客态预览-播放信息加载成功", BrelCode::videoInfo, start);
        co_return true;
    } catch (...) {
        toolkit::rethrowIfOwnerGone();
        failure = playFailureOf(std::current_exception());
    }
    if (live(option)) {
        reportPlayFailure("客态预览-播放信息加载失败", BrelCode::videoInfo, start, source.fid.value_or(""),
                          *failure);
        storeLoadFailure(failure->code);
    }
    co_return false;
}

toolkit::Task<void> initializeCloudPreviewPlayInfo(PlayInfoHost& host, MediaSource source,
                                                   std::shared_ptr<VideoSwitchOption> option) {
    const bool stored = co_await previewPlayInfo(source, option);
    // File information is written only after a stream was stored, so a failed preview does not
    // touch it. The empty file name is what makes the window title fall back to the default.
    if (!stored || !live(option)) co_return;
    store().dispatch(UpdateFileInfoAction{"", source.fid.value_or(""), "", ""});
    host.showEmptyEpisodeList(source.fid.value_or(""));
}

}  // namespace pelk
