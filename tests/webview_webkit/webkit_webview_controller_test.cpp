/*
 * Tests the WebKit controller and its navigation delegate between the page's callbacks and the
 * simulated host. Calls on the controller become host operations whose order and arguments are
 * checked; host callbacks for progress, permissions, challenges, dialogs and script messages are
 * sent in wire form and must reach the right callback with converted values. The fixture creates
 * the controller first, so its creation messages are already recorded when a test starts. Tests
 * look up delegates and handlers in those messages, so they do that before calling clearMessages.
 */
#include "webview_webkit/webkit_webview_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "plugins/webview_sim/webkit_host_sim.h"
#include "tests/support/probe.h"
#include "tests/support/test_env.h"
#include "tests/support/wait_for.h"
#include "tests/webview_webkit/wire_test_values.h"
#include "toolkit/time/fake_clock.h"

using toolkit::CustomValue;
using toolkit::StandardValue;
using toolkit::ValueList;
using toolkit::ValueMap;
using namespace webview_webkit;

namespace {

const CustomValue kControllerOrigin{"WKSecurityOriginData", {"a", 443, "https"}};

class WebKitController : public ::testing::Test {
protected:
    void SetUp() override {
        // Audio and video need a user action before playback, and inline playback is allowed; the
        // set-up test finds both settings in the second and third message.
        controller = WebKitWebViewController::create(WebKitWebViewControllerCreationParams(
            {WKAudiovisualMediaTypeEnum::audio, WKAudiovisualMediaTypeEnum::video}, true));
        // Lets the work left pending by the creation run, so that each test starts with the UI
        // delegate's creation message on record.
        testenv::clock().flush();
    }
    void TearDown() override {
        // The controller has to go before the flush, so that its mirrors report their disposal to
        // a host that still exists.
        controller.reset();
        testenv::clock().flush();
    }
    std::int64_t webViewId() const { return controller->webView()->identifier(); }
    std::optional<StandardValue> callback(const std::string& operation, ValueList args) {
        auto reply = testenv::waitFor(host.sendCallback(operation, std::move(args)));
        testenv::clock().flush();
        return reply;
    }
    // The web view is both the observer and the observed object, which is why its identifier is
    // sent twice. With isIdentifier set, the value names a host object, as with URL 700 below;
    // otherwise it is the new value itself.
    void observe(const std::string& keyPath, StandardValue value, bool isIdentifier = false) {
        callback(
            "NSObjectFlutterApi.observeValue",
            {webViewId(), keyPath, webViewId(), ValueList{CustomValue{"NSKeyValueChangeKeyEnumData", {2}}},
             ValueList{CustomValue{"ObjectOrIdentifier", {std::move(value), isIdentifier}}}});
    }
    // Needs the creation message of the UI delegate to be still recorded; at(0) throws once the
    // messages are cleared.
    std::optional<StandardValue> permission(int captureType) {
        const auto uiDelegateId = host.messagesOf("WKUIDelegateHostApi.create").at(0).arguments.at(0);
        return callback("WKUIDelegateFlutterApi.requestMediaCapturePermission",
                        {uiDelegateId, webViewId(), kControllerOrigin, wire_test_values::kMainFrame,
                         CustomValue{"WKMediaCaptureTypeData", {captureType}}});
    }
    // The tests below fix the meaning of the index: 0 is denied, 1 granted and 2 leaves the choice
    // to the system's prompt.
    static std::optional<StandardValue> decision(int index) {
        return ValueList{CustomValue{"WKPermissionDecisionData", {index}}};
    }

