#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include "tests/e2e/processes.h"
#include "tests/e2e/x_display.h"

// The side panel of a cloud video in a real window on an X server, folded and opened
// with the collapse handle as the server delivers the pointer. CTest runs these under
// xvfb-run; without a DISPLAY they skip.
namespace {

using e2e::Json;

constexpr int kPanelWidth = 354;
constexpr int kHandleWidth = 20;

bool isLogged(const Json& entry, const std::string& kind, const std::string& name) {
    return entry.value("kind", "") == "request" && entry.value("event", "") == kind &&
           entry["data"].value("arg1", "") == name;
}

// Whether the handle's white arrow is drawn in the 20 px column that ends at `right`
// (window coordinates), around the middle of the window's height.
bool arrowAt(const QRect& window, int right) {
    const QImage column = e2e::grabScreen(QRect(window.left() + right - kHandleWidth,
                                                window.top() + window.height() / 2 - 10, kHandleWidth, 20));
    int white = 0;
    for (int y = 0; y < column.height(); ++y)
        for (int x = 0; x < column.width(); ++x) white += qGray(column.pixel(x, y)) > 220;
    return white > 10;
}

bool clickFromPicture(int x, int y) {
    // Over the picture first: a pointer move shows the controls, and the handle with them.
    return e2e::inPlayerWindow({"mousemove", "--window", "%1", "300", QString::number(y), "sleep", "0.3",
                                "mousemove", "--window", "%1", QString::number(x), QString::number(y),
                                "sleep", "0.3", "click", "1"});
}

// The screen grab shows the pointer: it rests over the picture, away from the edges.
bool parkPointer(int y) {
    return e2e::inPlayerWindow({"mousemove", "--window", "%1", "300", QString::number(y), "sleep", "0.3"});
}

bool playerCaughtUp(QProcess& shell, e2e::ShellLog& log) {
    shell.write("no.such.request\n");
    return log.waitFor([](const Json& e) { return e.value("kind", "") == "reply"; });
}

TEST(SidePanelOnX, TheHandleFoldsTheCloudVideosPanelAndOpensItAgain) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X server (DISPLAY)";
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "needs xdotool";
    e2e::CloudOnX cloud;
    ASSERT_FALSE(cloud.base().isEmpty()) << "the stand-in cloud did not start";
    QProcess shell;
    e2e::startShell(shell, "drive_long", {"--env", "daily"}, cloud.environment());
    e2e::ShellLog log(shell);
    ASSERT_TRUE(log.waitFor([](const Json& e) { return e2e::isRequest(e, "player.onStart"); }));
    ASSERT_TRUE(playerCaughtUp(shell, log));

    // Opened in the panel style: the handle stands at the video's edge, left of the panel.
    const QRect window = e2e::playerWindow().geometry;
    const int panelEdge = window.width() - kPanelWidth - 1;
    const int middle = window.height() / 2;
    ASSERT_TRUE(clickFromPicture(panelEdge - kHandleWidth / 2, middle));
    ASSERT_TRUE(log.waitFor([](const Json& e) { return isLogged(e, "fact.click", "panel_close"); }));
    const Json folded = log.entries().back();
    EXPECT_EQ(folded["data"]["data"], (Json{{"c", "function"}, {"d", "panel_tabbar"}, {"status", "series"}}));
    ASSERT_TRUE(parkPointer(middle));
    ASSERT_TRUE(playerCaughtUp(shell, log));
    // Folded: the video reaches the window's edge, and the handle with it.
    ASSERT_EQ(e2e::playerWindow().geometry, window) << "folding keeps the window's size";
    EXPECT_TRUE(arrowAt(window, window.width() - 1)) << "the handle at the window's edge";

    ASSERT_TRUE(clickFromPicture(window.width() - 1 - kHandleWidth / 2, middle));
    ASSERT_TRUE(log.waitFor([](const Json& e) { return isLogged(e, "fact.click", "panel_close"); }));
    ASSERT_TRUE(parkPointer(middle));
    ASSERT_TRUE(playerCaughtUp(shell, log));
    // Open again (the window may have grown for the panel): the handle beside the panel.
    const QRect reopened = e2e::playerWindow().geometry;
    EXPECT_TRUE(arrowAt(reopened, reopened.width() - kPanelWidth - 1)) << "the handle beside the panel";
    EXPECT_FALSE(arrowAt(reopened, reopened.width() - 1)) << "the panel at the window's edge";
    e2e::stop(shell);
}

}  // namespace
