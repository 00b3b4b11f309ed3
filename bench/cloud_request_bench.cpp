#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkCookie>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "brel_uploader/brel_uploader.h"
#include "fake_cloud/fake_cloud_server.h"
#include "high_available/performance.h"
#include "pelk_video_paly/apis/cloud_api.h"
#include "pelk_video_paly/apis/http_transport.h"
#include "pelk_video_paly/apis/request_service.h"
#include "pelk_video_paly/config/config.h"
#include "pelk_video_paly/media_source.h"
#include "plugins/app_monitor_plugin.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/core/singletons.h"
#include "toolkit/net/network_access.h"

namespace {

constexpr const char* kPlayReply =
    R"({"status":200,"code":0,"data":{"default_resolution":"high","file_name":"a.mp4","video_list":[]},"metadata":{"tq_gap":0}})";

// A fake cloud on loopback with the test environment pointed at it.
struct BenchCloud {
    BenchCloud() {
        server.listen();
        server.route("POST", "/1/clouddrive/file/v2/play",
                     [](const auto&) { return fake_cloud::HttpAnswer::json(kPlayReply); });
        ::setenv("PELK_DAILY_CLOUD_HOST", server.baseUrl().c_str(), 1);
        pelk::Config::setEnv("daily");
        pelk::service().setCookies(pelk::RequestService::BASE_URL(), "sid=abc;uid=42");
    }
    fake_cloud::FakeCloudServer server;
};

template <class T>
void runToEnd(toolkit::Task<T> task) {
    bool done = false;
    [](toolkit::Task<T> t, bool* flag) -> toolkit::Task<void> {
        co_await std::move(t);
        *flag = true;
    }(std::move(task), &done);
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        toolkit::drainPosted();
    }
}

// One play-information request after another, through the whole chain (query keys,
// cookies, retry, monitor) and the reply's reading.
void BM_PlayInfoThroughTheChain(benchmark::State& state) {
    BenchCloud cloud;
    for (auto _ : state) runToEnd(pelk::requestVideoPlayInfo("f1"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayInfoThroughTheChain)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The monitor as the window has it: the request recorder and, when asked, the uploader
// and the monitoring plug-in (the SDK's stand-in, whose file writes run on a thread of
// their own).
struct RunningMonitor {
    explicit RunningMonitor(bool uploading) {
        if (uploading) {
            plugin = std::make_unique<plugins::AppMonitorPlugin>(dir.filePath("records.jsonl"));
            uploader =
                std::make_unique<brel::BrelUploader>(toolkit::Json{{"player_type", "video"}}, "3.7.3",
                                                     "3.7.3", "5.1.0", std::nullopt, brel::BrelSettings{});
        }
        ha::Performance::instance().init({});
        toolkit::drainPosted();
    }
    ~RunningMonitor() {
        if (plugin) plugin->flush();
        uploader.reset();
        plugin.reset();
        toolkit::Singletons::resetAll();
    }
    QTemporaryDir dir;
    std::unique_ptr<plugins::AppMonitorPlugin> plugin;
    std::unique_ptr<brel::BrelUploader> uploader;
};

// The same requests with every one recorded (argument 1: and uploaded to the SDK's
// stand-in): the CPU time (the UI thread's) less the one above is what the monitor
// costs a request.
void BM_PlayInfoThroughTheChainRecorded(benchmark::State& state) {
    RunningMonitor monitor(state.range(0) != 0);
    BenchCloud cloud;
    for (auto _ : state) runToEnd(pelk::requestVideoPlayInfo("f1"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayInfoThroughTheChainRecorded)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The same exchange on the bare transport: the difference is the chain's own cost.
void BM_PlayInfoBareTransport(benchmark::State& state) {
    BenchCloud cloud;
    auto manager = toolkit::createNetworkAccessManager();
    pelk::RequestOptions request;
    request.method = "POST";
    request.baseUrl = cloud.server.baseUrl();
    request.path = "/1/clouddrive/file/v2/play";
    request.data = pelk::Json{{"fid", "f1"}};
    for (auto _ : state) runToEnd(pelk::sendOnce(*manager, request, {}));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayInfoBareTransport)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

constexpr const char* kPreviewPath = "/1/clouddrive/share/sharepage/video_preview";
constexpr const char* kMovedPath = "/moved/video_preview";

// The share preview's play information (a read, so its redirect is followed), answered
// from another path of the cloud after one redirect: every hop passes the cookie scope.
void routeOneRedirect(BenchCloud& cloud) {
    const auto moved = cloud.server.baseUrl() + kMovedPath;
    cloud.server.route("GET", kPreviewPath, [moved](const auto&) {
        return fake_cloud::HttpAnswer::json("{}", 302).withHeader("Location", moved);
    });
    cloud.server.route("GET", kMovedPath, [](const auto&) {
        return fake_cloud::HttpAnswer::json(
            R"({"status":200,"code":0,"data":{"preview_url":"https://cdn/v.mp4"}})");
    });
}

void BM_PlayInfoWithOneRedirectThroughTheChain(benchmark::State& state) {
    BenchCloud cloud;
    routeOneRedirect(cloud);
    pelk::MediaSource source;
    source.fid = "f1";
    for (auto _ : state) runToEnd(pelk::getPreviewPlayInfo(source));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayInfoWithOneRedirectThroughTheChain)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void BM_PlayInfoWithOneRedirectBareTransport(benchmark::State& state) {
    BenchCloud cloud;
    routeOneRedirect(cloud);
    auto manager = toolkit::createNetworkAccessManager();
    pelk::RequestOptions request;
    request.baseUrl = cloud.server.baseUrl();
    request.path = kPreviewPath;
    request.query = {{"fid", "f1"}};
    request.headers = {{"cookie", "sid=abc; uid=42"}};
    for (auto _ : state) runToEnd(pelk::sendOnce(*manager, request, {}));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayInfoWithOneRedirectBareTransport)
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The shell hands over 40,000 cookies, then a video switch looks up what goes to the cloud:
// both on the UI thread.
void BM_FortyThousandShellCookiesThenALookup(benchmark::State& state) {
    BenchCloud cloud;
    std::string text = "__pus=p1";
    for (int i = 0; i < 40000; ++i) text += ";c" + std::to_string(i) + "=v";
    const QUrl base(QString::fromStdString(pelk::RequestService::BASE_URL() + "/"));
    for (auto _ : state) {
        pelk::service().setCookies(pelk::RequestService::BASE_URL(), text);
        benchmark::DoNotOptimize(pelk::service().cookieJar().cookiesForUrl(base));
    }
}
BENCHMARK(BM_FortyThousandShellCookiesThenALookup)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
