#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>
#include <vector>

#include "tests/e2e/processes.h"
#include "tests/e2e/x_display.h"

// The audio window of a cloud file as an X server shows it, driven with the pointer:
// its title bar, the block with the record, the play list and what the shell hears.
// CTest runs these under xvfb-run; without a DISPLAY they skip.
namespace {

using e2e::Json;

constexpr QSize kWindow{640, 560};

bool isOthers(const Json& entry, const std::string& name, const std::string& fid) {
    return e2e::isRequest(entry, "fact.others") && entry["data"].value("arg1", "") == name &&
           entry["data"]["data"].value("fid", "") == fid;
}

bool near(QRgb pixel, QRgb colour, int tolerance = 12) {
    return std::abs(qRed(pixel) - qRed(colour)) <= tolerance &&
           std::abs(qGreen(pixel) - qGreen(colour)) <= tolerance &&
           std::abs(qBlue(pixel) - qBlue(colour)) <= tolerance;
}

// The vertical runs of the list's file icons (blue squares, at x = 12 beside the note), top to bottom,
// below the content block.
std::vector<std::pair<int, int>> iconRuns(const QImage& shot) {
    std::vector<std::pair<int, int>> runs;
    int start = -1;
    for (int y = 32 + 174; y < shot.height(); ++y) {
        const bool blue = near(shot.pixel(12, y), qRgb(0x0D, 0x53, 0xFF), 30);
        if (blue && start < 0) start = y;
        if (!blue && start >= 0) {
            if (y - start >= 20) runs.emplace_back(start, y);
            start = -1;
        }
    }
    return runs;
}

// Rows (by icon run) that hold blue text in the name column.
std::vector<int> blueNameRows(const QImage& shot, const std::vector<std::pair<int, int>>& runs) {
    std::vector<int> rows;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        bool blue = false;
        for (int y = runs[i].first; y < runs[i].second && !blue; ++y)
            for (int x = 60; x < 360 && !blue; ++x) blue = near(shot.pixel(x, y), qRgb(0x0D, 0x53, 0xFF), 40);
        if (blue) rows.push_back(static_cast<int>(i));
    }
    return rows;
}

class Cloud {
public:
    ~Cloud() { e2e::stop(m_process); }
    QString start() { return e2e::startCloud(m_process, {QString("--media=") + FAKE_CLOUD_MEDIA}); }

private:
    QProcess m_process;
};

void startAudio(QProcess& shell, const QString& target, const QString& base) {
    auto environment = e2e::childEnvironment(e2e::Display::x11);
    for (const char* key : {"PELK_DAILY_CLOUD_HOST", "PELK_DAILY_NOTE_HOST", "PELK_DAILY_WEB_HOST"})
        environment.insert(key, base);
    environment.insert("PELK_MPV_HEADLESS", "1");
    e2e::startShell(shell, target,
                    {"--audio", "--env", "daily", "--engine", "mpv", "--size",
                     QString("%1x%2").arg(kWindow.width()).arg(kWindow.height()), "--reply",
                     R"(sys.cookies={"str":"__pus=e2e-session;__uid=100000001"})"},
                    environment);
}

bool clickAt(int x, int y) {
    return e2e::inPlayerWindow({"mousemove", "--window", "%1", QString::number(x), QString::number(y),
                                "sleep", "0.3", "click", "1"});
}

TEST(AudioWindowOnX, ShowsTheListPlaysAnotherRowAndClosesWithItsButton) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X server (DISPLAY)";
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "needs xdotool";
    Cloud cloud;
    const QString base = cloud.start();
    ASSERT_FALSE(base.isEmpty()) << "the stand-in cloud did not start";
    QProcess shell;
    startAudio(shell, "album_c", base);
    e2e::ShellLog log(shell);
    ASSERT_TRUE(log.waitFor([](const Json& e) { return isOthers(e, "audio_play", "album_c"); }));
    // Soon, while album_c plays: the 4 s file goes on to the next one at its end.
    ASSERT_TRUE(e2e::xdotool({"sleep", "0.6"}));
    const e2e::XWindowInfo info = e2e::playerWindow();
    ASSERT_TRUE(info.found);
    ASSERT_EQ(info.geometry.size(), kWindow);
    const QImage shot = e2e::grabScreen(info.geometry);
    ASSERT_FALSE(shot.isNull());
    if (const QByteArray keep = qgetenv("PELK_E2E_SHOTS"); !keep.isEmpty())
        shot.save(QDir(QString::fromLocal8Bit(keep)).filePath("audio_window.png"));

    // The grey title bar, 32 px high, and the white page under it.
    EXPECT_TRUE(near(shot.pixel(60, 4), qRgb(0xF4, 0xF5, 0xF7), 3));
    EXPECT_TRUE(near(shot.pixel(60, 30), qRgb(0xF4, 0xF5, 0xF7), 3));
    EXPECT_TRUE(near(shot.pixel(60, 34), qRgb(0xFF, 0xFF, 0xFF), 3));
    // Minimise and close at the right of the bar draw something darker than the bar.
    int dark = 0;
    for (int x = kWindow.width() - 46; x < kWindow.width() - 6; ++x)
        for (int y = 6; y < 26; ++y) dark += qGray(shot.pixel(x, y)) < 0xC0 ? 1 : 0;
    EXPECT_GT(dark, 20);

    const auto runs = iconRuns(shot);
    ASSERT_EQ(runs.size(), 5u) << "five rows";
    EXPECT_EQ(runs[1].first - runs[0].first, 48);
    EXPECT_EQ(blueNameRows(shot, runs), std::vector<int>{2}) << "album_c is current, in blue";

    // The row of album_d plays it.
    const int rowY = (runs[3].first + runs[3].second) / 2;
    ASSERT_TRUE(clickAt(300, rowY));
    ASSERT_TRUE(log.waitFor([](const Json& e) { return isOthers(e, "audio_play", "album_d"); }));
    EXPECT_GE(log.indexOf("request", "fact.click"), 0);

    ASSERT_TRUE(clickAt(kWindow.width() - 6 - 10, 16));
    const auto exit = log.waitForExit();
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(exit->value("code", -1), 0);
    EXPECT_FALSE(exit->value("crashed", true));
}

