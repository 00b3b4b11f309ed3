/*
 * Runs the note view's set-up against the Qt web engine and pages served by local HTTP servers,
 * then checks what the page, the delegate and the controller reported. The fixture registers the
 * Qt platform, and each test picks which server is the note's origin and which one the page comes
 * from, so the permission answer follows from the two addresses. Engine events arrive in real
 * time, so the tests wait on conditions before they compare. Without an X server the tests are
 * skipped.
 */
#include "webview_qt/qt_web_view_platform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QTcpServer>
#include <memory>
#include <stdexcept>

#include "fake_cloud/fake_cloud_server.h"
#include "tests/support/wait_for.h"
#include "tests/webview_platform/note_view_calls.h"
#include "webview_qt/qt_web_engine_client.h"

namespace {

using webview_platform::WebViewPlatform;

// Says hello on its channel, then asks for the microphone and tells how that went.
constexpr const char* kPage = R"HTML(<!DOCTYPE html><html><body><script>
window.macWebView.postMessage('hello ' + typeof window.macWebView);
navigator.mediaDevices.getUserMedia({ audio: true }).then(
  function (stream) { stream.getTracks().forEach(function (t) { t.stop(); }); macWebView.postMessage('media granted'); },
  function (error) { macWebView.postMessage('media ' + error.name); });
</script></body></html>)HTML";

// The failed listen is an EXPECT because the ASSERT macros return without a value and cannot be
// used in a function that returns the server.
std::unique_ptr<fake_cloud::FakeCloudServer> pageServer() {
    auto server = std::make_unique<fake_cloud::FakeCloudServer>();
    server->route("GET", "/page", [](const fake_cloud::HttpRequest&) {
        fake_cloud::HttpAnswer answer;
        answer.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
        answer.body = kPage;
        return answer;
    });
    EXPECT_TRUE(server->listen());
    return server;
}

// The note view's calls through the platform interface on the Linux client, over a
// real page in a real engine: the same calls the WebKit client answers on macOS.
class QtPlatformNoteView : public ::testing::Test {
protected:
    // The order matters: the skip comes before anything touches the engine, the environment is set
    // before a web view can start it, and the platform is registered before its instance is read.
    // The last check makes sure that the tests talk to the Qt platform and not to another one
    // registered earlier.
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs the X server of Xvfb (QT_QPA_PLATFORM=xcb under xvfb-run -a)";
        // The engine's sandbox refuses to start as root; the product keeps it on.
        if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        // Xvfb has no microphone: the engine's stand-in lets the request reach the question.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--use-fake-device-for-media-stream");
        ASSERT_TRUE(webview_qt::QtWebEngineClient::factory()) << "the web view client is not built";
        webview_qt::QtWebViewPlatform::registerWith();
        platform = WebViewPlatform::instance();
        ASSERT_NE(dynamic_cast<webview_qt::QtWebViewPlatform*>(platform), nullptr);
    }
    // Drops the view, the delegate and the records while the fixture is still whole.
    void TearDown() override { calls = {}; }

    // Sets the view up like the note view, media granted to `note` only, and loads the
    // page of `from`; waits for the page's two messages.
    void open(const fake_cloud::FakeCloudServer& note, const fake_cloud::FakeCloudServer& from) {
        testenv::waitForIo(calls.setUp(*platform, from.baseUrl() + "/page", note.baseUrl()));
        // The greeting is posted at once, the second message only after the permission request was
        // answered, so two messages mean that both the channel and the request have run their
        // course.
        testenv::detail::settleOnRealEvents([&] { return calls.messages.size() >= 2; }, 30000);
    }

    WebViewPlatform* platform = nullptr;
    testenv::NoteViewCalls calls;
};

// One server plays both parts, so the page's origin equals the granted one.
TEST_F(QtPlatformNoteView, ThePageTalksOnItsChannelAndTheNoteOriginGetsTheMicrophone) {
    const auto server = pageServer();
    open(*server, *server);
    EXPECT_EQ(calls.messages, (std::vector<std::string>{"hello object", "media granted"}));
    ASSERT_EQ(calls.permissions.size(), 1u);
    EXPECT_EQ(calls.permissions[0].first, std::set<std::string>{"microphone"});
    // The origin is the base URL alone, without the "/page" of the loaded address.
    EXPECT_EQ(calls.permissions[0].second, server->baseUrl());

    const std::string url = server->baseUrl() + "/page";
    EXPECT_EQ(calls.started, std::vector<std::string>{url});
    // The page's script can post its messages before the load is reported as finished, so the
    // finish needs a wait of its own.
    testenv::detail::settleOnRealEvents([&] { return !calls.finished.empty(); }, 10000);
    EXPECT_EQ(calls.finished, std::vector<std::string>{url});
    // One entry in each list also shows that the refused request without a scheme started no load.
    EXPECT_EQ(calls.urls, std::vector<std::string>{url});
    EXPECT_TRUE(calls.errors.empty());

    EXPECT_EQ(calls.duplicateChannelError, "A JavaScriptChannel with name `macWebView` already exists.");
    EXPECT_EQ(calls.schemelessLoadError, "LoadRequestParams#uri is required to have a scheme.");
    // `userAgent` was read before any suffix could be added, so finding "Safari" here means that
    // the set-up left the agent alone.
    EXPECT_NE(calls.userAgent.find("Safari"), std::string::npos) << "the engine's own user agent is kept";
    testenv::waitForIo(calls.controller->setUserAgent("Agent/2"));
    EXPECT_EQ(testenv::waitForIo(calls.controller->getUserAgent()), "Agent/2");

    testenv::waitForIo(calls.controller->runJavaScript("macWebView.postMessage('ran')"));
    // Two messages are there from the page itself; the script's message is the third.
    testenv::detail::settleOnRealEvents([&] { return calls.messages.size() == 3; }, 10000);
    EXPECT_EQ(calls.messages.back(), "ran");
}

