#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QStyleHints>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/processes.h"
#include "tests/e2e/x_display.h"
#include "toolkit/json/json_parse.h"

using e2e::isRequest;
using e2e::sentAtMs;
using toolkit::Json;

// The shortcuts of a real window on an X server, with keys that server delivers: a tap,
// a key held under the server's own automatic repeat, keys while paused, the volume
// range. What they did is read from the shell's log and from the saved user settings.
namespace {

// Under AddressSanitizer a late send brings the next one closer by tens of
// milliseconds: there the spacing of sends says nothing of the steps' own timing,
// which the ci build still checks.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSendsFollowSteps = false;
#else
constexpr bool kSendsFollowSteps = true;
#endif

// A cloud file whose play record remembers 1:00: playback resumes there.
constexpr const char* kFid = "keys_long";
constexpr std::int64_t kResumeMs = 60000;
constexpr std::int64_t kStepSeconds = 5;
constexpr std::int64_t kRepeatIntervalMs = 166;

std::int64_t nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

std::int64_t positionOf(const Json& playerEvent) {
    return playerEvent["data"].value("position", std::int64_t{-1});
}

// The "shortcut_type" of a shortcut statistic; nothing for any other entry.
std::optional<std::string> shortcutType(const Json& entry) {
    if (!isRequest(entry, "fact.event") || entry["data"].value("arg1", "") != "shortcut") return std::nullopt;
    return entry["data"]["data"].value("shortcut_type", "");
}

std::string fastSeekOf(const Json& shortcut) {
    return shortcut["data"]["data"].value("fast_seek", "");
}

void writeFile(const QString& path, const Json& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(QByteArray::fromStdString(content.dump()));
}

// The user information the shell hands over, with the remote switch of the louder
// volume range.
Json userInfoWithLouderVolume() {
    const Json on = Json::array({Json{{"items", Json::array({Json{{"value", true}}})}}});
    return Json{{"userInfo", {{"nickname", "Shell User"}, {"avatar_uri", ""}, {"uid", "100000001"}}},
                {"memberInfo", {{"member_type", "SUPER_VIP"}, {"exp_at", 1893456000000}}},
                {"isLogin", true},
                {"uid", "100000001"},
                {"abResUserMapData", {{"flutter_kestel_audio_max_volume_enable", on}}}};
}

class KeysOnX : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
        if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "needs xdotool";
        writeCloudFixtures();
        const QString base =
            e2e::startCloud(m_cloud, {"--media=" + m_media.path(), "--fixtures=" + m_fixtures.path()});
        ASSERT_FALSE(base.isEmpty()) << "the stand-in cloud did not start";
        m_environment = e2e::childEnvironment(e2e::Display::x11);
        m_environment.insert("PELK_MPV_HEADLESS", "1");
        // The user's settings (the volume among them) start afresh and stay in the test.
        m_environment.insert("XDG_CONFIG_HOME", m_config.path());
        for (const char* key : {"PELK_DAILY_CLOUD_HOST", "PELK_DAILY_NOTE_HOST", "PELK_DAILY_WEB_HOST"})
            m_environment.insert(key, base);
    }
    void TearDown() override {
        e2e::stop(m_shell);
        e2e::stop(m_cloud);
    }

    // The clip the cloud file plays.
    virtual QString clip() { return e2e::longClip(); }

    // The clip as a cloud file that was left at 1:00.
    void writeCloudFixtures() {
        ASSERT_TRUE(QFile::copy(clip(), m_media.filePath("keys_long.mp4")));
        const Json videoInfo{{"url", "{{base}}/media/keys_long.mp4"},
                             {"duration", 150},
                             {"width", 160},
                             {"height", 120},
                             {"resolution", "high"}};
        writeFile(m_fixtures.filePath(QString("play/%1.json").arg(kFid)),
                  Json{{"status", 200},
                       {"code", 0},
                       {"message", "ok"},
                       {"data",
                        {{"default_resolution", "high"},
                         {"file_name", "keys.mp4"},
                         {"size", 400000},
                         {"last_play_info", {{"time", kResumeMs / 1000}}},
                         {"video_list", Json::array({Json{{"resolution", "high"},
                                                          {"right", "normal"},
                                                          {"trans_status", "success"},
                                                          {"accessable", true},
                                                          {"supports_format", "h264"},
                                                          {"video_info", videoInfo}}})}}},
                       {"metadata", {{"tq_gap", 0}}}});
        writeFile(m_fixtures.filePath(QString("file_info/%1.json").arg(kFid)),
                  Json{{"status", 200},
                       {"code", 0},
                       {"message", "ok"},
                       {"data",
                        {{"fid", kFid},
                         {"file_name", "keys.mp4"},
                         {"pdir_fid", "0"},
                         {"size", 400000},
                         {"category", 1},
                         {"file_type", 1},
                         {"format_type", "video/mp4"},
                         {"duration", 150},
                         {"file_source", "normal"},
                         {"file", true}}}});
        writeFile(m_fixtures.filePath("ok.json"), Json{{"status", 200}, {"code", 0}, {"message", "ok"}});
    }

    // Opens the clip and waits until it plays; the log's entry of that start.
    Json play(const QStringList& options = {}) {
        e2e::startShell(m_shell, kFid, QStringList{"--env", "daily"} + options, m_environment);
        return next([](const Json& e) { return isRequest(e, "player.onStart"); });
    }

    // The next log entry that `match` takes, or null when none came.
    Json next(const std::function<bool(const Json&)>& match) { return m_log.next(match); }
    Json nextShortcut(const std::string& type) {
        return next([type](const Json& e) { return shortcutType(e) == type; });
    }

    // The shortcut statistics of `types` logged so far, in order.
    std::vector<Json> shortcuts(const std::vector<std::string>& types) const {
        std::vector<Json> out;
        for (const auto& e : m_log.entries()) {
            const auto type = shortcutType(e);
            if (type && std::find(types.begin(), types.end(), *type) != types.end()) out.push_back(e);
        }
        return out;
    }

    // Asks the window to close and waits for the player's end.
    bool closeWindow() {
        m_shell.write("window.close {}\n");
        return !next([](const Json& e) { return e.value("kind", "") == "exit"; }).is_null();
    }

    // The volume the user's settings were saved with; -1 when there is none.
    double savedVolume() const {
        QDirIterator files(m_config.path(), {"preferences.ini"}, QDir::Files, QDirIterator::Subdirectories);
        if (!files.hasNext()) return -1;
        QSettings settings(files.next(), QSettings::IniFormat);
        // Each preference holds JSON text; the user's settings are themselves kept as
        // the JSON text of their record.
        auto setting =
            toolkit::tryParseJson(settings.value("100000001-user-setting").toString().toStdString());
        if (setting && setting->is_string()) setting = toolkit::tryParseJson(setting->get<std::string>());
        return setting && setting->is_object() ? setting->value("volume", -1.0) : -1;
    }

    QProcessEnvironment m_environment;
    QTemporaryDir m_media;
    QTemporaryDir m_fixtures;
    QTemporaryDir m_config;
    QProcess m_cloud;
    QProcess m_shell;
    e2e::ShellLog m_log{m_shell};
};

