#include "pelk_video_paly/main.h"

#include <QCoreApplication>
#include <QWidget>
#include <memory>

#include "brel_uploader/brel_uploader.h"
#include "high_available/performance.h"
#include "pelk_video_paly/apis/shell_values.h"
#include "pelk_video_paly/args.h"
#include "pelk_video_paly/biz/ai/ai_summary_doc_flows.h"
#include "pelk_video_paly/biz/courseware/course_flows.h"
#include "pelk_video_paly/biz/note/note_flows.h"
#include "pelk_video_paly/brel/brel.h"
#include "pelk_video_paly/bridge/bridge4app.h"
#include "pelk_video_paly/bridge/inbound_handlers.h"
#include "pelk_video_paly/config/cms_service.h"
#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/electron_shell_values.h"
#include "pelk_video_paly/report/launch_args.h"
#include "pelk_video_paly/report/memory_report.h"
#include "pelk_video_paly/report/tosk_report.h"
#include "pelk_video_paly/startup.h"
#include "pelk_video_paly/store/effects/video_playback_hooks.h"
#include "pelk_video_paly/trov_performance_binding.h"
#include "pelk_video_paly/utils/log_category.h"
#include "pelk_video_paly/widgets/app_window_hooks.h"
#include "pelk_video_paly/window_hooks.h"
#include "toolkit/async/event_loop.h"
#include "toolkit/async/uncaught.h"
#include "toolkit/core/platform.h"
#include "toolkit/core/redact.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {

// What start-up creates and the process keeps until it ends.
struct StartedApp {
    std::unique_ptr<brel::BrelUploader> uploader;
    std::unique_ptr<QWidget> rootView;
};

StartedApp& startedApp() {
    return toolkit::Singleton<StartedApp>::instance();
}

std::optional<std::int64_t> remoteInteger(const char* key) {
    const auto value = CMSService::shared().getValue(key, CMSService::ValueType::integer);
    return value ? std::optional<std::int64_t>(value->get<std::int64_t>()) : std::nullopt;
}

// The packages that read the launch arguments, the cookie text and the remote
// configuration through readers of their own get them from here.
void connectShellReaders() {
    setShellValues(std::make_shared<ElectronShellValues>());
    setLaunchArgReader([](const std::string& key) { return args().get(key); });
    MemoryReporter::instance().setSources(
        {[] { return shellValues().remoteBool("player_molvex_memory_enable"); },
         [] { return remoteInteger("player_molvex_memory_interval"); }, runProcess});
    bridge().setInboundHandlers(inboundHandlers());
}

void startMonitoring() {
    const auto& ec = electronChannel();
    const auto plexid = ec.plexid();
    Json common{{"bver", ec.appVersion()},          {"bsver", ec.subVersion()},
                {"channel", ec.appChannel()},       {"plexid", plexid ? Json(*plexid) : Json()},
                {"ver_kestel", ec.kestelVersion()}, {"player_type", ec.isVideo() ? "video" : "audio"}};
    startedApp().uploader = std::make_unique<brel::BrelUploader>(
        std::move(common), ec.flutterVersion(), ec.flutterVersion(), ec.appVersion(), ec.uid());
    ha::PerformanceConfig config;
    config.interactionQuietMs = 1000;
    ha::Performance::instance().init(config);
}

void reportToMonitor(std::exception_ptr error) {
    const std::string text = toolkit::describeException(error);
    qCWarning(lcBridge, "uncaught error: %s", toolkit::redact(text).c_str());
    Brel::logError(text, "", "Flutter_Error");
}

}  // namespace

void endEventLoopOnStartupFailure() {
    startup().endProcess = [](int code) {
        // Posted: the line for the shell is handed to the channel first, and a failure
        // found before the loop runs still ends it once it does.
        toolkit::post([code] { QCoreApplication::exit(code); });
    };
}

void shellGone() {
    startup().shellGone();
}

std::optional<std::string> startupFailure() {
    if (!toolkit::Singleton<Startup>::exists()) return std::nullopt;
    return startup().failure();
}

void main(const std::vector<std::string>& arguments) {
    (void)toolkit::Singleton<TrovPerformanceBinding>::instance();
    // The window service and the root view; a host (or a test) may have put its own in.
    if (!windowHooksInstalled()) installWindowHooks();
    if (!playbackHooksInstalled()) installVideoPlayback();
    installAISummaryFlows();
    installCoursewareFlows();
    installNoteFlows();
    connectShellReaders();
    // In place before the window set-up starts: start-up does not wait for it, and its
    // failure (a size argument missing) must still reach the monitor.
    toolkit::setUncaughtErrorHandler(reportToMonitor);
    if (toolkit::isDesktop()) {
        try {
            electronChannel().initArgs(arguments);
        } catch (const std::exception& e) {
            const std::string text = "the window cannot start: " + toolkit::redact(e.what());
            bridge4app().ulog(text);
            throw StartupError(text);
        }
        toolkit::detach(startupStep(windowHooks().initialize()));
        bridge4app().factSetup();
    }
    try {
        startMonitoring();
        auto& app = startedApp();
        app.rootView = windowHooks().createRootView();
        toskReport().winExhibitReport();
        if (app.rootView) app.rootView->show();
    } catch (...) {
        toolkit::reportUncaught(std::current_exception());
    }
}

}  // namespace pelk
