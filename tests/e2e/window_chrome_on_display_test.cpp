#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include "tests/e2e/processes.h"
#include "tests/e2e/x_display.h"

// Picture-in-picture of a real window on an X server, driven with the pointer as the
// server delivers it: the title bar's button and what the shell hears of it. CTest runs these under xvfb-run;
// without a DISPLAY they skip.
namespace {

using e2e::Json;

// The title bar's picture-in-picture button, in window coordinates: the row ends 18 px
// from the right edge with close, maximise, minimise, pin and picture-in-picture, 32 px
// each, in the middle of the bar 2 px down.
constexpr int kPipButtonX = 1200 - 18 - 4 * 32 - 16;
constexpr int kBarY = 2 + 26;

bool isClick(const Json& entry, const std::string& kind, const std::string& name) {
    return entry.value("kind", "") == "request" && entry.value("event", "") == kind &&
           entry["data"].value("arg1", "") == name;
}

// Once the player has answered a request sent now, it has been through its event loop,
// so every window request before it has reached the X server.
bool roundTrip(QProcess& shell, e2e::ShellLog& log) {
    shell.write("no.such.request\n");
    return log.waitFor([](const Json& e) { return e.value("kind", "") == "reply"; });
}

bool click(int x, int y) {
    return e2e::inPlayerWindow({"mousemove", "--window", "%1", QString::number(x), QString::number(y),
                                "sleep", "0.2", "click", "1"});
}

TEST(WindowChromeOnX, TheTitleBarsButtonMakesTheSmallWindow) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X server (DISPLAY)";
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "needs xdotool";
    auto environment = e2e::childEnvironment(e2e::Display::x11);
    environment.insert("PELK_MPV_HEADLESS", "1");
    QProcess shell;
    e2e::startShell(shell, e2e::longClip(), {"--size", "1200x678"}, environment);
    e2e::ShellLog log(shell);
    ASSERT_TRUE(log.waitFor([](const Json& e) { return e.value("event", "") == "player.onStart"; }));

    ASSERT_TRUE(click(kPipButtonX, kBarY));
    ASSERT_TRUE(log.waitFor([](const Json& e) { return isClick(e, "fact.click", "picture"); }));
    ASSERT_TRUE(log.waitFor([](const Json& e) { return isClick(e, "fact.exposure", "picture_show"); }));
    ASSERT_TRUE(roundTrip(shell, log));
    const e2e::XWindowInfo small = e2e::playerWindow();
    ASSERT_EQ(small.geometry.size(), QSize(448, 252));

    // Enter does nothing in the small window.
    ASSERT_TRUE(e2e::inPlayerWindow({"key", "Return", "sleep", "0.5"}));
    ASSERT_TRUE(roundTrip(shell, log));
    EXPECT_EQ(e2e::playerWindow().geometry.size(), QSize(448, 252));
    e2e::stop(shell);
}

}  // namespace
