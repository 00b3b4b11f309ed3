#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "tests/e2e/processes.h"
#include "tests/e2e/x_display.h"

// The window chrome of a real window on an X server, driven with the pointer and keys as
// the server delivers them: the title bar's buttons, the small window they make, the
// dialogs they open, and what the shell hears of them. CTest runs these under xvfb-run;
// without a DISPLAY they skip.
namespace {

using e2e::isRequest;
using e2e::Json;

// The title bar's buttons, in window coordinates: the row ends 8 px from the right edge
// and 10 px after its last button with, 32 px each, [share, delete, download, a 21 px
// separator,] picture-in-picture, pin, minimise, maximise and close, in the middle of the
// bar 2 px down.
constexpr int kBarY = 2 + 26;
constexpr int kRowRight = 8 + 10;
int buttonX(int windowWidth, int fromTheRight) {
    return windowWidth - kRowRight - 32 * fromTheRight - 16;
}
constexpr int kPipFromTheRight = 4;
constexpr int kSeparatorWidth = 21;
int fileButtonX(int windowWidth, int fromTheRight) {
    return buttonX(windowWidth, fromTheRight) - kSeparatorWidth;
}
constexpr int kDeleteFromTheRight = 6;
constexpr int kDownloadFromTheRight = 5;

// The small window's controls: close 28 px, 12 px in from the top right; restore and
// play/pause 54 px each, 20 px apart, centred, 24 px above the bottom.
constexpr QSize kPipSize(448, 252);
const QRect kPipClose(448 - 12 - 28, 12, 28, 28);
const QRect kPipRestore((448 - 128) / 2, 252 - 24 - 54, 54, 54);
const QRect kPipPlay((448 - 128) / 2 + 54 + 20, 252 - 24 - 54, 54, 54);

// The delete dialog's "确认删除" in the 1280 × 800 window the shell opens.
constexpr QPoint kConfirmDelete(798, 480);

bool isClick(const Json& entry, const std::string& kind, const std::string& name) {
    return isRequest(entry, kind) && entry["data"].value("arg1", "") == name;
}

bool isMainWindowCall(const Json& entry, const std::string& name) {
    return isRequest(entry, "sys.evokeMainWindow") && entry["data"].value("name", "") == name;
}

// Pixels drawn white by the window's own icons and texts: the clips here have none.
int whitePixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 200 && c.blue() > 200) ++count;
        }
    return count;
}

double meanBrightness(const QImage& image, const QRect& area) {
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) sum += image.pixelColor(x, y).valueF();
    return sum / (area.width() * area.height());
}

class WindowChromeOnX : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X server (DISPLAY)";
        if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "needs xdotool";
        m_environment = e2e::childEnvironment(e2e::Display::x11);
        m_environment.insert("PELK_MPV_HEADLESS", "1");
        m_environment.insert("XDG_CONFIG_HOME", m_config.path());
        m_environment.insert("XDG_CACHE_HOME", m_cache.path());
    }
    void TearDown() override {
        e2e::stop(m_shell);
        e2e::stop(m_cloud);
    }

    // Opens `target` and waits until it plays.
    bool play(const QString& target, const QStringList& options = {}) {
        e2e::startShell(m_shell, target, options, m_environment);
        return !next([](const Json& e) { return isRequest(e, "player.onStart"); }).is_null();
    }
    bool playFromCloud(const char* fid) {
        const QString base = e2e::startCloud(m_cloud, {QString("--media=") + FAKE_CLOUD_MEDIA});
        if (base.isEmpty()) return false;
        e2e::useCloud(m_environment, base);
        return play(fid, {"--env", "daily"});
    }

    Json next(const std::function<bool(const Json&)>& match) { return m_log.next(match); }

    // Once the player has answered a request sent now, it has been through its event
    // loop, so every window request before it has reached the X server.
    bool roundTrip() {
        m_shell.write("no.such.request\n");
        return m_log.waitFor([](const Json& e) { return e.value("kind", "") == "reply"; });
    }

    static bool click(QPoint at) {
        return e2e::inPlayerWindow({"mousemove", "--window", "%1", QString::number(at.x()),
                                    QString::number(at.y()), "sleep", "0.2", "click", "1"});
    }
    // Waits for the shell to log the window's click statistic `name`.
    bool clicked(const std::string& name) {
        return !next([&](const Json& e) { return isClick(e, "fact.click", name); }).is_null();
    }

    static QImage grabWindow() {
        const auto window = e2e::playerWindow();
        return window.found ? e2e::grabScreen(window.geometry) : QImage();
    }

    // Whether a toast showed for an arrow key: the window's own statistic says the window
    // took the key, and a toast's white text and icon lie in the band 60 px down, clear
    // of the title bar and of every control.
    bool arrowDownShowsAToast() {
        const QImage before = grabWindow();
        EXPECT_TRUE(e2e::inPlayerWindow({"key", "Down"}));
        EXPECT_FALSE(next([](const Json& e) {
                         return isRequest(e, "fact.event") && e["data"].value("arg1", "") == "shortcut";
                     }).is_null());
        e2e::xdotool({"sleep", "0.3"});
        const QImage after = grabWindow();
        const QRect band(0, 60, after.width(), 48);
        EXPECT_EQ(whitePixels(before, band), 0) << "white in the toast's band before the key";
        return whitePixels(after, band) > 20;
    }

    QProcessEnvironment m_environment;
    QTemporaryDir m_config;
    QTemporaryDir m_cache;
    QProcess m_cloud;
    QProcess m_shell;
    e2e::ShellLog m_log{m_shell};
};

