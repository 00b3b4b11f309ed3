#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include "tests/e2e/processes.h"
#include "tests/e2e/x_display.h"
#include "tests/pelk_video_paly/support/screenshot.h"

// The AI summary tab of a cloud video in a real window on an X server, opened with the
// toolbar's AI entry as the server delivers the pointer. CTest runs these under
// xvfb-run; without a DISPLAY they skip.
namespace {

using e2e::Json;

bool isLogged(const Json& entry, const std::string& kind, const std::string& name) {
    return entry.value("kind", "") == "request" && entry.value("event", "") == kind &&
           entry["data"].value("arg1", "") == name;
}

// The AI entry is the first control of the toolbar's right group: the first white label
// right of the middle of the picture, in the button row at the bottom of the video.
std::optional<QPoint> aiEntryLabel(const QRect& window) {
    const QRect row(window.left() + window.width() * 3 / 10, window.bottom() - 48,
                    window.width() * 7 / 10 - 20, 36);
    const QImage band = e2e::grabScreen(row);
    for (int x = 0; x < band.width(); ++x) {
        int white = 0;
        int y0 = -1;
        for (int y = 0; y < band.height(); ++y) {
            const QColor c = band.pixelColor(x, y);
            if (c.red() > 220 && c.green() > 220 && c.blue() > 220) {
                ++white;
                if (y0 < 0) y0 = y;
            }
        }
        if (white >= 2) return QPoint(x + row.left() - window.left() + 10, row.top() - window.top() + y0 + 4);
    }
    return std::nullopt;
}

TEST(AiSummaryOnX, TheAiEntryOpensTheSummaryTabOfAFinishedVideo) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X server (DISPLAY)";
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "needs xdotool";
    e2e::CloudOnX cloud;
    ASSERT_FALSE(cloud.base().isEmpty()) << "the stand-in cloud did not start";
    QProcess shell;
    // A video whose summary the service has: all but the abstract done, which finishes
    // after a few polls.
    e2e::startShell(shell, "drive_v4", {"--env", "daily"}, cloud.environment());
    e2e::ShellLog log(shell);
    ASSERT_TRUE(log.waitFor([](const Json& e) { return e2e::isRequest(e, "player.onStart"); }));

    const QRect window = e2e::playerWindow().geometry;
    // A pointer move over the picture shows the toolbar.
    ASSERT_TRUE(e2e::inPlayerWindow({"mousemove", "--window", "%1", "300", "200", "sleep", "0.2", "mousemove",
                                     "--window", "%1", "320", "220", "sleep", "0.6"}));
    const auto entry = aiEntryLabel(window);
    ASSERT_TRUE(entry) << "no AI entry in the toolbar";
    ASSERT_TRUE(e2e::inPlayerWindow({"mousemove", "--window", "%1", QString::number(entry->x()),
                                     QString::number(entry->y()), "sleep", "0.3", "click", "1"}));
    ASSERT_TRUE(log.waitFor([](const Json& e) { return isLogged(e, "fact.click", "ai_click"); }))
        << "the click did not reach the AI entry at " << entry->x() << "," << entry->y();
    ASSERT_TRUE(log.waitFor([](const Json& e) { return isLogged(e, "fact.exposure", "ai_summary_panel"); }));
    // The abstract, the one task still running, is told finished after a few polls.
    log.waitFor(
        [](const Json& e) {
            const std::string text = e.dump();
            return text.find("ai_summary_loading_result") != std::string::npos &&
                   text.find("\"task_type\":102") != std::string::npos;
        },
        20000);
    ASSERT_TRUE(e2e::inPlayerWindow({"mousemove", "--window", "%1", "300", "200", "sleep", "0.5"}));
    const QRect shown = e2e::playerWindow().geometry;
    testenv::keepForReview(e2e::grabScreen(shown), "ai_summary_window");
    // Wheeled down to the list's end, the disclaimer stands above the feedback button.
    ASSERT_TRUE(e2e::inPlayerWindow({"mousemove", "--window", "%1", QString::number(shown.width() - 180),
                                     QString::number(shown.height() / 2), "sleep", "0.2", "click", "--repeat",
                                     "30", "--delay", "30", "5", "sleep", "0.8"}));
    testenv::keepForReview(e2e::grabScreen(e2e::playerWindow().geometry), "ai_summary_window_end");
    e2e::stop(shell);
}

}  // namespace
