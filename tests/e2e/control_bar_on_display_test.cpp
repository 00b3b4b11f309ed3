#include <gtest/gtest.h>

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <string>

#include "fake_cloud/fixture_media.h"
#include "tests/e2e/processes.h"
#include "tests/e2e/x_display.h"

// The control bar of a real window on an X server, with the pointer that server
// moves: the progress bar seeks where it is clicked, and its hover preview shows the
// stand-in cloud's sprite frame of the hovered time (one colour per second).
namespace {

using e2e::isRequest;
using e2e::Json;
using e2e::sentAtMs;

// The stand-in cloud's 61 s video with preview sprite sheets.
constexpr const char* kBarFid = "drive_long";
constexpr double kDurationSeconds = 61.0;

// Where the progress bar lies in the window the shell opens (1280 × 800, the side
// panel of 354 px open): the video area is the 925 px left of it (a pixel kept clear),
// the 72 px bar sits 10 px above its bottom and spans it; the slider is inset 10 px in
// the bar and 58 px in the progress row, 20 px high from 8 px down.
constexpr int kSliderLeft = 10 + 58;
constexpr int kSliderWidth = 925 - 2 * 10 - 2 * 58;
constexpr int kBarTop = 800 - 10 - 72;
constexpr int kSliderMiddleY = kBarTop + 8 + 10;

bool isClick(const Json& entry, const std::string& arg1) {
    return isRequest(entry, "fact.click") && entry["data"].value("arg1", "") == arg1;
}

// The x of the slider point whose hovered time is `seconds` into the video.
int sliderXAt(double seconds) {
    return kSliderLeft + static_cast<int>(std::lround(seconds / kDurationSeconds * kSliderWidth));
}

// How many pixels of `image` show `colour`, give or take what scaling and the grab's
// conversion leave.
int pixelsOf(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= 8 && std::abs(c.green() - colour.green()) <= 8 &&
                std::abs(c.blue() - colour.blue()) <= 8)
                ++count;
        }
    }
    return count;
}

class ControlBarOnX : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
        if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "needs xdotool";
        const QString base = e2e::startCloud(m_cloud, {QString("--media=") + FAKE_CLOUD_MEDIA});
        ASSERT_FALSE(base.isEmpty()) << "the stand-in cloud did not start";
        m_environment = e2e::childEnvironment(e2e::Display::x11);
        m_environment.insert("PELK_MPV_HEADLESS", "1");
        m_environment.insert("XDG_CONFIG_HOME", m_config.path());
        // The sprite sheets go through the image cache: a fresh one, so they are fetched.
        m_environment.insert("XDG_CACHE_HOME", m_cache.path());
        e2e::useCloud(m_environment, base);
    }
    void TearDown() override {
        e2e::stop(m_shell);
        e2e::stop(m_cloud);
    }

    // Opens the video and waits until it plays; the log's entry of that start.
    Json play(const char* fid = kBarFid) {
        e2e::startShell(m_shell, fid, {"--env", "daily"}, m_environment);
        return next([](const Json& e) { return isRequest(e, "player.onStart"); });
    }

    Json next(const std::function<bool(const Json&)>& match) { return m_log.next(match); }

    // Moves the pointer from the picture onto the slider where it hovers `seconds` (as
    // a user comes to the bar: leaving the picture for the bar keeps the bar shown, even
    // when the window opened under a pointer resting where the bar is), and grabs the
    // band above the bar where the preview shows until `colour` shows there or the tries
    // run out.
    QImage hoverAndGrab(double seconds, const QColor& colour) {
        const auto window = e2e::playerWindow();
        if (!window.found) return {};
        const int x = sliderXAt(seconds);
        const QRect band(window.geometry.x() + std::max(0, x - 160), window.geometry.y() + kBarTop - 200, 320,
                         200);
        QImage shot;
        // The sheet arrives from the cloud after the first hover; the preview shows it
        // at the next paint.
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (!e2e::inPlayerWindow({"mousemove",
                                      "--window",
                                      "%1",
                                      QString::number(x),
                                      QString::number(kBarTop - 300),
                                      "sleep",
                                      "0.2",
                                      "mousemove",
                                      "--window",
                                      "%1",
                                      QString::number(x - 1),
                                      QString::number(kSliderMiddleY),
                                      "sleep",
                                      "0.1",
                                      "mousemove",
                                      "--window",
                                      "%1",
                                      QString::number(x),
                                      QString::number(kSliderMiddleY),
                                      "sleep",
                                      "0.4"}))
                return {};
            shot = e2e::grabScreen(band);
            if (!shot.isNull() && pixelsOf(shot, colour) > 8000) break;
        }
        return shot;
    }

    QProcessEnvironment m_environment;
    QTemporaryDir m_config;
    QTemporaryDir m_cache;
    QProcess m_cloud;
    QProcess m_shell;
    e2e::ShellLog m_log{m_shell};
};

