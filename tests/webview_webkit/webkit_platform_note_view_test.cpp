/*
 * Runs the note view's sequence of calls through the platform interface, with the WebKit
 * implementation registered as the current platform. SetUp registers it, prepares the host's
 * answers and performs the calls; the tests then compare the messages the host recorded with the
 * results and events collected in calls. The tests hold no handle on the delegates, so they take
 * the delegates' identifiers from the recorded creation messages and use them to send callbacks
 * back. Those messages must therefore be read before they are cleared.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <stdexcept>
#include <vector>

#include "plugins/webview_sim/webkit_host_sim.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "tests/webview_platform/note_view_calls.h"
#include "tests/webview_webkit/wire_test_values.h"
#include "toolkit/time/fake_clock.h"
#include "webview_webkit/webkit_webview_controller.h"
#include "webview_webkit/webkit_webview_platform.h"

using toolkit::CustomValue;
using toolkit::StandardValue;
using toolkit::ValueList;
using namespace webview_webkit;

namespace {

// The note view's calls through the platform interface, answered by the simulated
// WebKit host: the interface reaches the same host operations the WebKit client sends.
class WebKitPlatformNoteView : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come first, because the platform instance used below is the one registered here.
        // The two answers also have to be in place before setUp asks for the user agent.
        WebKitWebViewPlatform::registerWith();
        host.answerWith("WKWebViewHostApi.getCustomUserAgent", "");
        host.answerWith("WKWebViewHostApi.evaluateJavaScript", "Agent/1");
        testenv::waitFor(calls.setUp(*webview_platform::WebViewPlatform::instance(),
                                     "https://note.example/page", "https://note.example"));
        // The interface does not expose the web view, so the test casts to the WebKit controller,
        // which holds because that platform was just registered.
        webView =
            std::dynamic_pointer_cast<WebKitWebViewController>(calls.controller)->webView()->identifier();
    }
    void TearDown() override {
        // Drops the controller and everything else the calls hold, so that the flush can deliver
        // the resulting disposals while the host still exists.
        calls = {};
        testenv::clock().flush();
    }
    std::optional<StandardValue> callback(const std::string& operation, ValueList args) {
        auto reply = testenv::waitFor(host.sendCallback(operation, std::move(args)));
        testenv::clock().flush();
        return reply;
    }
    std::optional<StandardValue> permissionFrom(const std::string& host_, std::int64_t port) {
        // Depends on the creation message from SetUp: at(0) throws if the messages have been
        // cleared before this is called.
        const auto uiDelegate = host.messagesOf("WKUIDelegateHostApi.create").at(0).arguments.at(0);
        return callback("WKUIDelegateFlutterApi.requestMediaCapturePermission",
                        {uiDelegate, webView, CustomValue{"WKSecurityOriginData", {host_, port, "https"}},
                         wire_test_values::kMainFrame, CustomValue{"WKMediaCaptureTypeData", {1}}});
    }

    // Declared before calls, so it is destroyed after the mirrors that report to it.
    webview_sim::WebKitHostSim host;
    testenv::NoteViewCalls calls;
    std::int64_t webView = 0;
};

TEST_F(WebKitPlatformNoteView, SetUpReachesTheHostAndRefusesMisuse) {
    EXPECT_EQ(calls.duplicateChannelError, "A JavaScriptChannel with name `macWebView` already exists.");
    EXPECT_EQ(calls.schemelessLoadError, "LoadRequestParams#uri is required to have a scheme.");
    // The load without a scheme was refused before anything was sent, so the host has seen a
    // single load.
    const auto loads = host.messagesOf("WKWebViewHostApi.loadRequest");
    ASSERT_EQ(loads.size(), 1u);
    // Argument 0 is the web view and argument 1 the request, whose first field is the URL.
    EXPECT_EQ(loads[0].arguments.at(1).as<CustomValue>().fields.at(0),
              StandardValue("https://note.example/page"));
    EXPECT_EQ(calls.userAgent, "Agent/1");
    ASSERT_EQ(host.messagesOf("WKWebViewHostApi.setCustomUserAgent").size(), 1u);
    // The agent read from the page, Agent/1, is extended with a Safari suffix and set as the
    // custom agent.
    EXPECT_EQ(host.messagesOf("WKWebViewHostApi.setCustomUserAgent")[0].arguments.at(1),
              StandardValue("Agent/1 Safari/"));
    EXPECT_EQ(host.messagesOf("WKWebViewHostApi.setBackgroundTransparent").size(), 1u);
    EXPECT_EQ(host.messagesOf("WKUserContentControllerHostApi.addScriptMessageHandler").size(), 2u)
        << "the page channel and the console channel, not the refused second macWebView";
}

TEST_F(WebKitPlatformNoteView, PageEventsAndMessagesReachTheHostOfThePage) {
    // The add message lists the controller first and the handler second, while the callback wants
    // the handler first; hence the swapped indices below.
    const auto handler = host.messagesOf("WKUserContentControllerHostApi.addScriptMessageHandler").at(0);
    callback("WKScriptMessageHandlerFlutterApi.didReceiveScriptMessage",
             {handler.arguments.at(1), handler.arguments.at(0),
              CustomValue{"WKScriptMessageData", {"macWebView", R"({"id":"1"})"}}});
    EXPECT_EQ(calls.messages, std::vector<std::string>{R"({"id":"1"})"});

    const auto delegate = host.messagesOf("WKNavigationDelegateHostApi.create").at(0).arguments.at(0);
    callback("WKNavigationDelegateFlutterApi.didStartProvisionalNavigation",
             {delegate, webView, "https://n/"});
    callback("WKNavigationDelegateFlutterApi.didFinishNavigation", {delegate, webView, "https://n/"});
    callback("WKNavigationDelegateFlutterApi.webViewWebContentProcessDidTerminate", {delegate, webView});
    EXPECT_EQ(calls.started, std::vector<std::string>{"https://n/"});
    EXPECT_EQ(calls.finished, std::vector<std::string>{"https://n/"});
    // The ended content process arrives as a web resource error with code 2. The event carries no
    // URL, which is recorded as none.
    EXPECT_EQ(calls.errors, std::vector<std::string>{"2 none"});
}

TEST_F(WebKitPlatformNoteView, MediaRequestsCarryTheAskingOrigin) {
    // Index 1 is a granted request and 0 a denied one.
    const auto decision = [](int index) {
        return std::optional<StandardValue>(ValueList{CustomValue{"WKPermissionDecisionData", {index}}});
    };
    EXPECT_EQ(permissionFrom("note.example", 443), decision(1));
    EXPECT_EQ(permissionFrom("note.example", 8443), decision(0)) << "another port is another origin";
    EXPECT_EQ(permissionFrom("evil.example", 443), decision(0));
    // All three requests reached the page's callback, the denied ones too, so the choice is made
    // there from the origin it receives. The port shows up in the origin only when it is not the
    // default.
    ASSERT_EQ(calls.permissions.size(), 3u);
    EXPECT_EQ(calls.permissions[0].first, (std::set<std::string>{"camera", "microphone"}));
    EXPECT_EQ(calls.permissions[1].second, "https://note.example:8443");
}

// Copies of a request share its one answer: the first one counts.
TEST_F(WebKitPlatformNoteView, ARequestIsAnsweredOnceWhicheverCopyAnswers) {
    // Replaces the callback installed in SetUp, which would deny this origin.
    calls.controller->setOnPlatformPermissionRequest(
        [](webview_platform::PlatformWebViewPermissionRequest request) {
            // The copy is const and can still grant, so the answer lives in state shared between
            // copies. The later deny finds the request answered and changes nothing: the reply is
            // 1.
            const auto copy = request;
            copy.grant();
            request.deny();
        });
    EXPECT_EQ(permissionFrom("evil.example", 443),
              std::optional<StandardValue>(ValueList{CustomValue{"WKPermissionDecisionData", {1}}}));
}

TEST_F(WebKitPlatformNoteView, OnDemandCallsAndTheViewGoThroughTheInterface) {
    auto& platform = *webview_platform::WebViewPlatform::instance();
    // Removes the messages of SetUp, so the list below holds these four calls alone. Each is
    // awaited before the next starts, which fixes their order.
    host.clearMessages();
    testenv::waitFor(calls.controller->runJavaScript("onReceiveMacWebViewMessage('x')"));
    testenv::waitFor(calls.controller->sendMacMouseDownEvent());
    testenv::waitFor(calls.controller->reload());
    testenv::waitFor(calls.controller->setInspectable(false));
    EXPECT_EQ(host.operations(),
              (std::vector<std::string>{"WKWebViewHostApi.evaluateJavaScript",
                                        "WKWebViewHostApi.sendMacMouseDownEvent", "WKWebViewHostApi.reload",
                                        "WKWebViewHostApi.setInspectable"}));

    EXPECT_NE(platform.createPlatformWebViewWidget(calls.controller), nullptr);
    EXPECT_NE(platform.createPlatformCookieManager(), nullptr);
}

// A piece made by another platform is refused, not half used.
TEST_F(WebKitPlatformNoteView, ForeignPiecesAreRefused) {
    // Satisfies the interface type but is not the WebKit delegate, so the compiler accepts it and
    // the refusal has to come at run time.
    struct ForeignDelegate : webview_platform::PlatformNavigationDelegate {};
    auto& platform = *webview_platform::WebViewPlatform::instance();
    EXPECT_THROW(testenv::waitFor(
                     calls.controller->setPlatformNavigationDelegate(std::make_shared<ForeignDelegate>())),
                 std::invalid_argument);
    // A null controller is refused with the same exception as a foreign one.
    EXPECT_THROW(platform.createPlatformWebViewWidget(nullptr), std::invalid_argument);
}

}  // namespace
