/*
 * Drives a real QWidget through WindowManager and its widget-backed host, and checks both
 * directions of traffic. Calls on the manager must change the widget's size, flags, visibility and
 * state, and changes of the widget must come back as listener callbacks. The fixture joins widget,
 * manager and listener before each test body runs, so a test can act on either end and inspect the
 * other.
 */
#include "toolkit/window/widget_window_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/window/window_manager.h"

using ::testing::Contains;
using toolkit::WindowEvent;

namespace {

struct Seen : toolkit::WindowListener {
    std::vector<WindowEvent> events;
    void onWindowResize() override { events.push_back(WindowEvent::resize); }
    void onWindowMaximize() override { events.push_back(WindowEvent::maximize); }
    void onWindowUnmaximize() override { events.push_back(WindowEvent::unmaximize); }
    void onWindowEnterFullScreen() override { events.push_back(WindowEvent::enterFullScreen); }
    void onWindowLeaveFullScreen() override { events.push_back(WindowEvent::leaveFullScreen); }
    void onWindowClose() override { events.push_back(WindowEvent::close); }
};

// The widget is declared before the manager, so it is destroyed after the manager and the host
// that holds a pointer to it.
class WidgetWindowHostTest : public ::testing::Test {
protected:
    WidgetWindowHostTest() {
        manager.attach(std::make_unique<toolkit::WidgetWindowHost>(&window));
        manager.addListener(&seen);
    }
    // Hides the widget while the manager and the listener still exist, because members are
    // destroyed only after this body has run.
    ~WidgetWindowHostTest() override { window.hide(); }

    QWidget window;
    toolkit::WindowManager manager;
    Seen seen;
};

TEST_F(WidgetWindowHostTest, SizeCentreAndHideReachTheRealWindow) {
    manager.waitUntilReadyToShow({.size = QSize(640, 360), .center = true}, [] {});
    manager.show();
    QApplication::processEvents();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(640, 360));
    // The expected centre is taken from the usable area, not the full screen. For an area of
    // 1920x1040 at 0,0 the offset is 640,340, and QRect's integer centre is then 959,519.
    const QRect area = window.screen()->availableGeometry();
    EXPECT_EQ(window.geometry().center(), QRect(area.topLeft(), QSize(640, 360))
                                              .translated((area.width() - 640) / 2, (area.height() - 360) / 2)
                                              .center());

    manager.setMinimumSize(QSize(256, 120));
    // Both sides of 100x100 are below the minimum, so each is raised on its own, to 256 and to
    // 120.
    manager.setSize(QSize(100, 100));
    EXPECT_EQ(window.size(), QSize(256, 120));

    manager.hide();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(manager.isVisible());
}

TEST_F(WidgetWindowHostTest, WindowFlagChangesKeepAShownWindowShown) {
    manager.show();
    manager.setAlwaysOnTop(true);
    manager.setTitleBarStyle(toolkit::TitleBarStyle::hidden);
    manager.setSkipTaskbar(true);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(manager.isAlwaysOnTop());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window.windowFlags() & Qt::WindowType_Mask, Qt::Tool);

    manager.setSkipTaskbar(false);
    manager.setAlwaysOnTop(false);
    EXPECT_FALSE(manager.isAlwaysOnTop());
    // Qt::Tool contains the Qt::Window bit, so testFlag(Qt::Window) would also pass for a tool
    // window. Comparing the masked type tells the two apart.
    EXPECT_EQ(window.windowFlags() & Qt::WindowType_Mask, Qt::Window);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
}

// Off the screen and back, a window lost its picture and the place it was just moved to.
TEST_F(WidgetWindowHostTest, AFlagChangeLeavesAShownWindowOnTheScreenWhereItWas) {
    struct Hides : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            count += event->type() == QEvent::Hide ? 1 : 0;
            return false;
        }
    } hides;
    manager.show();
    QApplication::processEvents();
    // Installed after the first show has settled, so the count covers just the move and the flag
    // changes below.
    window.installEventFilter(&hides);
    manager.setBounds(QRect(30, 40, 448, 252));
    manager.setAlwaysOnTop(true);
    manager.setSkipTaskbar(true);
    EXPECT_EQ(hides.count, 0);
    // The native window keeps flags of its own. Reading them from windowHandle() proves that the
    // change went further than the widget's copy.
    EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window.windowHandle()->flags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(manager.bounds(), QRect(30, 40, 448, 252));
    window.removeEventFilter(&hides);
}

TEST_F(WidgetWindowHostTest, StateChangesOfTheWidgetBecomeWindowEvents) {
    manager.show();
    manager.setFullScreen(true);
    EXPECT_TRUE(manager.isFullScreen());
    manager.setFullScreen(false);
    manager.maximize();
    EXPECT_TRUE(manager.isMaximized());
    manager.restore();
    EXPECT_FALSE(manager.isMaximized());
    std::vector<WindowEvent> states;
    for (auto e : seen.events) {
        // Full screen and maximize may also resize the window, so resize events are dropped and
        // the order of the state events is compared alone.
        if (e != WindowEvent::resize) states.push_back(e);
    }
    EXPECT_EQ(states, (std::vector{WindowEvent::enterFullScreen, WindowEvent::leaveFullScreen,
                                   WindowEvent::maximize, WindowEvent::unmaximize}));
}

TEST_F(WidgetWindowHostTest, TheCloseButtonOnlyRaisesTheEventWhilePreventCloseIsOn) {
    manager.show();
    manager.setPreventClose(true);
    // QWidget::close() returns false when the close event is ignored, which is how a prevented
    // close looks to Qt.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_THAT(seen.events, Contains(WindowEvent::close));

    manager.setPreventClose(false);
    manager.close();
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