    webview_sim::WebKitHostSim host;
    std::shared_ptr<WebKitWebViewController> controller;
};

TEST_F(WebKitController, NoteViewSetUpSendsTheEightStepsInOrder) {
    // The calls are started one after another and awaited only afterwards, as a caller that does
    // not wait in between would do. The expected list therefore also shows that overlapping calls
    // keep their order.
    auto javaScript = controller->setJavaScriptMode(JavaScriptMode::unrestricted);
    auto navigation = WebKitNavigationDelegate::create();
    auto setDelegate = controller->setPlatformNavigationDelegate(navigation);
    auto channel = controller->addJavaScriptChannel("macWebView", [](std::string) {});
    auto console = controller->setOnConsoleMessage([](JavaScriptLogLevel, std::string) {});
    auto load = controller->loadRequest({"https://note.example/page", {}});
    // The answers only have to be in place before getUserAgent starts, since no earlier step asks
    // for them.
    host.answerWith("WKWebViewHostApi.getCustomUserAgent", "");
    host.answerWith("WKWebViewHostApi.evaluateJavaScript", "Agent/1");
    // Watches the task without waiting for it, so the next call can start while the user agent is
    // still being fetched.
    auto agent = probe::observe(controller->getUserAgent());
    // Started while getUserAgent waits for its first answer, so its message lands between the two
    // user agent messages at the end of the list.
    auto transparent = controller->setBackgroundTransparent();
    testenv::waitFor(std::move(javaScript));
    testenv::waitFor(std::move(setDelegate));
    testenv::waitFor(std::move(channel));
    testenv::waitFor(std::move(console));
    testenv::waitFor(std::move(load));
    testenv::waitFor(std::move(transparent));
    testenv::clock().flush();
    ASSERT_TRUE(agent->succeeded());
    EXPECT_EQ(*agent->value, "Agent/1");

    // Steps 3, 5 and 6 all go through the web view's configuration, yet createFromWebView appears
    // once, because the mirror is kept after its first use. The user content controller is
    // likewise created in step 5 and reused in step 6.
    EXPECT_EQ(host.operations(),
              (std::vector<std::string>{
                  // 1
                  "WKWebViewConfigurationHostApi.create",
                  "WKWebViewConfigurationHostApi.setMediaTypesRequiringUserActionForPlayback",
                  "WKWebViewConfigurationHostApi.setAllowsInlineMediaPlayback",
                  // 2
                  "WKWebViewHostApi.create", "NSObjectHostApi.addObserver", "NSObjectHostApi.addObserver",
                  "WKUIDelegateHostApi.create", "WKWebViewHostApi.setUIDelegate",
                  // 3
                  "WKWebViewConfigurationHostApi.createFromWebView",
                  "WKPreferencesHostApi.createFromWebViewConfiguration",
                  "WKPreferencesHostApi.setJavaScriptEnabled",
                  // 4
                  "WKNavigationDelegateHostApi.create", "WKWebViewHostApi.setNavigationDelegate",
                  // 5
                  "WKScriptMessageHandlerHostApi.create",
                  "WKUserContentControllerHostApi.createFromWebViewConfiguration",
                  "WKUserContentControllerHostApi.addUserScript",
                  "WKUserContentControllerHostApi.addScriptMessageHandler",
                  // 6
                  "WKScriptMessageHandlerHostApi.create", "WKUserContentControllerHostApi.addUserScript",
                  "WKUserContentControllerHostApi.addScriptMessageHandler",
                  "WKUserContentControllerHostApi.addUserScript",
                  // 7
                  "WKWebViewHostApi.loadRequest",
                  // 8
                  "WKWebViewHostApi.getCustomUserAgent", "WKWebViewHostApi.setBackgroundTransparent",
                  "WKWebViewHostApi.evaluateJavaScript"}));
    // The indices below are positions in the list above, counted from 0: m[4] is the first
    // addObserver, m[15] the page channel's script and m[21] the load. A change in the order of
    // operations means renumbering them.
    const auto& m = host.messages();
    // Index 1 stands for audio and 2 for video, the two types the fixture passes in.
    const auto mediaTypes = ValueList{CustomValue{"WKAudiovisualMediaTypeEnumData", {1}},
                                      CustomValue{"WKAudiovisualMediaTypeEnumData", {2}}};
    EXPECT_EQ(m[1].arguments.at(1), StandardValue(mediaTypes));
    EXPECT_EQ(m[2].arguments.at(1), StandardValue(true));
    // Observer and observed object are the same web view; the key path follows them as the third
    // argument.
    EXPECT_EQ(m[4].arguments, (ValueList{webViewId(), webViewId(), "estimatedProgress",
                                         ValueList{CustomValue{"NSKeyValueObservingOptionsEnumData", {0}}}}));
    EXPECT_EQ(m[5].arguments.at(2), StandardValue("URL"));
    EXPECT_EQ(m[10].arguments.at(1), StandardValue(true));
    // The page's channel global: main frame only; the console channel's: every frame.
    EXPECT_EQ(m[15].arguments.at(1),
              StandardValue(CustomValue{
                  "WKUserScriptData",
                  {"window.macWebView = webkit.messageHandlers.macWebView;", ValueList{0}, true}}));
    EXPECT_EQ(m[16].arguments.at(2), StandardValue("macWebView"));
    EXPECT_EQ(
        m[18].arguments.at(1),
        StandardValue(CustomValue{
            "WKUserScriptData",
            {"window.fltConsoleMessage = webkit.messageHandlers.fltConsoleMessage;", ValueList{0}, false}}));
    // The third field is the main-frame-only flag. This second console script sets it, although
    // the channel's own global goes to every frame.
    const auto& consoleScript = m[20].arguments.at(1).as<CustomValue>().fields;
    EXPECT_EQ(consoleScript.at(2), StandardValue(true));
    // The caller gave just a URL; the method get and the empty map at the end are filled in on the
    // way.
    EXPECT_EQ(m[21].arguments.at(1),
              StandardValue(CustomValue{"NSUrlRequestData",
                                        {"https://note.example/page", "get", nullptr, ValueMap{}}}));
    // The script that reads the agent is the last message, sent once the host had answered the
    // request for a custom agent.
    EXPECT_EQ(m[24].arguments.at(1), StandardValue("navigator.userAgent;"));
}

TEST_F(WebKitController, ADuplicateChannelFailsAndSendsNothing) {
    // The first channel must be added completely before the messages are cleared, or its own
    // messages would spoil the check at the end.
    testenv::waitFor(controller->addJavaScriptChannel("macWebView", [](std::string) {}));
    host.clearMessages();
    try {
        testenv::waitFor(controller->addJavaScriptChannel("macWebView", [](std::string) {}));
        // Guards against a second add that succeeds quietly, in which case the handler below would
        // never run.
        FAIL() << "the second channel was added";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "A JavaScriptChannel with name `macWebView` already exists.");
    }
    // An address without a scheme is refused in the same way. Both checks happen before the host
    // is involved, so neither leaves a message or a half-added channel.
    EXPECT_THROW(testenv::waitFor(controller->loadRequest({"note.example/page", {}})), std::invalid_argument);
    testenv::clock().flush();
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(WebKitController, ProgressIsRoundedAndUrlChangesAreReported) {
    auto navigation = WebKitNavigationDelegate::create();
    std::vector<int> progress;
    std::vector<std::optional<std::string>> urls;
    navigation->setOnProgress([&](int p) { progress.push_back(p); });
    navigation->setOnUrlChange([&](std::optional<std::string> u) { urls.push_back(u); });
    // Progress and URL changes come from the controller's observers on the web view; this call
    // connects them to the delegate's callbacks.
    testenv::waitFor(controller->setPlatformNavigationDelegate(navigation));
    // The fraction becomes a percentage rounded to the nearest integer, halves upwards: 0.125
    // gives 12.5 and so 13, 0.994 gives 99, and 0.005 gives 0.5 and so 1. Truncating would report
    // 12 and 0 instead.
    for (double p : {0.125, 0.994, 1.0, 0.005}) observe("estimatedProgress", p);
    EXPECT_EQ(progress, (std::vector<int>{13, 99, 100, 1}));

    host.clearMessages();
    // A null URL is still a change and is reported as an empty optional.
    observe("URL", nullptr);
    EXPECT_EQ(urls, (std::vector<std::optional<std::string>>{std::nullopt}));
    EXPECT_TRUE(host.messages().empty()) << "no address asked of no URL";

    // The host announces the URL object first, because the observed value is only its identifier.
    // The delegate gets text, so the address is fetched with a second call to the host, whose
    // answer is set here.
    callback("NSUrlFlutterApi.create", {700});
    host.answerWith("NSUrlHostApi.getAbsoluteString", "https://note.example/next");
    observe("URL", 700, true);
    EXPECT_EQ(urls.back(), std::optional<std::string>("https://note.example/next"));
    // A key path other than the two observed ones is ignored: the count stays at the four progress
    // values sent above.
    observe("title", "ignored");
    EXPECT_EQ(progress.size(), 4u);
}

TEST_F(WebKitController, MediaCaptureIsHandedToThePermissionCallback) {
    EXPECT_EQ(permission(0), decision(2)) << "no callback: prompt";

    std::vector<std::set<std::string>> asked;
    std::set<std::string> origins;
    controller->setOnPlatformPermissionRequest([&](PlatformWebViewPermissionRequest request) {
        asked.push_back(request.types());
        origins.insert(request.origin());
        // Denies whatever includes the microphone, so the three known capture types lead to
        // different answers: camera alone is granted, both together and microphone alone are
        // denied.
        if (request.types().count("microphone"))
            request.deny();
        else
            request.grant();
    });
    EXPECT_EQ(permission(0), decision(1));
    EXPECT_EQ(permission(1), decision(0));
    EXPECT_EQ(permission(2), decision(0));
    EXPECT_EQ(permission(3), decision(2)) << "an unknown capture type prompts";
    // Three entries for four requests: the unknown type 3 was answered without asking the
    // callback, since it maps to no set of types.
    EXPECT_EQ(asked,
              (std::vector<std::set<std::string>>{{"camera"}, {"camera", "microphone"}, {"microphone"}}));
    EXPECT_EQ(origins, std::set<std::string>{"https://a"}) << "the asking frame's origin, from the host";

    // A request left unanswered gets the system's prompt.
    controller->setOnPlatformPermissionRequest([](PlatformWebViewPermissionRequest) {});
    EXPECT_EQ(permission(0), decision(2));
}

TEST_F(WebKitController, HttpBasicChallengesAreCancelledOthersHandledByDefault) {
    auto navigation = WebKitNavigationDelegate::create();
    std::vector<std::string> asked;
    navigation->setOnHttpAuthRequest(
        [&](HttpAuthRequest r) { asked.push_back(r.host.value_or("") + "/" + r.realm.value_or("")); });
    testenv::waitFor(controller->setPlatformNavigationDelegate(navigation));
    const auto delegateId = host.messagesOf("WKNavigationDelegateHostApi.create").at(0).arguments.at(0);
    // The two protection spaces differ only in their authentication method, so the different
    // replies below can come from nothing else. Each is announced before the challenge that refers
    // to it.
    callback("NSUrlProtectionSpaceFlutterApi.create",
             {800, "note.example", "r", "NSURLAuthenticationMethodHTTPBasic"});
    callback("NSUrlAuthenticationChallengeFlutterApi.create", {801, 800});
    callback("NSUrlProtectionSpaceFlutterApi.create",
             {802, "note.example", "r", "NSURLAuthenticationMethodServerTrust"});
    callback("NSUrlAuthenticationChallengeFlutterApi.create", {803, 802});
    const auto challenge = [&](int id) {
        return callback("WKNavigationDelegateFlutterApi.didReceiveAuthenticationChallenge",
                        {delegateId, webViewId(), id});
    };
    // A basic challenge is passed to the callback and then answered with disposition 2 and no
    // credential.
    EXPECT_EQ(challenge(801), std::optional<StandardValue>(
                                  ValueList{CustomValue{"AuthenticationChallengeResponse", {2, nullptr}}}));
    // Any credential question is left to the system's default handling, index 1, and the callback
    // is not called: asked holds the basic challenge alone.
    EXPECT_EQ(challenge(803), std::optional<StandardValue>(
                                  ValueList{CustomValue{"AuthenticationChallengeResponse", {1, nullptr}}}));
    EXPECT_EQ(asked, std::vector<std::string>{"note.example/r"});
}

TEST_F(WebKitController, NavigationEventsReachThePageHost) {
    auto navigation = WebKitNavigationDelegate::create();
    std::vector<std::string> seen;
    navigation->setOnPageStarted([&](std::string u) { seen.push_back("started '" + u + "'"); });
    // Type and URL are optional, so the text uses -1 and none for a missing one.
    navigation->setOnWebResourceError([&](webview_platform::WebResourceError e) {
        seen.push_back("error " + std::to_string(e.errorCode) + " " +
                       std::to_string(e.errorType ? static_cast<int>(*e.errorType) : -1) + " " +
                       e.url.value_or("none"));
    });
    testenv::waitFor(controller->setPlatformNavigationDelegate(navigation));
    const auto delegateId = host.messagesOf("WKNavigationDelegateHostApi.create").at(0).arguments.at(0);
    const std::string nav = "WKNavigationDelegateFlutterApi.";
    // The started callback takes a plain string, so a null URL reaches it as an empty one.
    callback(nav + "didStartProvisionalNavigation", {delegateId, webViewId(), nullptr});
    // The host sends no error with this event; the delegate makes one itself, with code 2 and an
    // error type.
    callback(nav + "webViewWebContentProcessDidTerminate", {delegateId, webViewId()});
    // The failing URL is taken from the user info under this key. Code -1009 has no matching error
    // type, hence the -1 in the expected text.
    callback(
        nav + "didFailProvisionalNavigation",
        {delegateId, webViewId(),
         CustomValue{"NSErrorData",
                     {-1009, "NSURLErrorDomain", ValueMap{{"NSErrorFailingURLStringKey", "https://x"}}}}});
    EXPECT_EQ(seen, (std::vector<std::string>{"started ''", "error 2 1 none", "error -1009 -1 https://x"}));
}

TEST_F(WebKitController, PageDialogsShowNothingAndOtherFramesLoadHere) {
    // Read before the messages are cleared further down, as the identifier is found only in the
    // creation message.
    const auto uiDelegateId = host.messagesOf("WKUIDelegateHostApi.create").at(0).arguments.at(0);
    const std::string ui = "WKUIDelegateFlutterApi.";
    // The controller answers the dialogs itself, so the page's script goes on at once: alert
    // returns, confirm gives false, and the prompt does not hand back its default text d.
    EXPECT_EQ(callback(ui + "runJavaScriptAlertPanel", {uiDelegateId, "hi", wire_test_values::kMainFrame}),
              std::optional<StandardValue>(ValueList{}));
    EXPECT_EQ(callback(ui + "runJavaScriptConfirmPanel", {uiDelegateId, "ok?", wire_test_values::kMainFrame}),
              std::optional<StandardValue>(ValueList{false}));
    EXPECT_EQ(callback(ui + "runJavaScriptTextInputPanel",
                       {uiDelegateId, "name?", "d", wire_test_values::kMainFrame}),
              std::optional<StandardValue>(ValueList{""}));
    host.clearMessages();
    const auto configId = controller->webView()->configuration()->identifier();
    const ValueList other{"https://other", nullptr, nullptr, ValueMap{}};
    // The flag in the frame decides: with false the request is loaded in the existing web view,
    // with true nothing is loaded. Of the two callbacks only this one produces a load.
    callback(ui + "onCreateWebView",
             {uiDelegateId, webViewId(), configId,
              CustomValue{"WKNavigationActionData", {other, ValueList{false, other}, 0}}});
    callback(ui + "onCreateWebView",
             {uiDelegateId, webViewId(), configId,
              CustomValue{"WKNavigationActionData", {other, ValueList{true, other}, 0}}});
    const auto loads = host.messagesOf("WKWebViewHostApi.loadRequest");
    ASSERT_EQ(loads.size(), 1u);
    // The request is passed on with its fields unchanged, nulls included.
    EXPECT_EQ(loads[0].arguments.at(1), StandardValue(CustomValue{"NSUrlRequestData", other}));
}

TEST_F(WebKitController, ChannelAndConsoleMessagesReachTheirCallbacks) {
    std::vector<std::string> seen;
    testenv::waitFor(
        controller->addJavaScriptChannel("macWebView", [&](std::string m) { seen.push_back("page " + m); }));
    testenv::waitFor(controller->setOnConsoleMessage([&](JavaScriptLogLevel level, std::string m) {
        seen.push_back(std::to_string(static_cast<int>(level)) + " " + m);
    }));
    // Messages are listed in the order the channels were added: index 0 is the page channel and 1
    // the console.
    const auto handlers = host.messagesOf("WKUserContentControllerHostApi.addScriptMessageHandler");
    ASSERT_EQ(handlers.size(), 2u);
    // The recorded arguments have the controller first and the handler second, the reverse of what
    // the callback takes. The message name n matches neither channel, so delivery depends on the
    // handler's identifier alone.
    const auto send = [&](std::size_t channel, StandardValue body) {
        return callback("WKScriptMessageHandlerFlutterApi.didReceiveScriptMessage",
                        {handlers[channel].arguments.at(1), handlers[channel].arguments.at(0),
                         CustomValue{"WKScriptMessageData", {"n", std::move(body)}}});
    };
    EXPECT_EQ(send(0, R"({"action":"focus"})"), std::optional<StandardValue>(ValueList{}));
    // The console handler parses the body as JSON and maps the level: warning is 1, and the
    // unknown level trace falls back to 4. The page channel passes its text on unparsed.
    send(1, R"({"level":"warning","message":"careful"})");
    send(1, R"({"level":"trace","message":"plain"})");
    const auto isError = [](const std::optional<StandardValue>& r) {
        return r && r->as<ValueList>().size() == 3;
    };
    // Each of the three bad bodies gives the host an error reply and reaches no callback, so seen
    // keeps just the three good messages. On the console channel the message must also be a
    // string; the number 5 is rejected.
    EXPECT_TRUE(isError(send(0, nullptr))) << "a message without a body";
    EXPECT_TRUE(isError(send(1, R"({"level":"error","message":5})")));
    EXPECT_TRUE(isError(send(1, "not json")));
    EXPECT_EQ(seen, (std::vector<std::string>{R"(page {"action":"focus"})", "1 careful", "4 plain"}));
}

TEST_F(WebKitController, ScriptFailuresAndTheIOSMouseDown) {
    // The two failures differ only in the error code. With 5 runJavaScript finishes normally, as
    // its caller wants no result; with 4 the exception is passed on.
    host.failWith("WKWebViewHostApi.evaluateJavaScript", "e", nullptr,
                  CustomValue{"NSErrorData", {5, "WKErrorDomain", nullptr}});
    testenv::waitFor(controller->runJavaScript("void 0"));
    host.failWith("WKWebViewHostApi.evaluateJavaScript", "e", nullptr,
                  CustomValue{"NSErrorData", {4, "WKErrorDomain", nullptr}});
    EXPECT_THROW(testenv::waitFor(controller->runJavaScript("throw 1")), NSErrorException);

    // Starts from the default proxy and replaces only the factory for the web view, so the
    // controller is built as usual but on the iOS kind.
    WebKitProxy iosProxy = defaultWebKitProxy();
    iosProxy.createWebView = [](const WKWebViewConfiguration& configuration, NSObject::ObserveValue observe) {
        return WKWebView::create(WKWebView::Kind::iOS, configuration, std::move(observe));
    };
    auto ios = WebKitWebViewController::create(WebKitWebViewControllerCreationParams({}, false, iosProxy));
    testenv::clock().flush();
    // The fixture's controller sent this operation too, so back() picks the later one. An empty
    // set of media types is sent as a list holding index 0, not as an empty list.
    EXPECT_EQ(host.messagesOf("WKWebViewConfigurationHostApi.setMediaTypesRequiringUserActionForPlayback")
                  .back()
                  .arguments.at(1),
              StandardValue(ValueList{CustomValue{"WKAudiovisualMediaTypeEnumData", {0}}}));
    host.clearMessages();
    // The mouse event exists for the macOS kind alone. On iOS it throws before anything is sent,
    // which is why the list below starts with setInspectable.
    EXPECT_THROW(testenv::waitFor(ios->sendMacMouseDownEvent()), std::logic_error);
    testenv::waitFor(ios->setInspectable(false));
    testenv::waitFor(controller->sendMacMouseDownEvent());
    EXPECT_EQ(host.operations(), (std::vector<std::string>{"WKWebViewHostApi.setInspectable",
                                                           "WKWebViewHostApi.sendMacMouseDownEvent"}));
    // The message belongs to the fixture's macOS web view, and a call without a position sends 0.0
    // for both coordinates.
    EXPECT_EQ(host.messages()[1].arguments, (ValueList{webViewId(), 0.0, 0.0}));
}

}  // namespace
