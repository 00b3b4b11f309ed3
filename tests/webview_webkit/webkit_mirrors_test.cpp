/*
 * Drives the WebKit mirror classes in both directions against a simulated host. Calls on a mirror
 * become recorded host operations whose names, order and arguments are compared; host callbacks
 * name their objects by identifier, are resolved through the global instance manager and end in a
 * reply compared as a wire value. Objects the host announces must arrive before a callback refers
 * to them. Delegates are tried with and without callbacks to separate built-in answers from those
 * the caller gives, and the last test covers how script failures become exceptions.
 */
#include "webview_webkit/webkit_mirrors.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "plugins/webview_sim/webkit_host_sim.h"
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

class WebKitMirrors : public ::testing::Test {
protected:
    // The mirrors a case dropped tell the host before it goes away.
    void TearDown() override { testenv::clock().flush(); }

    // The reply is taken first and the clock flushed after it, so mirrors released by the callback
    // have reported to the host before the test looks at its messages or sends the next callback.
    std::optional<StandardValue> callback(const std::string& operation, ValueList args) {
        auto reply = testenv::waitFor(host.sendCallback(operation, std::move(args)));
        testenv::clock().flush();
        return reply;
    }
    // Tells failure by the three-element list; successful replies here have one element or none.
    // No reply at all also counts as not an error, so the tests that expect a failure do not pass
    // on silence.
    static bool isErrorReply(const std::optional<StandardValue>& reply) {
        return reply && reply->is<ValueList>() && reply->as<ValueList>().size() == 3;
    }
    std::int64_t idOf(const NSObject& o) { return o.identifier(); }

    webview_sim::WebKitHostSim host;
};