TEST_F(KeysOnX, ATapOnRightSeeksFiveSecondsOnItsRelease) {
    ASSERT_FALSE(play().is_null()) << "the clip never played";

    const std::int64_t pressedAt = nowMs();
    ASSERT_TRUE(e2e::inPlayerWindow({"keydown", "Right", "sleep", "0.3", "keyup", "Right"}));
    const Json step = nextShortcut("forward");
    ASSERT_FALSE(step.is_null()) << "the tap did not seek";
    EXPECT_EQ(fastSeekOf(step), "0");
    EXPECT_GE(sentAtMs(step), pressedAt + 300) << "the seek came with the press, not the release";

    // Pausing reports where playback is: from the seek's target, 1:05 (the toast's
    // "5秒快进 01:05"), on by no more than the time since. Had the clip not resumed
    // at 1:00, or the tap come after 1:01, the target would be another.
    ASSERT_TRUE(e2e::inPlayerWindow({"key", "space"}));
    const Json paused = next([](const Json& e) { return isRequest(e, "player.onPause"); });
    ASSERT_FALSE(paused.is_null());
    const std::int64_t target = kResumeMs + kStepSeconds * 1000;
    EXPECT_GE(positionOf(paused), target);
    EXPECT_LE(positionOf(paused), target + (sentAtMs(paused) - sentAtMs(step)));
    EXPECT_EQ(shortcuts({"forward", "back"}).size(), 1u) << "one tap, one step";
}

