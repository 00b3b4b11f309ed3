// The note page's round trip through the bridge: the stand-in note page, in a real Qt
// WebEngine view, sends 2,000 "getPlayPostion" requests one after the other and times
// each from its post to the answer's arrival on the page's clock. Prints median, p99
// and maximum in milliseconds.
// Run from a Release build under Xvfb: xvfb-run -a ./build/bench/bench/note_bridge_roundtrip [--count=N]

#include <unistd.h>

#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "bench/bench_app.h"
#include "fake_cloud/fake_cloud_server.h"
#include "fake_cloud/note_page_route.h"
#include "pelk_video_paly/biz/note/web_bridge_windows.h"
#include "pelk_video_paly/config/config.h"
#include "toolkit/json/json.h"
#include "toolkit/time/clock.h"
#include "webview_qt/qt_web_engine_client.h"
#include "webview_qt/qt_web_view.h"

namespace {

// The bridge's answers go into the page as the note view sends them.
class ScriptView : public pelk::NoteScriptView {
public:
    explicit ScriptView(webview_qt::QtWebView& view) : m_view(view) {}
    toolkit::Task<void> runJavaScript(std::string script) override {
        m_view.runJavaScript(QString::fromStdString(script));
        co_return;
    }
    toolkit::Task<void> sendMouseDownEvent() override { co_return; }

private:
    webview_qt::QtWebView& m_view;
};

// The page's own report of its timings, if `text` is it.
bool printIfReport(const QString& text) {
    const auto message = toolkit::Json::parse(text.toStdString(), nullptr, false);
    if (!message.is_object() || message.value("method", "") != "gavtStat") return false;
    const auto& data = message["data"];
    if (data.value("arg1", "") != "note_test_bench") return false;
    const auto& args = data["args"];
    std::printf("note bridge round trip, %lld sequential getPlayPostion:\n", args.value("count", 0LL));
    std::printf("  median %7.3f  p99 %7.3f  max %7.3f ms\n", args.value("medianUs", 0LL) / 1000.0,
                args.value("p99Us", 0LL) / 1000.0, args.value("maxUs", 0LL) / 1000.0);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The engine's sandbox refuses to start as root (CI); the product keeps it on.
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    bench::BenchApp app(argc, argv);
    const QString count = app.option("count", "2000");

    fake_cloud::FakeCloudServer server;
    fake_cloud::installNotePageRoute(server, FAKE_CLOUD_FIXTURES);
    if (!server.listen()) return 2;
    setenv("PELK_DAILY_NOTE_WEB_HOST", server.baseUrl().c_str(), 1);
    pelk::Config::setEnv("daily");

    auto* factory = webview_qt::QtWebEngineClient::factory();
    if (!factory) {
        std::fprintf(stderr, "the web view client is not built\n");
        return 2;
    }
    QWidget window;
    window.resize(480, 640);
    webview_qt::QtWebViewCallbacks callbacks;
    callbacks.onScriptMessage = [](const QString&, const QString& text) {
        if (printIfReport(text)) QCoreApplication::exit(0);
        pelk::webBridgeWin().receive(text.toStdString());
    };
    callbacks.onUrlChanged = [](const QUrl& url) { pelk::webBridgeWin().setPageUrl(url); };
    auto view = factory->createView(&window, std::move(callbacks));
    view->addScriptChannel(QStringLiteral("macWebView"));
    view->widget()->setGeometry(0, 0, 480, 640);
    auto answers = std::make_shared<ScriptView>(*view);
    pelk::webBridgeWin().attachScriptView(answers, {});
    window.show();

    const QUrl page(QString::fromStdString(pelk::Config::noteWebUrl()) + "?scenario=bench&count=" + count);
    pelk::webBridgeWin().setPageUrl(page);
    view->load(page, {});
    // A bench that never hears back fails rather than hangs.
    const auto watchdog = toolkit::Timer::singleShot(120000, [] { QCoreApplication::exit(1); });
    const int result = app.exec();
    if (result != 0) std::fprintf(stderr, "the page never reported\n");
    return result;
}
