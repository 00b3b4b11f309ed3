/*
 * Builds a SeriesEntry on a launched playback environment and checks its size, tooltip, window
 * state and reports. The source is launched before the entry is created. A click changes the
 * store, and the entry follows once the posted work is drained, so its view model and tooltip are
 * compared after that.
 */
#include "pelk_video_paly/biz/series/widgets/series_entry.h"

#include <gtest/gtest.h>

#include <QTest>

#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/window_thunks.h"
#include "tests/pelk_video_paly/store/effects/playback_behaviour_env.h"
#include "toolkit/ui/tooltip.h"

namespace pelk {
namespace series_entry_test {

using toolkit::Json;

class SeriesEntryTest : public ::testing::Test {
protected:
    testenv::PlaybackBehaviourEnv env;

    std::vector<Json> reports(const std::string& event) { return env.events(event, "series"); }
    // The run after the mouse event gives the work started by the click a turn before the test
    // looks at the store.
    void click(SeriesEntry& entry) {
        QTest::mouseClick(&entry, Qt::LeftButton);
        env.run(toolkit::delay(0));
    }
};

TEST_F(SeriesEntryTest, SourcesWithoutAListShowNoEntryButReportItsExposure) {
    struct Case {
        std::string name;
        Json source;
    };
    Json preview = testenv::PlaybackBehaviourEnv::cloudSource("drive_v1");
    // The flag is the text "true", not a boolean.
    preview["isSharePreview"] = "true";
    const std::vector<Case> cases = {
        {"a local video", testenv::PlaybackBehaviourEnv::localSource()},
        {"a share preview", preview},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reports add up over the cases, so each case expects one more than before.
        const auto before = reports("fact.exposure").size();
        env.launch(c.source);
        SeriesEntry entry;
        EXPECT_EQ(entry.size(), QSize(0, 0));
        EXPECT_FALSE(entry.viewModel().enable);
        toolkit::drainPosted();
        const auto exposures = reports("fact.exposure");
        ASSERT_EQ(exposures.size(), before + 1);
        EXPECT_EQ(exposures.back()["data"]["c"], "series");
        EXPECT_EQ(exposures.back()["data"]["d"], "set_panel");
    }
}

TEST_F(SeriesEntryTest, AClickOpensTheSeriesTabOrClosesThePanel) {
    env.launch(testenv::PlaybackBehaviourEnv::cloudSource("drive_v1"));
    env.run(
        store().dispatch(updateWindowState({.style = WindowStyle::panel, .panelState = PanelState::course})));
    // The window owns the entry as its parent and deletes it.
    auto window = std::make_unique<QWidget>();
    auto* entry = new SeriesEntry(window.get());
    window->show();
    ASSERT_EQ(entry->size(), QSize(46, 32));
    EXPECT_EQ(entry->tooltip()->text(), QString::fromUtf8("选集"));

    // The panel is open on the course, not on the series, so this click switches it and is
    // reported as "open".
    click(*entry);
    EXPECT_EQ(store().state().window.style, WindowStyle::panel);
    EXPECT_EQ(store().state().window.panelState, PanelState::series);
    ASSERT_EQ(reports("fact.click").size(), 1u);
    EXPECT_EQ(reports("fact.click").back()["data"]["sidebar_after"], "open");
    toolkit::drainPosted();
    EXPECT_TRUE(entry->viewModel().active);
    EXPECT_EQ(entry->tooltip()->text(), QString::fromUtf8("退出选集"));

    // Now the series itself is showing, so the same click closes the panel and the window returns
    // to normal.
    click(*entry);
    EXPECT_EQ(store().state().window.style, WindowStyle::normal);
    ASSERT_EQ(reports("fact.click").size(), 2u);
    EXPECT_EQ(reports("fact.click").back()["data"]["sidebar_after"], "close");
    toolkit::drainPosted();
    EXPECT_EQ(entry->tooltip()->text(), QString::fromUtf8("选集"));
}

}  // namespace series_entry_test
}  // namespace pelk