TEST_F(ControlBarOnX, AClickAtTheMiddleOfTheSliderSeeksToHalfTheVideo) {
    ASSERT_FALSE(play().is_null()) << "the video never played";
    // After the wait in which a click that focused the window is taken for focusing only.
    ASSERT_TRUE(e2e::inPlayerWindow({"sleep", "0.7", "mousemove", "--window", "%1",
                                     QString::number(kSliderLeft + kSliderWidth / 2),
                                     QString::number(kSliderMiddleY), "click", "1"}));
    const Json seek = next([](const Json& e) { return isClick(e, "play_seek"); });
    ASSERT_FALSE(seek.is_null()) << "the click did not seek";
    EXPECT_EQ(seek["data"]["data"], (Json{{"c", "function"}, {"d", "seek"}}));

    ASSERT_TRUE(e2e::inPlayerWindow({"key", "space"}));
    const Json paused = next([](const Json& e) { return isRequest(e, "player.onPause"); });
    ASSERT_FALSE(paused.is_null()) << "Space did not pause";
    // Half of 61 s, to the whole second, then on by no more than the time since the seek.
    const auto position = paused["data"].value("position", std::int64_t{-1});
    EXPECT_GE(position, 30000);
    EXPECT_LE(position, 30000 + (sentAtMs(paused) - sentAtMs(seek)) + 500);
}

TEST_F(ControlBarOnX, HoveringTheSliderShowsTheFrameOfTheHoveredTime) {
    ASSERT_FALSE(play().is_null()) << "the video never played";
    // Two times half a second into their seconds, one on each sprite sheet.
    for (const int second : {15, 42}) {
        SCOPED_TRACE(second);
        const QColor own = fake_cloud::spriteFrameColour(second);
        const QImage shot = hoverAndGrab(second + 0.5, own);
        ASSERT_FALSE(shot.isNull()) << "no grab of the window";
        // The 160 × 90 frame, less what the time label covers.
        EXPECT_GT(pixelsOf(shot, own), 8000) << "the hovered second's frame is not shown";
        for (const int other : {second - 1, second + 1}) {
            EXPECT_LT(pixelsOf(shot, fake_cloud::spriteFrameColour(other)), 500)
                << "the frame of second " << other << " is shown";
        }
    }
}

// The stand-in cloud's "drive_v1" comes in two clarities, "高清" playing: the clarity
// label sits left of the settings, and its list opens above it, "超清" first.
TEST_F(ControlBarOnX, PickingSuperInTheClarityListSwitchesReportsAndRelabels) {
    ASSERT_FALSE(play("drive_v1").is_null()) << "the video never played";
    // Paused, so that the 4 s clip does not end and go on to the next episode meanwhile.
    ASSERT_TRUE(e2e::inPlayerWindow({"key", "space"}));
    ASSERT_FALSE(next([](const Json& e) { return isRequest(e, "player.onPause"); }).is_null());
    const auto window = e2e::playerWindow();
    ASSERT_TRUE(window.found);
    const QRect label(window.geometry.topLeft() + QPoint(743, kBarTop + 36), QSize(46, 32));
    const QImage before = e2e::grabScreen(label);
    // From the picture onto the label, then up into the open list's first row.
    ASSERT_TRUE(e2e::inPlayerWindow({"mousemove",
                                     "--window",
                                     "%1",
                                     "300",
                                     "300",
                                     "sleep",
                                     "0.3",
                                     "mousemove",
                                     "--window",
                                     "%1",
                                     "766",
                                     QString::number(kBarTop + 52),
                                     "sleep",
                                     "0.8",
                                     "mousemove",
                                     "--window",
                                     "%1",
                                     "770",
                                     QString::number(kBarTop - 36),
                                     "sleep",
                                     "0.2",
                                     "click",
                                     "1"}));
    const Json change = next([](const Json& e) { return isClick(e, "resolution_panel_change"); });
    ASSERT_FALSE(change.is_null()) << "no click on the list";
    EXPECT_EQ(change["data"]["data"]["resolution_change_name"], "super");
    EXPECT_EQ(change["data"]["data"]["resolution_change_result"], "success");
    const Json params = next([](const Json& e) {
        return isRequest(e, "fact.baseParams") &&
               e["data"]["data"].value("video_entry_type", "") == "qualityChange";
    });
    ASSERT_FALSE(params.is_null()) << "no base parameters of the switch";
    EXPECT_EQ(params["data"]["data"]["quality"], "super");

    // Away from the list, which closes; the label then shows the new clarity.
    ASSERT_TRUE(e2e::inPlayerWindow({"mousemove", "--window", "%1", "300", "300", "sleep", "0.8"}));
    const QImage after = e2e::grabScreen(label);
    ASSERT_FALSE(after.isNull());
    EXPECT_NE(after, before) << "the label still reads the old clarity";
}

}  // namespace
