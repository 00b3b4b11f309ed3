/*
 * Closes the window for the video or the audio player and reports the outcome with the time it
 * took. closeVideo and closeAudio start their task through checkIsClosingWin, whose single flag
 * they share, so a close of either kind blocks the other. Both tasks run runClose, which differs
 * only in its texts, the media fields and whether playback progress is reported first.
 */
#include "pelk_video_paly/utils/app_service.h"

#include <optional>

#include "pelk_video_paly/brel/brel.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/playback_hooks.h"
#include "pelk_video_paly/utils/window_service.h"
#include "toolkit/async/uncaught.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/singletons.h"
#include "toolkit/time/clock.h"

namespace pelk {
namespace {

// The video window names its media in the records; the audio window does not.
struct CloseRecord {
    const char* success;
    const char* failure;
    bool withMedia;
};

Monitor closeMonitor(const char* message, std::int64_t start, bool withMedia) {
    Monitor monitor;
    monitor.msg = message;
    monitor.code = BrelCode::videoClose;
    monitor.cost = static_cast<double>(toolkit::Clock::nowMs() - start);
    if (withMedia) {
        const auto& video = store().state().video;
        monitor.c1 = video.fid;
        monitor.c2 = video.fileName;
    }
    return monitor;
}

toolkit::Task<void> runClose(CloseRecord record, bool reportProgress) {
    const std::int64_t start = toolkit::Clock::nowMs();
    std::optional<std::string> failure;
    try {
        // Progress goes out before the window closes, and inside the try, so an exception from it
        // also ends in the failure record.
        if (reportProgress && playbackHooks().isPlayerPrepared()) playbackHooks().reportPlayProgress();
        co_await windowService().manualClose();
    } catch (...) {
        // If this rethrows, the coroutine ends here: no record is sent and the fallback close
        // below does not run.
        toolkit::rethrowIfOwnerGone();
        failure = toolkit::describeException(std::current_exception());
    }
    if (!failure) {
        Brel::success(closeMonitor(record.success, start, record.withMedia));
        co_return;
    }
    Monitor monitor = closeMonitor(record.failure, start, record.withMedia);
    // C++ failures carry no trace of their own.
    monitor.data = ha::CustomValues{{"b1", *failure}, {"b2", ""}};
    Brel::fail(monitor);
    // The fallback after a failed manual close. It is not awaited, so isClosing can clear while it
    // is still running.
    toolkit::detach(windowService().close());
}

toolkit::Task<void> closeVideoTask() {
    return runClose({"关闭窗口成功", "关闭窗口失败", true}, true);
}

toolkit::Task<void> closeAudioTask() {
    return runClose({"音频关闭窗口成功", "音频关闭窗口失败", false}, false);
}

}  // namespace

AppService& AppService::instance() {
    return toolkit::Singleton<AppService>::instance();
}

void AppService::closeVideo() {
    toolkit::detach(checkIsClosingWin(closeVideoTask));
}

void AppService::closeAudio() {
    toolkit::detach(checkIsClosingWin(closeAudioTask));
}

toolkit::Task<void> AppService::checkIsClosingWin(std::function<toolkit::Task<void>()> task) {
    if (isClosing) co_return;
    // Set before the task is awaited, so that a second request arriving during the close returns
    // at once. Both exits reset it; a flag left set would make later close requests do nothing.
    isClosing = true;
    try {
        co_await task();
    } catch (...) {
        isClosing = false;
        throw;
    }
    isClosing = false;
}

}  // namespace pelk
