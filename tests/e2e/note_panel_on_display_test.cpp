#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "tests/e2e/processes.h"
#include "tests/e2e/x_display.h"
#include "tests/pelk_video_paly/support/screenshot.h"

// The note sub-panel of a cloud video in a real window on an X server, with the stand-in
// note page in a real web view: the page runs a note session against the player, and the
// back row and the side panel's note entry are clicked as the server delivers the
// pointer. CTest runs these under xvfb-run; without a DISPLAY they skip.
namespace {

using e2e::Json;

// The side panel and the note sub-panel beside it, each this wide, start below the
// title bar.
constexpr int kPanelWidth = 354;
constexpr int kPanelTop = 52;
// The back row's button, in the note sub-panel's coordinates.
constexpr QPoint kBack(4 + 12, 16 + 16);
// The note entry's centre in the side panel: from the panel's right edge, and down.
constexpr QPoint kEntryFromTopRight(18 + 16, 12 + 20);

bool isStat(const Json& entry, const std::string& kind, const std::string& name) {
    return e2e::isRequest(entry, kind) && entry["data"].value("arg1", "") == name;
}

// The page's own report of what it saw (a "gavtStat" it sends as "note_test_<name>").
bool isPageReport(const Json& entry, const std::string& name) {
    return isStat(entry, "fact.others", "note_test_" + name);
}

int whitePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += qGray(image.pixel(x, y)) > 220;
    return count;
}

std::vector<double> numbers(const std::string& commaSeparated) {
    std::vector<double> out;
    for (const auto& part : QString::fromStdString(commaSeparated).split(',', Qt::SkipEmptyParts))
        out.push_back(part.toDouble());
    return out;
}

// The centres of the marks on the progress bar in `window` (a grab of the window whose
// controls show), left to right: the marks stand 6 px high and white over the thinner
// bar, between the two time labels at its ends.
std::vector<int> markCentres(const QImage& window, int videoWidth) {
    constexpr int kLabelClear = 56;
    const int top = window.height() - 80;
    const int bottom = window.height() - 55;
    std::vector<int> centres;
    int groupStart = -1;
    for (int x = kLabelClear; x <= videoWidth - kLabelClear; ++x) {
        int run = 0;
        int longest = 0;
        for (int y = top; y <= bottom; ++y) {
            run = qGray(window.pixel(x, y)) > 200 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        const bool tall = longest >= 6;
        if (tall && groupStart < 0) groupStart = x;
        if (!tall && groupStart >= 0) {
            centres.push_back((groupStart + x - 1) / 2);
            groupStart = -1;
        }
    }
    return centres;
}

class NotePanelOnX : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X server (DISPLAY)";
        if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "needs xdotool";
        ASSERT_FALSE(cloud.base().isEmpty()) << "the stand-in cloud did not start";
        environment = cloud.environment();
        environment.insert("XDG_DATA_HOME", dataHome.path());
        // As root the web engine loads no page with its sandbox on.
        if (geteuid() == 0) environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    void TearDown() override { e2e::stop(shell); }

    // The first monitoring record whose message is `message`, read until it came or
    // the time ran out (the monitoring plug-in writes on a thread of its own).
    Json record(const std::string& message) {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < e2e::kProcessTimeoutMs) {
            for (const auto& r : e2e::monitorRecords(dataHome.path()))
                if (r.value("logType", "") == "fluidx" && r["data"].value("msg", "") == message)
                    return r["data"];
            shell.waitForReadyRead(200);
        }
        return {};
    }

    // A click at `at` in the panel at the window's right edge.
    static bool clickInRightPanel(QPoint at) {
        const QRect window = e2e::playerWindow().geometry;
        const int left = window.width() - kPanelWidth;
        return e2e::inPlayerWindow({"mousemove", "--window", "%1", QString::number(left + at.x()),
                                    QString::number(kPanelTop + at.y()), "sleep", "0.3", "click", "1"});
    }

    // Over the picture: the controls show, and the bar with its marks.
    bool showControls() {
        return e2e::inPlayerWindow({"mousemove", "--window", "%1", "300", "200", "sleep", "0.2", "mousemove",
                                    "--window", "%1", "320", "220", "sleep", "0.6"});
    }

    e2e::CloudOnX cloud{{"--note-scenario=session"}};
    QTemporaryDir dataHome;
    QProcessEnvironment environment;
    QProcess shell;
};

