/*
 * Checks how long a stay on a panel tab is reported to be, and when the report is sent. The tests
 * call the UiState handlers by hand, move a fake clock between them and read the fact.event
 * requests that went out. Document and course stays are timed, series stays are not, and a stay is
 * reported once, whether it ends by a tab change, the panel's close or the window's. The last test
 * covers the AI agreement flag and its listeners.
 */
#include "pelk_video_paly/biz/common/ui_state.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/store/app_store.h"
#include "tests/pelk_video_paly/support/window_env.h"
#include "tests/support/test_env.h"

using pelk::PanelState;
using pelk::store;
using pelk::UiState;
using pelk::WindowStyle;
using ::testing::IsEmpty;
using toolkit::Json;

namespace {

class TabTiming : public ::testing::Test {
protected:
    TabTiming() {
        // These video arguments are expected again inside the data of the report.
        env.hooks->bizArgs = {{"file_id", "f1"}, {"title", "clip"}};
        // With 10 seconds already gone, a stay measured from a wrong starting point would not come
        // out as 2500.
        testenv::clock().advance(10'000);
    }
    // Writes the state directly without dispatching an action, so the test itself decides which
    // UiState handler runs and when.
    void inPanelOn(PanelState tab) {
        store().mutableState().window.style = WindowStyle::panel;
        store().mutableState().window.panelState = tab;
    }
    // Returns every event since the fixture began, so a test with several steps has to compare
    // counts.
    std::vector<Json> events() { return env.requests("fact.event"); }

    testenv::WindowEnv env;
};

TEST_F(TabTiming, LeavingATimedTabReportsItsStayOnceWithTheVideosArguments) {
    // The first argument is the tab being opened, the second the one being left.
    UiState::onPanelChange(PanelState::document, PanelState::series);
    testenv::clock().advance(2500);
    UiState::onPanelChange(PanelState::series, PanelState::document);

    const auto sent = events();
    ASSERT_EQ(sent.size(), 1u);
    // Compared as text because JSON values 2500 and 2500.0 would count as equal, while the text
    // shows that a floating number is sent.
    EXPECT_EQ(sent[0].dump(), Json({{"arg1", "ai_summary_close"},
                                    {"data",
                                     {{"file_id", "f1"},
                                      {"title", "clip"},
                                      {"c", "ai_summary"},
                                      {"d", "close"},
                                      {"time_consuming", 2500.0}}}})
                                  .dump());
    // Nothing is timed on the series tab.
    inPanelOn(PanelState::series);
    UiState::onPanelClose();
    EXPECT_EQ(events().size(), 1u);
}

TEST_F(TabTiming, ClosingThePanelReportsOnlyTheOpenTimedTabAndOnlyOnce) {
    struct Case {
        const char* name;
        PanelState opened;
        std::vector<std::string> reported;
    };
    const std::vector<Case> cases = {
        {"series", PanelState::series, {}},
        {"courseware", PanelState::course, {"ai_ppt_close"}},
        {"summary", PanelState::document, {"ai_summary_close"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.shell.answerAll();
        // Events pile up over the cases, so only those after this count belong to the current one.
        const auto before = events().size();
        UiState::onPanelChange(c.opened, PanelState::series);
        inPanelOn(c.opened);
        UiState::onPanelClose();
        // The first close has ended the stay, so this second one must add nothing.
        UiState::onPanelClose();
        std::vector<std::string> reported;
        const auto sent = events();
        for (auto i = before; i < sent.size(); ++i) reported.push_back(sent[i]["arg1"].get<std::string>());
        EXPECT_EQ(reported, c.reported);
    }
}

TEST_F(TabTiming, TheWindowsCloseReportsTheOpenTabOnlyInPanelStyle) {
    UiState::onPanelChange(PanelState::course, PanelState::series);
    store().mutableState().window.panelState = PanelState::course;
    store().mutableState().window.style = WindowStyle::normal;
    // The course tab is being timed, yet nothing goes out while the window is in normal style. The
    // same stay is reported below once the style is panel, so this call has not used it up.
    UiState::onWindowClose();
    EXPECT_THAT(events(), IsEmpty());

    store().mutableState().window.style = WindowStyle::panel;
    UiState::onWindowClose();
    const auto sent = events();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["arg1"], "ai_ppt_close");
}

}  // namespace

namespace {

// The AI tabs wait on the agreement: a window starts without it, and each tab hears
// when the other one gets it.
TEST(AiProtocolAgreement, StartsRefusedAndTellsItsListenersWhenGiven) {
    auto& agreed = UiState::instance().isAiProtocolAgreed;
    EXPECT_FALSE(agreed.value());
    std::vector<bool> heard;
    auto subscription = agreed.listen([&heard](bool value) { heard.push_back(value); });
    agreed.setValue(true);
    // Setting the same value again must not reach the listener. The list is also free of a leading
    // false, so listening does not replay the current value.
    agreed.setValue(true);
    EXPECT_EQ(heard, std::vector<bool>{true});
}

}  // namespace