TEST_F(WebKitMirrors, AWebViewsConfigurationIsANewMirrorBoundOnTheHost) {
    auto initial = WKWebViewConfiguration::create();
    auto webView = WKWebView::create(WKWebView::Kind::macOS, *initial);
    auto configuration = webView->configuration();
    // The configuration handed to create and the one read back from the web view are different
    // mirrors with their own identifiers, although both describe the same web view's settings.
    EXPECT_NE(idOf(*configuration), idOf(*initial));
    // The web view keeps the mirror it made, so asking again returns the same pointer and
    // createFromWebView appears just once in the list below. The user content controller behaves
    // the same way.
    EXPECT_EQ(webView->configuration(), configuration);
    auto controller = configuration->userContentController();
    EXPECT_EQ(configuration->userContentController(), controller);
    auto preferences = configuration->preferences();
    testenv::clock().flush();
    EXPECT_EQ(host.operations(),
              (std::vector<std::string>{"WKWebViewConfigurationHostApi.create", "WKWebViewHostApi.create",
                                        "WKWebViewConfigurationHostApi.createFromWebView",
                                        "WKUserContentControllerHostApi.createFromWebViewConfiguration",
                                        "WKPreferencesHostApi.createFromWebViewConfiguration"}));
    // In the create operations the new object's identifier comes first and the object it is made
    // from second, so the host can bind the one to the other.
    EXPECT_EQ(host.messages()[1].arguments, (ValueList{idOf(*webView), idOf(*initial)}));
    EXPECT_EQ(host.messages()[2].arguments, (ValueList{idOf(*configuration), idOf(*webView)}));
    EXPECT_EQ(host.messages()[3].arguments, (ValueList{idOf(*controller), idOf(*configuration)}));

    // A copy is built without telling the host.
    host.clearMessages();
    auto copy = webView->copy();
    // The cast to a reference throws if the copy lost its concrete type, and the kind has to
    // survive as well because it is set only at creation.
    EXPECT_EQ(dynamic_cast<WKWebView&>(*copy).kind(), WKWebView::Kind::macOS);
    testenv::clock().flush();
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(WebKitMirrors, HostAnnouncedObjectsAndChallengesNeedTheirProtectionSpace) {
    NSObject anchor;  // installs the Foundation callbacks
    // The fields after the identifier are host, realm and authentication method; the realm may be
    // null.
    EXPECT_EQ(callback("NSUrlProtectionSpaceFlutterApi.create",
                       {500, "host", nullptr, "NSURLAuthenticationMethodHTTPBasic"}),
              std::optional<StandardValue>(ValueList{}));
    EXPECT_EQ(callback("NSUrlAuthenticationChallengeFlutterApi.create", {501, 500}),
              std::optional<StandardValue>(ValueList{}));
    // The lookup returns the general Copyable type, so the cast also checks that 501 was
    // registered as a challenge.
    auto challenge = std::dynamic_pointer_cast<NSUrlAuthenticationChallenge>(
        NSObject::globalInstanceManager().getInstanceWithWeakReference(501));
    ASSERT_TRUE(challenge);
    EXPECT_EQ(challenge->protectionSpace()->host(), "host");
    // No object 999 was announced, so the challenge cannot be built and the host gets an error
    // reply instead of a challenge without a space.
    EXPECT_TRUE(isErrorReply(callback("NSUrlAuthenticationChallengeFlutterApi.create", {502, 999})));
    EXPECT_TRUE(isErrorReply(callback("NSUrlAuthenticationChallengeFlutterApi.create", {503, 501})))
        << "501 is a challenge, not a protection space";
    challenge.reset();
    testenv::clock().flush();
}

TEST_F(WebKitMirrors, NavigationDelegateAnswersWithOrWithoutItsCallbacks) {
    auto configuration = WKWebViewConfiguration::create();
    auto webView = WKWebView::create(WKWebView::Kind::macOS, *configuration);
    // With no callbacks set, each reply from this delegate shows the built-in answer; the full
    // delegate below gets the same policy request and challenge for comparison.
    auto bare = WKNavigationDelegate::create({});
    // Has to exist before the two announcements that follow, since they arrive through the
    // Foundation callbacks it installs.
    NSObject anchor;
    callback("NSUrlProtectionSpaceFlutterApi.create", {600, "h", nullptr, nullptr});
    callback("NSUrlAuthenticationChallengeFlutterApi.create", {601, 600});
    const CustomValue action{"WKNavigationActionData",
                             {wire_test_values::kRequest, ValueList{true, wire_test_values::kRequest}, 0}};

    const std::string nav = "WKNavigationDelegateFlutterApi.";
    // Without a callback the policy is index 0; the same request sent to the full delegate comes
    // back as 1, the index of cancel.
    EXPECT_EQ(callback(nav + "decidePolicyForNavigationAction", {idOf(*bare), idOf(*webView), action}),
              std::optional<StandardValue>(ValueList{CustomValue{"WKNavigationActionPolicyEnumData", {0}}}));
    // The response pairs a disposition index with a credential identifier. Without a callback that
    // is 3 and null, while the callback below leads to 0 and the credential's identifier.
    EXPECT_EQ(callback(nav + "didReceiveAuthenticationChallenge", {idOf(*bare), idOf(*webView), 601}),
              std::optional<StandardValue>(
                  ValueList{CustomValue{"AuthenticationChallengeResponse", {3, nullptr}}}));
    // An event that expects no answer still succeeds when nobody listens.
    EXPECT_EQ(callback(nav + "didFinishNavigation", {idOf(*bare), idOf(*webView), nullptr}),
              std::optional<StandardValue>(ValueList{}));
    // A web view argument naming another kind of object fails.
    EXPECT_TRUE(
        isErrorReply(callback(nav + "didFinishNavigation", {idOf(*bare), idOf(*configuration), nullptr})));

    std::vector<std::string> seen;
    // The reply carries a credential as its identifier, so the credential must be registered with
    // the manager before the callback can hand it over.
    auto credential =
        NSObject::globalInstanceManager().addDartCreatedInstance(std::make_unique<NSUrlCredential>());
    WKNavigationDelegate::Callbacks callbacks;
    // The action is taken by value, so the coroutine frame owns it for as long as the task runs.
    callbacks.decidePolicyForNavigationAction =
        [&](std::shared_ptr<WKWebView>, WKNavigationAction a) -> toolkit::Task<WKNavigationActionPolicyEnum> {
        seen.push_back("policy " + a.request.url);
        co_return WKNavigationActionPolicyEnum::cancel;
    };
    callbacks.didFailNavigation = [&](std::shared_ptr<WKWebView>, NSError e) {
        seen.push_back(e.toString());
    };
    // This callback returns nothing: the answer is whatever it passes to done, here during the
    // call itself.
    callbacks.didReceiveAuthenticationChallenge = [&](std::shared_ptr<WKWebView>,
                                                      std::shared_ptr<NSUrlAuthenticationChallenge> c,
                                                      WKNavigationDelegate::AuthenticationCompletion done) {
        seen.push_back("challenge " + c->protectionSpace()->host().value_or("?"));
        done(NSUrlSessionAuthChallengeDisposition::useCredential, credential);
    };
    auto full = WKNavigationDelegate::create(callbacks);
    EXPECT_EQ(callback(nav + "decidePolicyForNavigationAction", {idOf(*full), idOf(*webView), action}),
              std::optional<StandardValue>(ValueList{CustomValue{"WKNavigationActionPolicyEnumData", {1}}}));
    EXPECT_EQ(callback(nav + "didReceiveAuthenticationChallenge", {idOf(*full), idOf(*webView), 601}),
              std::optional<StandardValue>(
                  ValueList{CustomValue{"AuthenticationChallengeResponse", {0, idOf(*credential)}}}));
    // The error travels as code, domain and user info. Its text puts the localized description
    // first and then domain, code and the whole map, as the last entry of seen shows.
    const CustomValue error{"NSErrorData",
                            {-1009, "NSURLErrorDomain", ValueMap{{"NSLocalizedDescription", "offline"}}}};
    callback(nav + "didFailNavigation", {idOf(*full), idOf(*webView), error});
    // One entry for each of the three callbacks sent to the full delegate, in the order of
    // sending.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "policy https://a", "challenge h",
                        "offline (NSURLErrorDomain:-1009:{NSLocalizedDescription: offline})"}));
}

