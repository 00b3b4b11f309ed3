/*
 * Drives the macOS note view against a simulated WebKit host. The tests play the host by sending
 * navigation, script-message and permission callbacks, and read what the view asked for from the
 * messages the host recorded. A view must be built before a callback is sent, because the
 * callbacks carry identifiers found in the recorded set-up messages. Clearing the recorded
 * messages drops those identifiers too, which limits where a test may clear them.
 */
#include "pelk_video_paly/biz/note/widgets/note_webview_mac.h"

#include <gtest/gtest.h>

#include <memory>

#include "pelk_video_paly/biz/note/web_bridge_windows.h"
#include "pelk_video_paly/biz/note/widgets/note_status_views.h"
#include "pelk_video_paly/config/config.h"
#include "plugins/webview_sim/webkit_host_sim.h"
#include "tests/pelk_video_paly/biz/note/note_views_env.h"
#include "tests/webview_webkit/wire_test_values.h"
#include "webview_platform/webview_platform.h"
#include "webview_webkit/webkit_webview_platform.h"

namespace pelk {
namespace note_webview_mac_test {

using toolkit::CustomValue;
using toolkit::StandardValue;
using toolkit::ValueList;

// The macOS note view on the simulated WebKit host.
class NoteWebviewMacTest : public testenv::NoteViewsEnv {
protected:
    // The base constructor has already chosen Windows, so the platform is switched here, before a
    // test builds its view.
    void SetUp() override {
        toolkit::setPlatformForTesting(toolkit::Platform::macos);
        webview_webkit::WebKitWebViewPlatform::registerWith();
        host.answerWith("WKWebViewHostApi.getCustomUserAgent", "");
    }
    // The view goes while the host and the platform instance still exist. The instance is
    // process-wide, so it is cleared here and does not outlast the fixture.
    void TearDown() override {
        view.reset();
        settle();
        webview_platform::WebViewPlatform::setInstance(nullptr);
        NoteViewsEnv::TearDown();
    }
    // The host's answer to script evaluation is set before the view is constructed, because the
    // view asks for its user agent while it starts. The returned pointer is borrowed from `view`
    // and dies with it.
    NoteWebviewMac* make(const std::string& agent = "Agent/1") {
        host.answerWith("WKWebViewHostApi.evaluateJavaScript", agent);
        NoteWebviewInputs inputs;
        inputs.url = QUrl(QString::fromStdString(Config::noteWebUrl() + "?note_id=n1"));
        inputs.onWebStarted = [this] { ++started; };
        inputs.onPageFinished = [this] { ++finished; };
        inputs.onPageError = [this](bool network) { pageErrors.push_back(network); };
        view = std::make_unique<NoteWebviewMac>(std::move(inputs), &window);
        view->setGeometry(window.rect());
        view->show();
        settle();
        return view.get();
    }
    // Settling after the reply lets the callback's effects reach the view before the caller looks
    // at it. Only the permission test uses the reply itself.
    std::optional<StandardValue> callback(const std::string& operation, ValueList args) {
        auto reply = testenv::waitFor(host.sendCallback(operation, std::move(args)));
        settle();
        return reply;
    }
    // Takes the first recorded create message, so it works only after make() and before the next
    // clearMessages(). With two views recorded it would still name the older one.
    StandardValue webView() const { return host.messagesOf("WKWebViewHostApi.create").at(0).arguments.at(0); }
    StandardValue delegate() const {
        return host.messagesOf("WKNavigationDelegateHostApi.create").at(0).arguments.at(0);
    }
    // `event` completes the channel name: "didFinishNavigation" is sent as
    // "WKNavigationDelegateFlutterApi.didFinishNavigation".
    void navigation(const char* event) {
        callback(std::string("WKNavigationDelegateFlutterApi.") + event,
                 {delegate(), webView(), "https://n/"});
    }
    // The page posts `text` on its channel.
    void post(const std::string& text) {
        // The set-up message is looked up once and kept, so later posts work after clearMessages()
        // and even after the view is gone.
        if (!channelHandler)
            channelHandler = host.messagesOf("WKUserContentControllerHostApi.addScriptMessageHandler").at(0);
        const auto& handler = *channelHandler;
        // The callback wants the two identifiers in the reverse of the recorded order: argument 1,
        // the handler, comes first and argument 0, the content controller, second.
        callback("WKScriptMessageHandlerFlutterApi.didReceiveScriptMessage",
                 {handler.arguments.at(1), handler.arguments.at(0),
                  CustomValue{"WKScriptMessageData", {"macWebView", text}}});
    }