// A file on disk has no file id for the cloud to give its address by: the window opens
// all the same, with an empty play list and no player, and closes as any other.
TEST(AudioWindowOnX, AFileOnDiskOpensAnEmptyWindowWithoutAPlayerThatClosesNormally) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X server (DISPLAY)";
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "needs xdotool";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString song = folder.filePath("song.m4a");
    ASSERT_TRUE(QFile::copy(e2e::sampleClip(), song));
    QProcess shell;
    auto environment = e2e::childEnvironment(e2e::Display::x11);
    environment.insert("PELK_MPV_HEADLESS", "1");
    e2e::startShell(
        shell, song,
        {"--audio", "--engine", "mpv", "--size", QString("%1x%2").arg(kWindow.width()).arg(kWindow.height())},
        environment, QProcess::SeparateChannels);
    e2e::ShellLog log(shell);
    ASSERT_TRUE(log.waitFor([](const Json& e) {
        return e.value("kind", "") == "broadcast" && e.value("event", "") == "ON_FLUTTER_WINDOW_AUDIO_SHOW";
    })) << "the window never showed";
    ASSERT_TRUE(log.waitFor([](const Json& e) { return e2e::isRequest(e, "sys.cookies"); }));
    // The file's load fails at once after the cookies; the window must outlive it.
    ASSERT_TRUE(e2e::xdotool({"sleep", "1"}));
    ASSERT_FALSE(log.waitFor([](const Json& e) { return e.value("kind", "") == "exit"; }, 200))
        << "the player ended";
    const e2e::XWindowInfo info = e2e::playerWindow();
    ASSERT_TRUE(info.found);
    EXPECT_TRUE(info.viewable);
    ASSERT_EQ(info.geometry.size(), kWindow);
    const QImage shot = e2e::grabScreen(info.geometry);
    ASSERT_FALSE(shot.isNull());
    if (const QByteArray keep = qgetenv("PELK_E2E_SHOTS"); !keep.isEmpty())
        shot.save(QDir(QString::fromLocal8Bit(keep)).filePath("audio_window_file_on_disk.png"));
    // The bar and the page, the heading's text below the 174 px block, and no rows.
    EXPECT_TRUE(near(shot.pixel(60, 4), qRgb(0xF4, 0xF5, 0xF7), 3));
    EXPECT_TRUE(near(shot.pixel(60, 34), qRgb(0xFF, 0xFF, 0xFF), 3));
    int headingInk = 0;
    for (int y = 32 + 174; y < 32 + 174 + 32; ++y)
        for (int x = 0; x < 160; ++x) headingInk += qGray(shot.pixel(x, y)) < 0xA0 ? 1 : 0;
    EXPECT_GT(headingInk, 20) << "the heading is drawn";
    EXPECT_TRUE(iconRuns(shot).empty()) << "no rows";
    for (const auto& e : log.entries()) {
        EXPECT_FALSE(e2e::isRequest(e, "fact.others") && e["data"].value("arg1", "") == "audio_play")
            << "no player";
        EXPECT_FALSE(e2e::isRequest(e, "player.onPrepared")) << "no player";
    }

    ASSERT_TRUE(clickAt(kWindow.width() - 6 - 10, 16));
    const auto exit = log.waitForExit();
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(exit->value("code", -1), 0);
    EXPECT_FALSE(exit->value("crashed", true));
    const std::string stderrText = shell.readAllStandardError().toStdString();
    EXPECT_NE(stderrText.find("an audio source needs a file id"), std::string::npos) << stderrText;
    EXPECT_EQ(stderrText.find("cannot start"), std::string::npos) << stderrText;
}

}  // namespace
