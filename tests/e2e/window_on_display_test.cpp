#include <gtest/gtest.h>

#include <QProcess>

#include "tests/e2e/processes.h"
#include "tests/e2e/x_display.h"

// The player's window on a real X server, as the X server itself reports it. CTest runs
// these under xvfb-run; without a DISPLAY they skip.

namespace {

using e2e::Json;
using e2e::playerWindow;
using e2e::XWindowInfo;

std::string text(const QPoint& point) {
    return std::to_string(point.x()) + "," + std::to_string(point.y());
}

std::string text(const QSize& size) {
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}
using e2e::xwininfo;

// Once the player has answered a request sent after `event`, it has been through its
// event loop, so every window request before it has reached the X server.
bool waitForEventThenRoundTrip(QProcess& shell, e2e::ShellLog& log, const std::string& event) {
    if (!log.waitFor([&event](const Json& e) {
            return e.value("kind", "") == "broadcast" && e.value("event", "") == event;
        }))
        return false;
    shell.write("no.such.request\n");
    return log.waitFor([](const Json& e) { return e.value("kind", "") == "reply"; });
}

TEST(ShellAndPlayerOnX, TheWindowHasTheLaunchSizeCentredOrStaysHiddenForSimpleAudio) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X server (DISPLAY)";
    const XWindowInfo root = xwininfo({"-root"});
    ASSERT_TRUE(root.found) << "xwininfo cannot read the root window";
    // An audio window plays files of the cloud drive only: its cases open one of the
    // stand-in cloud's audio files.
    QProcess cloud;
    const QString base = e2e::startCloud(cloud, {QString("--media=") + FAKE_CLOUD_MEDIA});
    ASSERT_FALSE(base.isEmpty()) << "the stand-in cloud did not start";
    auto environment = e2e::childEnvironment(e2e::Display::x11);
    for (const char* key : {"PELK_DAILY_CLOUD_HOST", "PELK_DAILY_NOTE_HOST", "PELK_DAILY_WEB_HOST"})
        environment.insert(key, base);
    struct Case {
        const char* name;
        QString target;
        QStringList options;
        const char* showEvent;
        QSize size;
        bool viewable;
    };
    const QStringList cloudAudio = {"--audio", "--env", "daily"};
    const std::vector<Case> cases = {
        {"video",
         e2e::sampleClip(),
         {"--size", "960x540"},
         "ON_FLUTTER_WINDOW_VIDEO_SHOW",
         QSize(960, 540),
         true},
        {"audio, normal mode", "album_c", cloudAudio + QStringList{"--size", "420x680"},
         "ON_FLUTTER_WINDOW_AUDIO_SHOW", QSize(420, 680), true},
        {"audio, simple mode", "album_c",
         cloudAudio + QStringList{"--audio-mode", "simple", "--size", "400x300"},
         "ON_FLUTTER_WINDOW_AUDIO_SHOW", QSize(400, 300), false},
    };
    for (const auto& c : cases) {
        QProcess shell;
        e2e::startShell(shell, c.target, c.options, environment);
        e2e::ShellLog log(shell);
        const bool settled = waitForEventThenRoundTrip(shell, log, c.showEvent);
        const XWindowInfo window = playerWindow();
        e2e::stop(shell);
        ASSERT_TRUE(settled) << c.name << ": no show broadcast or no answer after it";
        ASSERT_TRUE(window.found) << c.name << ": no window of class pelk_player on the X server";
        EXPECT_EQ(window.viewable, c.viewable) << c.name;
        EXPECT_EQ(text(window.geometry.size()), text(c.size)) << c.name;
        if (c.viewable) {
            EXPECT_EQ(text(window.geometry.center()), text(root.geometry.center())) << c.name;
        }
    }
    e2e::stop(cloud);
}

}  // namespace
