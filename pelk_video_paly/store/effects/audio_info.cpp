/*
 * Fetches the play information of one audio file, publishes the file's identity to the store and
 * the shell, and adjusts the remembered position before returning the record. Failures on the way
 * are logged through logAudioFailure() and become an empty result, so callers test the result
 * instead of catching.
 */
#include "pelk_video_paly/store/effects/audio_info.h"

#include "pelk_video_paly/apis/cloud_api.h"
#include "pelk_video_paly/apis/http_types.h"
#include "pelk_video_paly/brel/brel.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/store/effects/crash_safe_url.h"
#include "pelk_video_paly/store/video_actions.h"
#include "toolkit/async/uncaught.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/redact.h"

namespace pelk {
namespace {

// Each upper bound belongs to the shorter tail: 500 s gives 5, 501 s gives 10.
std::int64_t audioResumeTail(std::int64_t duration) {
    if (duration <= 500) return 5;
    if (duration <= 1000) return 10;
    if (duration <= 3600) return 30;
    return 60;
}

Json textOrNull(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json();
}

}  // namespace

void applyAudioResumeRule(AudioRequestData& record) {
    if (!record.duration || !record.lastPlayInfo.time)
        throw toolkit::TypeError("audio record has no duration or last play time");
    const std::int64_t duration = *record.duration;
    // For a 600 s file the tail is 10 s: a remembered 595 leaves 5 and becomes 0, while 590 leaves
    // exactly 10 and is kept.
    if (duration - *record.lastPlayInfo.time < audioResumeTail(duration)) record.lastPlayInfo.time = 0;
}

void logAudioFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const HttpError& failure) {
        // A reply's body is preferred to the exception's own message; both pass through redact()
        // before they are logged.
        const std::string text = failure.reply ? failure.reply->data.dump() : std::string(failure.what());
        Brel::logError(toolkit::redact(text), "", "HTTPError");
    } catch (...) {
        Brel::logError(toolkit::redact(toolkit::describeException(std::current_exception())), "", "unknow");
    }
}

// The id is taken by value so that the coroutine owns it across the wait; the store is a reference
// and must outlive the call.
toolkit::Task<std::optional<AudioRequestData>> audioInfo(AppStore& store, std::string fid) {
    std::exception_ptr failure;
    try {
        const AudioData reply = co_await getAudioPlayInfo(fid);
        if (!reply.data) throw toolkit::TypeError("audio play reply has no data");
        AudioRequestData record = *reply.data;
        store.dispatch(UpdateFileInfoAction{.pdirFid = record.pdirFid,
                                            .fid = record.fid,
                                            .fileName = record.fileName,
                                            .fileSource = record.fileSource});
        bridge4app().baseParams(
            Json{{"fid", textOrNull(record.fid)},
                 {"play_list_type", "same_dir"},
                 // Without its signed query: statistics keep no tokens.
                 {"audio_url", record.audioUrl ? Json(crashSafeUrl(*record.audioUrl)) : Json()},
                 {"file_source", textOrNull(record.fileSource)},
                 {"v_title", textOrNull(record.fileName)}});
        // A record without a duration or remembered time throws here, so the caller gets no record
        // although the store and the shell parameters have already been updated.
        applyAudioResumeRule(record);
        co_return record;
    } catch (...) {
        // Whatever this call throws leaves the coroutine at once, without being logged or turned
        // into an empty result.
        toolkit::rethrowIfOwnerGone();
        failure = std::current_exception();
    }
    logAudioFailure(failure);
    co_return std::nullopt;
}

}  // namespace pelk