TEST_F(NotePanelOnX, ALaunchNoteOpensItsPageWhoseSessionDrivesThePlayerUntilTheBackButtonClosesIt) {
    e2e::startShell(shell, "drive_v4", {"--env", "daily", "--arg", "noteId=note_v4"}, environment);
    e2e::ShellLog log(shell);
    const Json session = log.next([](const Json& e) { return isPageReport(e, "session"); });
    ASSERT_FALSE(session.is_null()) << "the note page did not run its session";
    const Json& seen = session["data"]["data"];
    for (const char* key : {"uid", "plexid", "userInfo", "memberInfo", "cookies"})
        EXPECT_NE(seen.value("user", "").find(key), std::string::npos) << "no " << key << " for the page";
    // Each seek moved the engine's position to where the page asked.
    const auto positions = numbers(seen.value("positions", ""));
    ASSERT_EQ(positions.size(), 2u) << seen.dump();
    EXPECT_NEAR(positions[0], 2.0, 0.5);
    EXPECT_NEAR(positions[1], 1.0, 0.5);

    const Json loaded = record("加载成功");
    ASSERT_FALSE(loaded.is_null()) << "no record of the page's load";
    EXPECT_EQ(loaded.value("c1", ""), "drive_v4");
    EXPECT_EQ(loaded.value("c2", ""), "note_v4");
    EXPECT_EQ(loaded.value("c5", ""), "1") << "a note the window did not create";

    const QRect window = e2e::playerWindow().geometry;
    ASSERT_FALSE(window.isEmpty());
    testenv::keepForReview(e2e::grabScreen(window), "note_panel_on_x");
    // The page's marks at 1 s and 2 s of the 3 s video: a third and two thirds along
    // the bar, so the bar starts one spacing left of the first. The controls hide again
    // after a while, which a loaded machine may take to grab: a few tries.
    std::vector<int> marks;
    for (int attempt = 0; attempt < 3 && marks.size() != 2; ++attempt) {
        ASSERT_TRUE(showControls());
        const QImage withMarks = testenv::keepForReview(e2e::grabScreen(window), "note_marks_on_x");
        marks = markCentres(withMarks, window.width() - 2 * kPanelWidth);
    }
    ASSERT_EQ(marks.size(), 2u) << "the marks are not on the progress bar: "
                                << ::testing::PrintToString(marks);
    const int spacing = marks[1] - marks[0];
    EXPECT_GT(spacing, 100);
    EXPECT_NEAR(marks[0] - spacing, 70, 12) << "the bar starts after the time label";

    ASSERT_TRUE(clickInRightPanel(kBack));
    ASSERT_TRUE(log.waitFor([](const Json& e) { return isStat(e, "fact.event", "note_close"); }))
        << "the back button did not close the note";
    const Json destroyed = record("笔记销毁");
    ASSERT_FALSE(destroyed.is_null()) << "no record of the note's end";
    EXPECT_EQ(destroyed.value("c3", ""), "success");
}

TEST_F(NotePanelOnX, TheNoteEntryCreatesTheDocumentOfAVideoWithoutOneAndGreetsTheNewNote) {
    // A video of a series: its window opens with the side panel, the note entry in its header.
    e2e::startShell(shell, "drive_long", {"--env", "daily"}, environment);
    e2e::ShellLog log(shell);
    ASSERT_TRUE(log.waitFor([](const Json& e) { return e2e::isRequest(e, "player.onStart"); }));
    ASSERT_FALSE(record("支持").is_null()) << "the window did not find its web engine";
    // The toasts' band over the video, below the title bar.
    const auto whiteInToastBand = [](const QImage& window) {
        return whitePixels(window.copy(0, 60, window.width() - 2 * kPanelWidth, 48));
    };
    const int whiteBefore = whiteInToastBand(e2e::grabScreen(e2e::playerWindow().geometry));

    ASSERT_TRUE(clickInRightPanel({kPanelWidth - kEntryFromTopRight.x(), kEntryFromTopRight.y()}));
    ASSERT_TRUE(log.waitFor([](const Json& e) { return isStat(e, "fact.click", "note_click"); }))
        << "the click did not reach the note entry";
    // The greeting's white text and icon show for a second and a half once the page has
    // loaded: watched for from the click on, as a loaded machine may be slow to grab.
    bool greeted = false;
    QElapsedTimer watched;
    watched.start();
    while (!greeted && watched.elapsed() < e2e::kProcessTimeoutMs) {
        const QImage shown = e2e::grabScreen(e2e::playerWindow().geometry);
        greeted = whiteInToastBand(shown) > whiteBefore + 40;
        if (greeted) testenv::keepForReview(shown, "note_created_on_x");
    }
    EXPECT_TRUE(greeted) << "no greeting for the new note";
    ASSERT_TRUE(log.waitFor([](const Json& e) { return isPageReport(e, "rendered"); }))
        << "the new note's page did not load";

    const Json loaded = record("加载成功");
    ASSERT_FALSE(loaded.is_null()) << "no record of the page's load";
    EXPECT_EQ(loaded.value("c2", ""), "note_drive_long");
    EXPECT_EQ(loaded.value("c5", ""), "0") << "a note this window created";
    // Written before the load's record, which the monitoring plug-in writes in order.
    bool created = false;
    for (const auto& r : e2e::monitorRecords(dataHome.path()))
        created |=
            r.value("logType", "") == "fluapi" && r["data"].value("w_res", "").ends_with("/ai/doc/create");
    EXPECT_TRUE(created) << "no document was created";
}

}  // namespace