TEST_F(WebKitMirrors, UIDelegateAndScriptHandlerCallbacks) {
    auto configuration = WKWebViewConfiguration::create();
    auto webView = WKWebView::create(WKWebView::Kind::macOS, *configuration);
    auto bare = WKUIDelegate::create({});
    const std::string ui = "WKUIDelegateFlutterApi.";
    const CustomValue origin{"WKSecurityOriginData", {"a", 443, "https"}};
    const CustomValue camera{"WKMediaCaptureTypeData", {0}};
    // A permission request has a built-in answer, index 2, so a delegate without callbacks still
    // replies with a decision; the dialogs that follow have none.
    EXPECT_EQ(callback(ui + "requestMediaCapturePermission",
                       {idOf(*bare), idOf(*webView), origin, wire_test_values::kSubFrame, camera}),
              std::optional<StandardValue>(ValueList{CustomValue{"WKPermissionDecisionData", {2}}}));
    // Dialog callbacks are required.
    EXPECT_TRUE(isErrorReply(
        callback(ui + "runJavaScriptAlertPanel", {idOf(*bare), "hi", wire_test_values::kSubFrame})));
    EXPECT_TRUE(isErrorReply(
        callback(ui + "runJavaScriptConfirmPanel", {idOf(*bare), "ok?", wire_test_values::kSubFrame})));

    WKUIDelegate::Callbacks callbacks;
    callbacks.runJavaScriptConfirmPanel = [](std::string, WKFrameInfo) -> toolkit::Task<bool> {
        co_return true;
    };
    // Returns the default text it was given, so the x in the reply shows that the text made the
    // trip to the callback and back. A null default would arrive as an empty optional.
    callbacks.runJavaScriptTextInputPanel = [](std::string, std::optional<std::string> d,
                                               WKFrameInfo) -> toolkit::Task<std::string> {
        co_return d.value_or("");
    };
    auto full = WKUIDelegate::create(callbacks);
    EXPECT_EQ(callback(ui + "runJavaScriptConfirmPanel", {idOf(*full), "ok?", wire_test_values::kSubFrame}),
              std::optional<StandardValue>(ValueList{true}));
    EXPECT_EQ(callback(ui + "runJavaScriptTextInputPanel",
                       {idOf(*full), "name?", "x", wire_test_values::kSubFrame}),
              std::optional<StandardValue>(ValueList{"x"}));

    std::vector<StandardValue> bodies;
    // The handler records the body alone, which is enough to show that the string {} arrives as it
    // was sent and is not parsed into a map.
    auto handler =
        WKScriptMessageHandler::create([&](const std::shared_ptr<WKUserContentController>&,
                                           const WKScriptMessage& m) { bodies.push_back(m.body); });
    // The callback names the sending controller by identifier, so the test takes the real one from
    // the web view; the handler was never added to it, and the callback still finds both.
    auto controller = webView->configuration()->userContentController();
    EXPECT_EQ(callback("WKScriptMessageHandlerFlutterApi.didReceiveScriptMessage",
                       {idOf(*handler), idOf(*controller),
                        CustomValue{"WKScriptMessageData", {"macWebView", "{}"}}}),
              std::optional<StandardValue>(ValueList{}));
    EXPECT_EQ(bodies, std::vector<StandardValue>{"{}"});
}

TEST_F(WebKitMirrors, EvaluateJavaScriptTurnsFoundationErrorDetailsIntoAnNSError) {
    auto configuration = WKWebViewConfiguration::create();
    auto webView = WKWebView::create(WKWebView::Kind::macOS, *configuration);
    // Sets the host's answer before the call; the value 42 comes out of the task as the same wire
    // value, without conversion.
    host.answerWith("WKWebViewHostApi.evaluateJavaScript", 42);
    EXPECT_EQ(testenv::waitFor(webView->evaluateJavaScript("6*7")), StandardValue(42));
    // The arguments after the operation are the error's code, message and details. Details in the
    // form of an NSErrorData are what turn the failure into an NSErrorException.
    host.failWith("WKWebViewHostApi.evaluateJavaScript", "FWFEvaluateJavaScriptError", "failed",
                  CustomValue{"NSErrorData", {5, "WKErrorDomain", nullptr}});
    try {
        (void)testenv::waitFor(webView->evaluateJavaScript("undefined"));
        // Reached only if no exception came out of the wait, which would otherwise let the test
        // pass without checking anything.
        FAIL() << "the failure was lost";
    } catch (const NSErrorException& e) {
        EXPECT_EQ(e.code(), "FWFEvaluateJavaScriptError");
        EXPECT_EQ(e.message(), "failed");
        EXPECT_EQ(e.error().code, 5);
        // User info was null on the wire and is read as an empty map, so code using the error
        // needs no null check.
        EXPECT_TRUE(e.error().userInfo.empty());
    }
    // Details of another type, here a plain string, and a missing message still end in a
    // HostApiException that callers can catch.
    host.failWith("WKWebViewHostApi.evaluateJavaScript", "other", nullptr, "plain");
    EXPECT_THROW((void)testenv::waitFor(webView->evaluateJavaScript("x")), HostApiException);
}

}  // namespace
