/*
 * Checks how the WebKit platform registers itself and builds controllers, delegates, cookie
 * managers and widgets, using a simulated host that records the messages they send. The fixture
 * registers the platform before each test, and messages are compared only after the fake clock has
 * been flushed. Tests that care about later traffic clear the recording once the controller
 * exists. The last test leaves the host aside and compares widget parameters by equality and hash.
 */
#include "webview_webkit/webkit_webview_platform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "plugins/webview_sim/webkit_host_sim.h"
#include "tests/support/test_env.h"
#include "toolkit/channels/standard_message_codec.h"
#include "toolkit/time/fake_clock.h"
#include "webview_webkit/webkit_webview_controller.h"
#include "webview_webkit/webkit_webview_cookie_manager.h"
#include "webview_webkit/webkit_webview_widget.h"

using namespace webview_webkit;

namespace {

class WebKitPlatform : public ::testing::Test {
protected:
    void SetUp() override {
        WebKitWebViewPlatform::registerWith();
        platform = WebViewPlatform::instance();
    }
    // Runs before the fixture's members are destroyed, so work still queued by the test meets a
    // living host.
    void TearDown() override { testenv::clock().flush(); }
    std::shared_ptr<WebKitWebViewController> createController() {
        auto controller = std::dynamic_pointer_cast<WebKitWebViewController>(
            platform->createPlatformWebViewController({.allowsInlineMediaPlayback = true}));
        // Flushing here means the creation messages have reached the host when the controller is
        // returned.
        testenv::clock().flush();
        return controller;
    }

    webview_sim::WebKitHostSim host;
    WebViewPlatform* platform = nullptr;
};

TEST_F(WebKitPlatform, RegisterWithMakesTheWebKitClientTheSystemsPlatform) {
    // Undoes the registration from SetUp, so the non-null platform below can only come from the
    // second registerWith call.
    WebViewPlatform::setInstance(nullptr);
    EXPECT_EQ(WebViewPlatform::instance(), nullptr);
    WebKitWebViewPlatform::registerWith();
    platform = WebViewPlatform::instance();
    ASSERT_NE(platform, nullptr);
    EXPECT_NE(dynamic_cast<WebKitWebViewPlatform*>(platform), nullptr);
}

TEST_F(WebKitPlatform, CreatedControllerAndNavigationDelegateAreBuiltOnTheHost) {
    auto controller = createController();
    auto delegate = platform->createPlatformNavigationDelegate();
    testenv::clock().flush();
    // The whole list is compared, so an extra, missing or reordered message fails. The navigation
    // delegate comes last because createController flushed before the delegate was asked for.
    EXPECT_EQ(host.operations(),
              (std::vector<std::string>{
                  "WKWebViewConfigurationHostApi.create",
                  "WKWebViewConfigurationHostApi.setMediaTypesRequiringUserActionForPlayback",
                  "WKWebViewConfigurationHostApi.setAllowsInlineMediaPlayback", "WKWebViewHostApi.create",
                  "NSObjectHostApi.addObserver", "NSObjectHostApi.addObserver", "WKUIDelegateHostApi.create",
                  "WKWebViewHostApi.setUIDelegate", "WKNavigationDelegateHostApi.create"}));
    ASSERT_NE(delegate, nullptr);
}

TEST_F(WebKitPlatform, CookieManagerTellsTheHostNothing) {
    auto cookieManager = platform->createPlatformCookieManager();
    // Gives a queued message the chance to arrive, otherwise an empty recording would prove
    // nothing.
    testenv::clock().flush();
    EXPECT_NE(cookieManager, nullptr);
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(WebKitPlatform, WidgetHandsTheHostTheWebViewIdentifierInTheStandardFormat) {
    auto controller = createController();
    // The identifier is the first argument of the create message and has to be copied before
    // clearMessages empties the recording.
    const auto hostWebViewId = host.messagesOf("WKWebViewHostApi.create").at(0).arguments.at(0);
    host.clearMessages();

    auto box = platform->createPlatformWebViewWidget(controller);
    testenv::clock().flush();
    auto* widget = dynamic_cast<WebKitWebViewWidget*>(box.get());
    ASSERT_NE(widget, nullptr);

    EXPECT_EQ(widget->params().controller, controller);
    EXPECT_EQ(widget->params().layoutDirection, Qt::LeftToRight);
    EXPECT_EQ(widget->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(widget->params().instanceManager, &NSObject::globalInstanceManager());
    EXPECT_EQ(WebKitWebViewWidget::kViewType, "plugins.flutter.io/webview");
    const auto bytes = widget->creationParams();
    // Decoding the bytes must give back the very identifier the host received at creation.
    EXPECT_EQ(toolkit::StandardMessageCodec().decodeMessage(bytes), hostWebViewId);
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(WebKitPlatform, WidgetParamsAreEqualWhenTheyShareControllerAndInstanceManager) {
    auto first = createController();
    auto second = createController();
    // Declared before the cases because one of them keeps a pointer to it; its address is what
    // differs from the global manager.
    InstanceManager otherManager([](std::int64_t) {});
    const WebKitWebViewWidgetCreationParams base(first);

    struct Case {
        const char* name;
        WebKitWebViewWidgetCreationParams other;
        bool equal;
    };
    const std::vector<Case> cases{
        {"same controller and manager", WebKitWebViewWidgetCreationParams(first), true},
        {"other controller", WebKitWebViewWidgetCreationParams(second), false},
        {"other instance manager", WebKitWebViewWidgetCreationParams(first, Qt::LeftToRight, &otherManager),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base == c.other, c.equal);
        if (c.equal) {
            // Hashes are compared for equal parameters only, since unequal ones may legally
            // collide.
            EXPECT_EQ(std::hash<WebKitWebViewWidgetCreationParams>{}(base),
                      std::hash<WebKitWebViewWidgetCreationParams>{}(c.other));
        }
    }
    std::unordered_set<WebKitWebViewWidgetCreationParams> keys{base, WebKitWebViewWidgetCreationParams(first),
                                                               WebKitWebViewWidgetCreationParams(second)};
    // Three keys go in, but the two built from the first controller are equal and collapse into
    // one, which leaves 2.
    EXPECT_EQ(keys.size(), 2u);
}

}  // namespace