TEST_F(KeysOnX, AHeldRightStepsAtMostOncePerIntervalAndNotOnItsRelease) {
    const Json started = play();
    ASSERT_FALSE(started.is_null()) << "the clip never played";

    const std::int64_t heldFrom = nowMs();
    ASSERT_TRUE(e2e::inPlayerWindow({"keydown", "Right"}));
    // The first automatic repeat steps; the server's repeats then come every 40 ms.
    const Json first = nextShortcut("forward");
    ASSERT_FALSE(first.is_null()) << "holding the key did not seek";
    ASSERT_TRUE(e2e::xdotool({"sleep", "1", "keyup", "Right"}));
    const std::int64_t heldUntil = nowMs();
    // Whatever the release sets off is logged before what a later key does.
    ASSERT_TRUE(e2e::inPlayerWindow({"key", "Up"}));
    ASSERT_FALSE(nextShortcut("volume").is_null());

    const auto steps = shortcuts({"forward", "back"});
    ASSERT_GE(steps.size(), 2u) << "the held key stepped once only";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(fastSeekOf(steps[i]), "1") << "step " << i << " was not a held-key step";
        // A second step from the same key event would be sent in the same turn of the
        // loop, a millisecond or two after the first. Consecutive steps themselves come
        // closer than the interval on a loaded machine (seen: 119 ms, and 40 ms, with the
        // X server's repeats 40 ms apart); how many steps the hold made is bounded below.
        if (i > 0 && kSendsFollowSteps) {
            EXPECT_GT(sentAtMs(steps[i]) - sentAtMs(steps[i - 1]), 20) << "steps " << i - 1 << " and " << i;
        }
    }
    EXPECT_LE(static_cast<std::int64_t>(steps.size()), 1 + (heldUntil - heldFrom) / kRepeatIntervalMs);

    // The steps moved playback on from 1:00, by no more than they and the time since add up to.
    ASSERT_TRUE(e2e::inPlayerWindow({"key", "space"}));
    const Json paused = next([](const Json& e) { return isRequest(e, "player.onPause"); });
    ASSERT_FALSE(paused.is_null());
    const auto stepsMs = static_cast<std::int64_t>(steps.size()) * kStepSeconds * 1000;
    EXPECT_GE(positionOf(paused), kResumeMs + kStepSeconds * 1000);
    EXPECT_LE(positionOf(paused), kResumeMs + stepsMs + (sentAtMs(paused) - sentAtMs(started)));
}

TEST_F(KeysOnX, ArrowsAreIgnoredWhilePaused) {
    ASSERT_FALSE(play().is_null()) << "the clip never played";
    ASSERT_TRUE(e2e::inPlayerWindow({"key", "space"}));
    const Json paused = next([](const Json& e) { return isRequest(e, "player.onPause"); });
    ASSERT_FALSE(paused.is_null());

    // Taps, and a press held long enough to repeat, then a key whose statistic closes them.
    ASSERT_TRUE(e2e::inPlayerWindow(
        {"key", "Right", "Left", "keydown", "Right", "sleep", "1", "keyup", "Right", "key", "Up"}));
    ASSERT_FALSE(nextShortcut("volume").is_null());
    EXPECT_TRUE(shortcuts({"forward", "back"}).empty());

    // Playback goes on from where it stopped.
    ASSERT_TRUE(e2e::inPlayerWindow({"key", "space"}));
    const Json resumed = next([](const Json& e) { return isRequest(e, "player.onStart"); });
    ASSERT_FALSE(resumed.is_null());
    EXPECT_NEAR(positionOf(resumed), positionOf(paused), 1000);
}

struct VolumeKeysCase {
    const char* name;
    bool louderAllowed;
    const char* key;
    int presses;
    double saved;
};

void PrintTo(const VolumeKeysCase& c, std::ostream* os) {
    *os << c.name;
}

class VolumeKeysOnX : public KeysOnX, public ::testing::WithParamInterface<VolumeKeysCase> {};

// From the first volume of 40, enough presses to pass the end of the range.
TEST_P(VolumeKeysOnX, StopAtTheEndsOfTheRange) {
    const auto& c = GetParam();
    QStringList options;
    if (c.louderAllowed)
        options << "--reply"
                << QString::fromStdString("account.getUserInfo=" + userInfoWithLouderVolume().dump());
    ASSERT_FALSE(play(options).is_null()) << "the clip never played";
    ASSERT_TRUE(e2e::inPlayerWindow({"key", "--delay", "30", "--repeat", QString::number(c.presses), c.key}));
    for (int i = 0; i < c.presses; ++i) ASSERT_FALSE(nextShortcut("volume").is_null()) << "press " << i;
    ASSERT_TRUE(closeWindow());
    EXPECT_EQ(savedVolume(), c.saved);
}