TEST_F(WindowChromeOnX, TheSmallWindowSitsBottomRightWithItsControlsAndComesBack) {
    // A plain green picture: every white pixel is the window's own.
    ASSERT_TRUE(play(e2e::greenSquareClip(), {"--size", "1200x678"})) << "the video never played";
    const QRect screen = e2e::xwininfo({"-root"}).geometry;
    const QRect normal = e2e::playerWindow().geometry;

    ASSERT_TRUE(click({buttonX(1200, kPipFromTheRight), kBarY}));
    const Json picture = next([](const Json& e) { return isClick(e, "fact.click", "picture"); });
    ASSERT_FALSE(picture.is_null());
    EXPECT_EQ(picture["data"]["data"], (Json{{"c", "function"}, {"d", "picture"}}));
    ASSERT_FALSE(next([](const Json& e) { return isClick(e, "fact.exposure", "picture_show"); }).is_null());
    ASSERT_TRUE(roundTrip());
    const QRect small = e2e::playerWindow().geometry;
    EXPECT_EQ(small, QRect(QPoint(screen.right() + 1 - 448, screen.bottom() + 1 - 252), kPipSize));

    // Enter does nothing in the small window; a toast asked for there never shows.
    ASSERT_TRUE(e2e::inPlayerWindow({"key", "Return", "sleep", "0.5"}));
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(e2e::playerWindow().geometry.size(), kPipSize);
    EXPECT_FALSE(arrowDownShowsAToast()) << "a toast showed in the small window";

    // A pointer move shows close, restore and play/pause over the bare video.
    EXPECT_EQ(whitePixels(grabWindow(), QRect(QPoint(), kPipSize)), 0) << "the controls before the move";
    ASSERT_TRUE(e2e::inPlayerWindow({"mousemove", "--window", "%1", "200", "100", "mousemove", "--window",
                                     "%1", "210", "110", "sleep", "0.5"}));
    const QImage controls = grabWindow();
    for (const QRect& button : {kPipClose, kPipRestore, kPipPlay})
        EXPECT_GT(whitePixels(controls, button), 20)
            << "nothing drawn at " << button.x() << "," << button.y();

    ASSERT_TRUE(click(kPipRestore.center()));
    ASSERT_TRUE(clicked("picture_back"));
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(e2e::playerWindow().geometry, normal) << "the normal style's size, centred";
    EXPECT_TRUE(arrowDownShowsAToast()) << "no toast after the small window";
}