// Two servers that listen at the same time have different base URLs, so the page of `other` asks
// from an origin that was not granted.
TEST_F(QtPlatformNoteView, AnotherOriginIsRefusedTheMicrophone) {
    const auto note = pageServer();
    const auto other = pageServer();
    open(*note, *other);
    // The denial reaches the page as a rejected promise, whose error name the page posts back.
    EXPECT_EQ(calls.messages, (std::vector<std::string>{"hello object", "media NotAllowedError"}));
    ASSERT_EQ(calls.permissions.size(), 1u);
    EXPECT_EQ(calls.permissions[0].second, other->baseUrl());
}

TEST_F(QtPlatformNoteView, AFailedLoadIsAResourceErrorOfItsUrl) {
    const auto server = pageServer();
    quint16 closed = 0;
    {
        // Listening without a port number lets the system pick a free one. The probe closes at the
        // end of the block, which leaves a port where a connection should be refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closed = probe.serverPort();
    }
    // The set-up is expected to complete even though nothing answers: the failure comes through
    // the delegate, not as an exception of the load.
    testenv::waitForIo(
        calls.setUp(*platform, "http://127.0.0.1:" + std::to_string(closed) + "/", server->baseUrl()));
    testenv::detail::settleOnRealEvents([&] { return !calls.errors.empty(); }, 20000);
    ASSERT_EQ(calls.errors.size(), 1u) << ::testing::PrintToString(calls.errors);
    // A search instead of a comparison, because the entry starts with the engine's error code,
    // which this test leaves open.
    EXPECT_NE(calls.errors[0].find("http://127.0.0.1:" + std::to_string(closed) + "/"), std::string::npos)
        << calls.errors[0];
    EXPECT_TRUE(calls.finished.empty());
}

// The page's widget is lent to each box that shows it and goes back when the box goes.
TEST_F(QtPlatformNoteView, BoxesShowTheControllersPageAndForeignPiecesAreRefused) {
    const auto server = pageServer();
    open(*server, *server);
    // `viewWidget` is not part of the platform interface, so the test needs the Qt type.
    auto controller = std::dynamic_pointer_cast<webview_qt::QtWebViewController>(calls.controller);
    ASSERT_TRUE(controller);
    auto first = platform->createPlatformWebViewWidget(calls.controller);
    EXPECT_EQ(controller->viewWidget()->parentWidget(), first.get());
    // Destroying a Qt parent deletes its children, so the box has to let go of the page's widget
    // before it dies; the checks below fail if it does not.
    first.reset();
    ASSERT_NE(controller->viewWidget(), nullptr) << "the page went with its box";
    EXPECT_EQ(controller->viewWidget()->parentWidget(), nullptr);
    auto second = platform->createPlatformWebViewWidget(calls.controller);
    EXPECT_EQ(controller->viewWidget()->parentWidget(), second.get());
    // These two calls only have to complete on this platform; no effect is checked.
    testenv::waitForIo(calls.controller->sendMacMouseDownEvent());
    testenv::waitForIo(calls.controller->setInspectable(false));
    EXPECT_NE(platform->createPlatformCookieManager(), nullptr);

    // A valid delegate by its interface, but not one that the Qt platform created.
    struct ForeignDelegate : webview_platform::PlatformNavigationDelegate {};
    EXPECT_THROW(testenv::waitForIo(
                     calls.controller->setPlatformNavigationDelegate(std::make_shared<ForeignDelegate>())),
                 std::invalid_argument);
    // This one throws from the call itself, while the refusals around it are seen by waiting for
    // the returned task.
    EXPECT_THROW(platform->createPlatformWebViewWidget(nullptr), std::invalid_argument);
    EXPECT_THROW(testenv::waitForIo(calls.controller->addJavaScriptChannel("not a name", [](std::string) {})),
                 std::invalid_argument);
}

}  // namespace
