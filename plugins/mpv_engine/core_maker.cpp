#include "plugins/mpv_engine/core_maker.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <utility>

#include "plugins/mpv_engine/sound_output.h"
#include "toolkit/async/completer.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/core/errors.h"

namespace plugins::mpv {

namespace {

// Playback stays open at the end, unpaused; the app draws subtitles from the text it
// is sent, so mpv draws none.
constexpr std::pair<const char*, const char*> kCoreOptions[] = {
    {"config", "no"},
    {"load-scripts", "no"},
    {"ytdl", "no"},
    {"osc", "no"},
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
    {"load-auto-profiles", "no"},
    {"input-default-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"input-terminal", "no"},
    {"terminal", "no"},
    {"vo", "libmpv"},
    {"keep-open", "yes"},
    {"keep-open-pause", "no"},
    {"idle", "yes"},
    {"pause", "yes"},
    {"sub-visibility", "no"},
    {"sub-auto", "no"},
    {"audio-display", "no"},
    // A machine without a working sound device still plays, silently, instead of failing.
    {"audio-fallback-to-null", "yes"},
    // Software frames only (where OpenGL is itself a software rasterizer): scaled as mpv's
    // OpenGL output scales by default, bilinear, not with its software default, lanczos.
    {"zimg-scaler", "bilinear"},
};

// Without hardware decoding there is nothing to hand between decoder and GL either.
constexpr std::pair<const char*, const char*> kHeadlessOptions[] = {
    {"ao", "null"}, {"hwdec", "no"}, {"gpu-hwdec-interop", "no"}};

// Threads of the software scaler. Each frame is cut into slices for them, and every
// thread wakes and waits for each one: on one thread a frame as large as a 1920 x 1200
// screen takes well under a frame's time at 60 frames a second and the least processor
// time of all; larger screens share the work out. UI thread.
const char* softwareScalerThreads() {
    qreal largest = 0;
    for (const auto* screen : QGuiApplication::screens()) {
        const auto pixels = screen->size() * screen->devicePixelRatio();
        largest = std::max(largest, static_cast<qreal>(pixels.width()) * pixels.height());
    }
    return largest <= 1920.0 * 1200.0 ? "1" : "auto";
}

mpv_handle* makeCore(bool headless, const char* scalerThreads) {
    mpv_handle* core = mpv_create();
    if (!core) return nullptr;
    for (const auto& [name, value] : kCoreOptions) mpv_set_option_string(core, name, value);
    mpv_set_option_string(core, "zimg-threads", scalerThreads);
    if (headless) {
        for (const auto& [name, value] : kHeadlessOptions) mpv_set_option_string(core, name, value);
    } else if (!machineHasSoundOutput()) {
        // Each sound system mpv would try prints its own errors when there is nowhere to play.
        mpv_set_option_string(core, "ao", "null");
    }
    if (mpv_initialize(core) < 0) {
        mpv_terminate_destroy(core);
        return nullptr;
    }
    return core;
}

}  // namespace

struct CoreMaker::Job {
    std::thread thread;
    std::mutex mutex;
    bool finished = false;
    // Set on the maker's thread; taken on the UI thread by the waiting creation.
    mpv_handle* core = nullptr;
    // No one waits any more (the maker is going): the core is the maker's to destroy.
    bool abandoned = false;
    toolkit::Completer<void> made;
};

CoreMaker::~CoreMaker() {
    for (auto& job : m_jobs) {
        job->thread.join();
        job->abandoned = true;
        if (job->core) mpv_terminate_destroy(std::exchange(job->core, nullptr));
    }
}

toolkit::Task<mpv_handle*> CoreMaker::make(bool headless) {
    joinFinished();
    auto job = std::make_shared<Job>();
    m_jobs.push_back(job);
    auto made = job->made;
    job->thread = std::thread([job = job.get(), headless, made, threads = softwareScalerThreads()] {
        mpv_handle* core = makeCore(headless, threads);
        {
            std::lock_guard lock(job->mutex);
            job->core = core;
            job->finished = true;
        }
        toolkit::post([made]() mutable { made.complete(); });
    });
    co_await made.future();
    // The maker destroyed what it made when it went first.
    if (job->abandoned) throw toolkit::PlatformException("engineFailed", "the engine is shutting down");
    mpv_handle* core = std::exchange(job->core, nullptr);
    if (!core) throw toolkit::PlatformException("engineFailed", "mpv could not be started");
    co_return core;
}

void CoreMaker::joinFinished() {
    const auto finished = std::partition(m_jobs.begin(), m_jobs.end(), [](const std::shared_ptr<Job>& job) {
        std::lock_guard lock(job->mutex);
        return !job->finished;
    });
    for (auto it = finished; it != m_jobs.end(); ++it) (*it)->thread.join();
    m_jobs.erase(finished, m_jobs.end());
}

}  // namespace plugins::mpv