// A cloud video: the play button's statistic names what the tap does.
TEST_F(WindowChromeOnX, ThePlayButtonOfTheSmallWindowPausesAndPlays) {
    ASSERT_TRUE(playFromCloud("drive_long")) << "the video never played";
    ASSERT_TRUE(click({buttonX(1280, kPipFromTheRight), kBarY}));
    ASSERT_FALSE(next([](const Json& e) { return isClick(e, "fact.exposure", "picture_show"); }).is_null());
    ASSERT_TRUE(roundTrip());
    const QRect small = e2e::playerWindow().geometry;
    ASSERT_EQ(small.size(), kPipSize);
    const auto clickPlay = [&] {
        const QPoint at = small.topLeft() + kPipPlay.center();
        return e2e::xdotool({"mousemove", QString::number(at.x() - 10), QString::number(at.y() - 10), "sleep",
                             "0.2", "mousemove", QString::number(at.x()), QString::number(at.y()), "sleep",
                             "0.3", "click", "1"});
    };
    ASSERT_TRUE(clickPlay());
    const Json pause = next([](const Json& e) { return isClick(e, "fact.click", "picture_pause"); });
    ASSERT_FALSE(pause.is_null()) << "no \"picture_pause\" on the playing video";
    EXPECT_EQ(pause["data"]["data"], (Json{{"c", "function"}, {"d", "pause"}}));
    ASSERT_FALSE(next([](const Json& e) { return isRequest(e, "player.onPause"); }).is_null());
    ASSERT_TRUE(clickPlay());
    const Json play = next([](const Json& e) { return isClick(e, "fact.click", "picture_play"); });
    ASSERT_FALSE(play.is_null()) << "no \"picture_play\" on the paused video";
    EXPECT_EQ(play["data"]["data"], (Json{{"c", "function"}, {"d", "play"}}));
    EXPECT_FALSE(next([](const Json& e) { return isRequest(e, "player.onStart"); }).is_null());
}

TEST_F(WindowChromeOnX, ConfirmingTheDeleteDeletesTheOneFileAndEndsThePlayer) {
    ASSERT_TRUE(playFromCloud("drive_long")) << "the video never played";
    ASSERT_TRUE(click({fileButtonX(1280, kDeleteFromTheRight), kBarY}));
    // The dialog pauses the video.
    ASSERT_FALSE(next([](const Json& e) { return isRequest(e, "player.onPause"); }).is_null());
    ASSERT_TRUE(roundTrip());
    ASSERT_TRUE(click(kConfirmDelete));
    const Json deletion = next([](const Json& e) { return isMainWindowCall(e, "deleteVideoFile"); });
    ASSERT_FALSE(deletion.is_null()) << "no delete request";
    EXPECT_EQ(deletion["data"]["fids"], Json::array({"drive_long"}));
    const auto exit = m_log.waitForExit();
    ASSERT_TRUE(exit) << "the player did not end";
    EXPECT_EQ(exit->value("code", -1), 0);
    EXPECT_FALSE(exit->value("crashed", true));
    int deletions = 0;
    for (const auto& entry : m_log.entries()) deletions += isMainWindowCall(entry, "deleteVideoFile") ? 1 : 0;
    EXPECT_EQ(deletions, 1);
}

TEST_F(WindowChromeOnX, TheShellsChosenPathClosesTheDownloadMaskAndPlaybackResumes) {
    ASSERT_TRUE(playFromCloud("drive_long")) << "the video never played";
    // The side panel's plain background shows what lies over the window.
    const QRect panel(960, 300, 300, 300);
    const QImage before = grabWindow();
    ASSERT_TRUE(click({fileButtonX(1280, kDownloadFromTheRight), kBarY}));
    ASSERT_FALSE(next([](const Json& e) { return isMainWindowCall(e, "videoPlayer_download"); }).is_null());
    ASSERT_FALSE(next([](const Json& e) { return isRequest(e, "player.onPause"); }).is_null());
    ASSERT_TRUE(roundTrip());
    e2e::xdotool({"sleep", "0.3"});
    const QImage masked = grabWindow();
    EXPECT_LT(meanBrightness(masked, panel), 0.75 * meanBrightness(before, panel)) << "no mask";

    m_shell.write("download.onSelectPath {\"path\":\"/tmp/downloads\"}\n");
    ASSERT_FALSE(next([](const Json& e) { return isRequest(e, "player.onStart"); }).is_null())
        << "playback did not resume";
    ASSERT_TRUE(roundTrip());
    e2e::xdotool({"sleep", "0.3"});
    EXPECT_NEAR(meanBrightness(grabWindow(), panel), meanBrightness(before, panel), 0.02)
        << "the mask stayed";
}

}  // namespace
