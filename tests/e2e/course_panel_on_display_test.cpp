#include <gtest/gtest.h>

#include <QProcess>

#include "tests/e2e/processes.h"
#include "tests/e2e/x_display.h"
#include "tests/pelk_video_paly/support/screenshot.h"

// A cloud video opened on its finished courseware, in a real window on an X server: the
// window opens its side panel on the courseware tab, which reports itself and its page
// list. CTest runs these under xvfb-run; without a DISPLAY they skip.
namespace {

using e2e::Json;

bool isExposure(const Json& entry, const std::string& name) {
    return e2e::isRequest(entry, "fact.exposure") && entry["data"].value("arg1", "") == name;
}

TEST(CoursePanelOnX, AWindowOpenedOnACoursewareShowsItsPagesOnTheCourseTab) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "needs an X server (DISPLAY)";
    e2e::CloudOnX cloud;
    ASSERT_FALSE(cloud.base().isEmpty()) << "the stand-in cloud did not start";
    QProcess shell;
    e2e::startShell(shell, "drive_v4", {"--env", "daily", "--arg", "course_id=course_v4"},
                    cloud.environment());
    e2e::ShellLog log(shell);
    ASSERT_TRUE(log.waitFor([](const Json& e) { return isExposure(e, "ai_ppt_panel"); }, 30000))
        << "the courseware tab was not opened";
    ASSERT_TRUE(log.waitFor([](const Json& e) { return isExposure(e, "ai_ppt_display"); }, 30000))
        << "the page list was not shown";
    int panel = -1;
    int display = -1;
    for (int i = 0; i < int(log.entries().size()); ++i) {
        if (panel < 0 && isExposure(log.entries()[size_t(i)], "ai_ppt_panel")) panel = i;
        if (display < 0 && isExposure(log.entries()[size_t(i)], "ai_ppt_display")) display = i;
    }
    EXPECT_LT(panel, display) << "the panel reports itself before its list";
    // Time for the pictures of the pages to come in before the picture is taken.
    log.waitFor([](const Json&) { return false; }, 1500);
    const QRect window = e2e::playerWindow().geometry;
    ASSERT_FALSE(window.isEmpty());
    testenv::keepForReview(e2e::grabScreen(window), "course_panel_on_x");
    e2e::stop(shell);
}

}  // namespace