    webview_sim::WebKitHostSim host;
    std::optional<webview_sim::WebKitHostSim::Message> channelHandler;
    // TearDown resets this instead of leaving it to the destructor: the fields below are destroyed
    // before it, and its callbacks write to them.
    std::unique_ptr<NoteWebviewMac> view;
    int started = 0;
    int finished = 0;
    std::vector<bool> pageErrors;
};

TEST_F(NoteWebviewMacTest, TheLoadingViewStaysUntilTheFirstFinishedPage) {
    make();
    EXPECT_TRUE(qobject_cast<NoteLoadingView*>(view->shown()));
    // The start event reports that the web side started but leaves the loading view up; only the
    // finish event below swaps in the platform view.
    navigation("didStartProvisionalNavigation");
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(qobject_cast<NoteLoadingView*>(view->shown())) << "rendering is not finishing";
    navigation("didFinishNavigation");
    EXPECT_EQ(view->pageState(), NoteWebviewMac::PageState::success);
    EXPECT_EQ(view->shown(), view->platformView());
    EXPECT_EQ(finished, 1);
    ASSERT_EQ(host.messagesOf("WKWebViewHostApi.loadRequest").size(), 1u);
    EXPECT_EQ(host.messagesOf("WKWebViewHostApi.setBackgroundTransparent").size(), 1u);
}

TEST_F(NoteWebviewMacTest, TheUserAgentNamesSafariOnce) {
    struct Case {
        const char* agent;
        std::optional<std::string> set;
    };
    // An agent without "safari" in any letter case gets " Safari/" appended, so "Agent/1" becomes
    // "Agent/1 Safari/". With nullopt no setCustomUserAgent message may be sent at all.
    const Case cases[] = {
        {"Agent/1", "Agent/1 Safari/"},
        {"", " Safari/"},
        {"Mozilla/5.0 SAFARI/605", std::nullopt},
        {"Mozilla/5.0 safari", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.agent);
        // The count below covers everything recorded, so the messages of the case before must go
        // first.
        host.clearMessages();
        make(c.agent);
        const auto sets = host.messagesOf("WKWebViewHostApi.setCustomUserAgent");
        ASSERT_EQ(sets.size(), c.set ? 1u : 0u);
        if (c.set) {
            EXPECT_EQ(sets[0].arguments.at(1), StandardValue(*c.set));
        }
        view.reset();
        settle();
    }
}

TEST_F(NoteWebviewMacTest, AResourceErrorShowsTheRetryViewAndSaysWhatFailed) {
    make();
    navigation("didFinishNavigation");
    callback("WKNavigationDelegateFlutterApi.webViewWebContentProcessDidTerminate", {delegate(), webView()});
    EXPECT_EQ(view->pageState(), NoteWebviewMac::PageState::error);
    auto* retry = qobject_cast<NoteRetryView*>(view->shown());
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->text(), "加载出错，请重试");
    EXPECT_EQ(pageErrors, std::vector<bool>{true}) << "every error counts as a network failure";
    const auto errors = stats("fact.exposure", "note_error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]["error_type"], "2");
    // This key differs from error_type only in the case of one letter, and the record carries
    // both.
    EXPECT_EQ(errors[0]["error_Type"], "WebResourceErrorType.webContentProcessTerminated");
    EXPECT_TRUE(errors[0].contains("error_desc"));
    EXPECT_EQ(errors[0]["error_url"], "-");

    // From here on only messages caused by the click are counted.
    host.clearMessages();
    click(retry->button());
    settle();
    EXPECT_EQ(host.messagesOf("WKWebViewHostApi.reload").size(), 1u);
    // No navigation event follows the click, so the retry itself puts the state back to success.
    EXPECT_EQ(view->pageState(), NoteWebviewMac::PageState::success);
    const auto clicks = stats("fact.click", "note_error");
    ASSERT_EQ(clicks.size(), 1u);
    // The click carries the number 1, where the exposure above carries the text "2".
    EXPECT_EQ(clicks[0]["error_type"], 1);
}

TEST_F(NoteWebviewMacTest, AfterDisposalNoAnswerReachesThePage) {
    make();
    // A request for an unknown method is still answered, with an error, so an answer can be
    // counted without preparing any data.
    const std::string request = R"({"type":"REQUEST","id":"r1","method":"nope","data":{}})";
    post("");  // finds the page's channel before the host forgets its set-up
    host.clearMessages();
    post(request);
    ASSERT_EQ(host.messagesOf("WKWebViewHostApi.evaluateJavaScript").size(), 1u) << "answered while shown";

    view.reset();
    settle();
    host.clearMessages();
    post(request);
    EXPECT_TRUE(host.messagesOf("WKWebViewHostApi.evaluateJavaScript").empty());
    // The bridge is shared by the whole process, so it must let go of the view's script channel
    // when the view is destroyed.
    EXPECT_FALSE(webBridgeWin().scriptView());
}

TEST_F(NoteWebviewMacTest, OnlyTheNotePagesOriginGetsTheCameraAndMicrophone) {
    make();
    const QUrl note(QString::fromStdString(Config::noteWebUrl()));
    // The scheme is always the note page's own; only host and port vary between the calls.
    const auto permissionFrom = [&](const QString& hostName, int port) {
        const auto uiDelegate = host.messagesOf("WKUIDelegateHostApi.create").at(0).arguments.at(0);
        return callback(
            "WKUIDelegateFlutterApi.requestMediaCapturePermission",
            {uiDelegate, webView(),
             CustomValue{"WKSecurityOriginData",
                         {hostName.toStdString(), std::int64_t{port}, note.scheme().toStdString()}},
             wire_test_values::kMainFrame, CustomValue{"WKMediaCaptureTypeData", {1}}});
    };
    // The reply carries an index: 1 is expected for the note page's origin, 0 for the others.
    const auto decision = [](int index) {
        return std::optional<StandardValue>(ValueList{CustomValue{"WKPermissionDecisionData", {index}}});
    };
    EXPECT_EQ(permissionFrom(note.host(), note.port()), decision(1));
    EXPECT_EQ(permissionFrom(note.host(), note.port() + 1), decision(0)) << "another port is another origin";
    EXPECT_EQ(permissionFrom("evil.example", note.port()), decision(0));
}

}  // namespace note_webview_mac_test
}  // namespace pelk