INSTANTIATE_TEST_SUITE_P(KeysOnX, VolumeKeysOnX,
                         ::testing::Values(VolumeKeysCase{"UpStopsAt100", false, "Up", 14, 100},
                                           VolumeKeysCase{"UpStopsAt200WhereLouderIsOn", true, "Up", 34, 200},
                                           VolumeKeysCase{"DownStopsAtSilence", false, "Down", 9, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The picture of the same window: clicks, double clicks and what the window draws over
// it, on a plain green clip so that the drawing can be told from the picture.
class PictureOnX : public KeysOnX {
protected:
    QString clip() override { return e2e::greenSquareClip(); }

    // The clicks come after the half second in which a click that focused the window
    // leaves a playing video alone: each run of xdotool here focuses the window first.
    static constexpr std::int64_t kFocusWaitMs = 700;

    // A point of the picture, in the window: left of the side panel, clear of the title.
    static QStringList clickAt(int clicks) {
        return {"sleep",     QString::number(kFocusWaitMs / 1000.0),
                "mousemove", "--window",
                "%1",        "300",
                "400",       "click",
                "--repeat",  QString::number(clicks),
                "--delay",   "80",
                "1"};
    }
};

// The click's release comes after the 0.7 s wait that follows the window's focus, so
// the pause may come no sooner than that and the double-click interval after the start.
TEST_F(PictureOnX, AClickPausesOnlyOnceTheDoubleClickTimeIsOver) {
    ASSERT_FALSE(play().is_null()) << "the clip never played";
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const std::int64_t before = nowMs();
    ASSERT_TRUE(e2e::inPlayerWindow(clickAt(1)));
    const Json paused = next([](const Json& e) { return isRequest(e, "player.onPause"); });
    ASSERT_FALSE(paused.is_null()) << "the click did not pause";
    EXPECT_GE(sentAtMs(paused), before + kFocusWaitMs + interval)
        << "paused before the double-click time was over";
    const auto types = shortcuts({"play", "pause"});
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(shortcutType(types[0]), "pause");
    EXPECT_TRUE(shortcuts({"fullscreen"}).empty());
}

TEST_F(PictureOnX, ADoubleClickEntersFullScreenAndKeepsPlaying) {
    ASSERT_FALSE(play().is_null()) << "the clip never played";
    ASSERT_TRUE(e2e::inPlayerWindow(clickAt(2)));
    ASSERT_FALSE(next([](const Json& e) { return isRequest(e, "player.onEnterFullScreen"); }).is_null());
    // Past any single tap the double click could have left, a key shows the log is
    // complete up to it.
    ASSERT_TRUE(e2e::inPlayerWindow({"sleep", "1", "key", "Up"}));
    ASSERT_FALSE(nextShortcut("volume").is_null());
    for (const auto& entry : m_log.entries()) EXPECT_FALSE(isRequest(entry, "player.onPause"));
    EXPECT_EQ(shortcuts({"fullscreen"}).size(), 1u);
}

TEST_F(PictureOnX, RightDrawsTheSeekToastsCapsuleBelowTheTopLeftOfCentreInThePanelStyle) {
    ASSERT_FALSE(play().is_null()) << "the clip never played";
    const auto window = e2e::playerWindow();
    ASSERT_TRUE(window.found);
    // The capsule: 48 px high from 60 px down, centred 178 px left of the window's
    // centre (the side panel is open); dark grey at 75 % over the green picture.
    const int centreX = window.geometry.width() / 2 - 178;
    const auto isCapsule = [](const QColor& c) {
        return std::abs(c.red() - 26) < 14 && std::abs(c.green() - 89) < 18 && std::abs(c.blue() - 26) < 14;
    };
    const auto isPicture = [](const QColor& c) { return c.green() > 200 && c.red() < 70 && c.blue() < 70; };
    // Its left padding holds no text: the fill shows there, a few pixels in from the edge.
    const auto leftOf = [&](const QImage& image) {
        int x = centreX;
        while (x > 0 && !isPicture(image.pixelColor(x, 84))) --x;
        return x;
    };
    // The toast shows for a second and a half from the step, painted a frame after the
    // statistic goes out; on a loaded machine the screen can be read before it is painted
    // or after it went: grab a few times per tap, and tap anew a few times over.
    QImage shot;
    int left = 0;
    const auto capsuleShown = [&] { return left > 0 && isCapsule(shot.pixelColor(left + 6, 84)); };
    for (int tap = 0; tap < 5 && !capsuleShown(); ++tap) {
        ASSERT_TRUE(e2e::inPlayerWindow({"key", "Right"}));
        ASSERT_FALSE(nextShortcut("forward").is_null());
        for (int grab = 0; grab < 4 && !capsuleShown(); ++grab) {
            shot = e2e::grabScreen(window.geometry);
            ASSERT_FALSE(shot.isNull());
            left = leftOf(shot);
        }
    }
    ASSERT_GT(left, 0) << "no picture left of the capsule";
    EXPECT_TRUE(isCapsule(shot.pixelColor(left + 6, 84))) << "no capsule fill at its left edge";
    EXPECT_TRUE(isCapsule(shot.pixelColor(left + 6, 64)));
    EXPECT_TRUE(isCapsule(shot.pixelColor(left + 6, 104)));
    EXPECT_TRUE(isPicture(shot.pixelColor(left + 6, 54))) << "the capsule starts 60 px down";
    EXPECT_TRUE(isPicture(shot.pixelColor(left + 6, 114))) << "the capsule is 48 px high";
    int right = centreX;
    while (right < shot.width() - 1 && !isPicture(shot.pixelColor(right, 84))) ++right;
    EXPECT_NEAR((left + right) / 2.0, centreX, 3.0) << "centred 178 px left of the window's centre";
}

}  // namespace
