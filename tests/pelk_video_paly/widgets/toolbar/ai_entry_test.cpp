/*
 * Tests the AI entry in the control bar: when its button exists, what it reports, and how a tap
 * moves the window between the normal style and the summary tab. Visibility depends on a remote
 * switch, on the video being a cloud video and on it not being a share preview. The fixture
 * changes one of these and then touches the store so that the entry reads them again. Reports are
 * collected by name from the requests sent to the shell and compared by count and content.
 */
#include "pelk_video_paly/widgets/video_paly/toolbar/ai_entry.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/config/cms_service.h"
#include "pelk_video_paly/store/window_thunks.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/control_bar.h"
#include "tests/pelk_video_paly/widgets/side_panel/side_panel_screen.h"
#include "toolkit/ui/tooltip.h"

using pelk::PanelState;
using pelk::WindowStyle;
using toolkit::Json;

namespace {

class AiEntryScreen : public testenv::SidePanelScreen {
public:
    // The control bar hands out its views by place under a general type, so the cast relies on
    // this place holding an AiEntry.
    pelk::AiEntry* entry() const {
        return static_cast<pelk::AiEntry*>(toolbar()->controlBar()->view(pelk::ControlBarPlace::AiEntry));
    }
    // Sets the remote switch (absent with nullopt) and lets the entry read it again.
    void setSwitch(std::optional<bool> on) {
        // With nullopt the object stays empty. With a value the switch is nested as the key's
        // array, its first object's "items", and that array's first "value".
        Json data = Json::object();
        if (on)
            data[pelk::AiEntry::kEnableKey] = Json::array({Json{{"items", Json::array({{{"value", *on}}})}}});
        pelk::CMSService::shared().setData(data);
        touchStore();
    }
    void tapEntry() {
        // A failed assertion leaves this helper only, not the test that called it. It also keeps
        // the click from using a null button.
        ASSERT_TRUE(entry()->button());
        clickOn(entry()->button(), entry()->button()->rect().center());
    }
    // The entry's statistics carry the video's arguments and its own category.
    static void expectAiArgs(const std::vector<Json>& sent, std::size_t count) {
        ASSERT_EQ(sent.size(), count);
        for (const Json& data : sent) {
            EXPECT_EQ(data["c"], "function");
            EXPECT_EQ(data["d"], "ai");
            EXPECT_EQ(data["file_id"], "drive_v4");
        }
    }
};

TEST_F(AiEntryScreen, TheRemoteSwitchDecidesForACloudVideoAbsentMeaningOn) {
    openAndPlay();
    // Absent and true both show the entry. The order makes the button go away and come back within
    // one test.
    const std::pair<std::optional<bool>, bool> cases[] = {{std::nullopt, true}, {false, false}, {true, true}};
    for (const auto& [on, shown] : cases) {
        SCOPED_TRACE(on ? (*on ? "on" : "off") : "absent");
        setSwitch(on);
        EXPECT_EQ(entry()->button() != nullptr, shown);
        EXPECT_EQ(entry()->size(), shown ? QSize(64, 32) : QSize(0, 0));
    }
}

TEST_F(AiEntryScreen, ASharePreviewNeverShowsIt) {
    openAndPlay();
    markSharePreview();
    // The switch is turned on explicitly, so that the share preview is the only reason left for
    // the missing button.
    setSwitch(true);
    EXPECT_FALSE(entry()->button());
}

TEST_F(AiEntryScreen, ALocalFileNeverShowsIt) {
    openAndPlay();
    // A local file has no cloud file id.
    pelk::store().mutableState().video.fid.clear();
    // Besides ruling out the switch as the reason, this call touches the store, and the entry then
    // reads the emptied id.
    setSwitch(true);
    EXPECT_FALSE(entry()->button());
}

// An appearance means going from no button to a button. A new tooltip text rebuilds the entry
// while the button stays, and so mustn't count.
TEST_F(AiEntryScreen, EachAppearanceIsReportedOnceNotEachRebuild) {
    openAndPlay();
    ASSERT_TRUE(entry()->button());
    expectAiArgs(exposures("ai_display"), 1);
    // A rebuild: the summary tab opens and closes.
    testenv::waitFor(pelk::store().dispatch(
        pelk::updateWindowState({.style = WindowStyle::panel, .panelState = PanelState::document})));
    settle();
    EXPECT_EQ(entry()->tooltip()->text(), "退出AI总结");
    testenv::waitFor(pelk::store().dispatch(pelk::updateWindowState({.style = WindowStyle::normal})));
    settle();
    EXPECT_EQ(entry()->tooltip()->text(), "AI总结");
    EXPECT_EQ(exposures("ai_display").size(), 1u);

    // Off removes the button and on brings it back, which makes the second appearance.
    setSwitch(false);
    setSwitch(true);
    EXPECT_EQ(exposures("ai_display").size(), 2u) << "it appeared again";
}

TEST_F(AiEntryScreen, ATapOpensThePanelOnTheSummaryWithTheCoursewareTabAndATapThereClosesIt) {
    openAndPlay();
    tapEntry();
    // Waits for the report as well as the panel state, as the two needn't arrive in the same step.
    env.runUntil(
        [&] { return windowState().panelState == PanelState::document && !clicks("ai_click").empty(); });
    EXPECT_EQ(windowState().style, WindowStyle::panel);
    EXPECT_EQ(windowState().panelState, PanelState::document);
    EXPECT_TRUE(pelk::store().state().course.forceShowEntry);
    EXPECT_TRUE(pelk::store().state().aiSummary.forceShowEntry);
    // The record has the shape of a tab click's, but the type "ai" tells that the switch came from
    // this entry.
    EXPECT_EQ(clicks("tabbar_switch"), (std::vector<Json>{{{"c", "tabbar"},
                                                           {"d", "switch"},
                                                           {"cur", "series"},
                                                           {"to", "summary"},
                                                           {"switch_type", "ai"}}}));
    settle();
    EXPECT_EQ(tabLabels(), (QStringList{"视频", "AI总结", "AI课件"}));
    EXPECT_EQ(selectedTab(), 1);
    expectAiArgs(clicks("ai_click"), 1);

    tapEntry();
    // The second tap closes the panel, so the wait is on the second report. The switch count below
    // stays at 1, since closing isn't a switch of tabs.
    env.runUntil([&] { return clicks("ai_click").size() == 2; });
    EXPECT_EQ(windowState().style, WindowStyle::normal);
    EXPECT_EQ(clicks("ai_click").size(), 2u) << "closing is a click too";
    EXPECT_EQ(clicks("tabbar_switch").size(), 1u);
}

TEST_F(AiEntryScreen, ItsTooltipReadsAISummaryAndStaysInTheWindow) {
    openAndPlay();
    QWidget* button = entry()->button();
    ASSERT_TRUE(button);
    QTest::mouseMove(button, button->rect().center());
    testenv::clock().advance(600);
    settle();
    ASSERT_TRUE(entry()->tooltip()->isShown());
    EXPECT_EQ(entry()->tooltip()->text(), "AI总结");
    const QRect tip(entry()->tooltip()->tip()->mapTo(video.get(), QPoint()),
                    entry()->tooltip()->tip()->size());
    // The bar lies along the window's bottom: the tip goes above the button.
    EXPECT_TRUE(video->rect().contains(tip));
    // Both values are in window coordinates: the tip's last row may at most touch the button's
    // first row.
    EXPECT_LE(tip.bottom(), inWindow(button, QPoint()).y());
}

}  // namespace
