#include <gtest/gtest.h>
#include <unistd.h>

#include <QGuiApplication>
#include <memory>

#include "pelk_video_paly/biz/note/note_web_view_platform.h"
#include "pelk_video_paly/biz/note/widgets/note_panel.h"
#include "pelk_video_paly/biz/note/widgets/note_webview_mac.h"
#include "pelk_video_paly/biz/note/widgets/note_webview_wrapper.h"
#include "tests/pelk_video_paly/biz/note/note_views_env.h"
#include "tests/pelk_video_paly/support/screenshot.h"
#include "webview_platform/webview_platform.h"

namespace pelk {
namespace note_panel_on_qt_test {

// The note panel on Linux: the stand-in note page (served by the fake cloud) in the Qt
// WebEngine client behind the platform web-view interface.
class NotePanelOnQt : public testenv::NoteViewsEnv {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "needs the X server of Xvfb (QT_QPA_PLATFORM=xcb under xvfb-run -a)";
        // The engine's sandbox refuses to start as root; the product keeps it on.
        if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        toolkit::setPlatformForTesting(toolkit::Platform::linux);
        registerNoteWebViewPlatform();
        window.resize(354, 640);
    }
    void TearDown() override {
        panel.reset();
        settle();
        webview_platform::WebViewPlatform::setInstance(nullptr);
        NoteViewsEnv::TearDown();
    }
    NoteWebviewMac* view() const {
        auto* wrapper = qobject_cast<NoteWebviewWrapper*>(panel->content());
        return wrapper ? qobject_cast<NoteWebviewMac*>(wrapper->view()) : nullptr;
    }

    std::unique_ptr<NotePanel> panel;
};

TEST_F(NotePanelOnQt, ThePanelShowsTheNotePageOnceItFinished) {
    content();
    settle();
    panel = std::make_unique<NotePanel>(&window);
    panel->setGeometry(window.rect());
    panel->show();
    ASSERT_TRUE(view());
    testenv::detail::settleOnRealEvents(
        [&] { return !stats("fact.others", "note_test_idle").empty() && view()->platformView(); }, 30000);
    ASSERT_FALSE(stats("fact.others", "note_test_idle").empty()) << "the page never reported";
    testenv::detail::settleOnRealEvents(
        [&] { return view()->pageState() == NoteWebviewMac::PageState::success; }, 10000);
    EXPECT_EQ(view()->pageState(), NoteWebviewMac::PageState::success);
    EXPECT_EQ(view()->shown(), view()->platformView());
    // The engine paints its first frame a little after the load: the page's text.
    const auto painted = [&] {
        const QImage image = window.grab().toImage();
        for (int y = 60; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                if (qGray(image.pixel(x, y)) < 100) return true;
        return false;
    };
    testenv::detail::settleOnRealEvents(painted, 10000);
    EXPECT_TRUE(painted()) << "the page's text on screen";
    testenv::screenshot(&window, "note_panel_page");
}

}  // namespace note_panel_on_qt_test
}  // namespace pelk
