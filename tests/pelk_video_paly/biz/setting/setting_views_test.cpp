/*
 * Hovers and clicks the settings entry of the player's toolbar with simulated mouse moves, then
 * compares what is shown, stored and reported. Each test first calls openAndPlay() to bring up the
 * toolbar, then open() to unfold the popover, and only after that reaches for the panel. A click
 * made by toggle() is checked from three sides: the switch itself, the settings read back through
 * the settings manager, and the events collected by name with dataOf().
 */
#include <gtest/gtest.h>

#include <QTest>

#include "pelk_video_paly/biz/note/widgets/note_time_blocks_slider.h"
#include "pelk_video_paly/biz/setting/setting_entry.h"
#include "pelk_video_paly/biz/setting/setting_panel.h"
#include "pelk_video_paly/biz/setting/setting_panel_item.h"
#include "pelk_video_paly/component/popover.h"
#include "pelk_video_paly/component/slider/video_sliders.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/control_bar.h"
#include "tests/pelk_video_paly/widgets/toolbar/toolbar_screen.h"
#include "toolkit/ui/toggle_switch.h"

namespace {

using pelk::Popover;
using pelk::SettingEntry;
using pelk::SettingPanel;

class SettingViews : public testenv::ToolbarScreen {
protected:
    // The cast is unchecked, so it relies on the control bar keeping a SettingEntry at this place.
    SettingEntry* entry() const {
        return static_cast<SettingEntry*>(toolbar()->controlBar()->view(pelk::ControlBarPlace::SettingEntry));
    }
    // Gives null when the popover's content is not a SettingPanel, which is why tests assert
    // panel() before using it.
    SettingPanel* panel() const { return dynamic_cast<SettingPanel*>(entry()->popover()->content()); }
    void open() {
        // Starting from the corner makes the next move a real entry into the button, even if the
        // pointer was already there.
        QTest::mouseMove(video->windowHandle(), {5, 5});
        QTest::mouseMove(video->windowHandle(), inWindow(entry(), entry()->rect().center()));
        env.run(toolkit::delay(Popover::kAnimationMs));
    }
    void leave() {
        QTest::mouseMove(video->windowHandle(), video->rect().center() - QPoint(300, 0));
        // Waits out both the close delay and the animation, so that a following open() starts from
        // a closed popover.
        env.run(toolkit::delay(Popover::kCloseDelayMs + Popover::kAnimationMs));
    }
    void toggle(pelk::SettingPanelItem* item) {
        QTest::mouseClick(item->toggle(), Qt::LeftButton, {}, item->toggle()->rect().center());
        env.run(toolkit::delay(0));
    }
    std::shared_ptr<pelk::VideoUserSetting> stored() {
        std::shared_ptr<pelk::VideoUserSetting> out;
        // The result's address goes in as a parameter because a coroutine copies its parameters
        // into its frame, while captures would stay in the temporary lambda object.
        env.run([](std::shared_ptr<pelk::VideoUserSetting>* into) -> toolkit::Task<void> {
            *into = co_await pelk::videoManager().settingManager->setting();
        }(&out));
        return out;
    }
};

TEST_F(SettingViews, EachOpeningExposesThePanelWithTheAutoPlayStatus) {
    openAndPlay();
    EXPECT_EQ(countOf("set"), 1) << "the entry's own exposure";
    open();
    ASSERT_TRUE(panel());
    EXPECT_EQ(panel()->size(), QSize(198, 120));
    // Its right edge 70 px right of the button's, bottom 40 px above.
    EXPECT_EQ(entry()->popover()->contentGeometry().right(),
              inWindow(entry(), {0, 0}).x() + entry()->width() - 1 + 70);
    leave();
    open();
    const auto sent = dataOf("set_panel");
    // Opening, leaving and opening again gives two reports, one for each opening.
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& one : sent) EXPECT_EQ(one["data"]["autoplay_status"], true);
}

TEST_F(SettingViews, TheControlsStayShownWhileThePointerIsOnThePanel) {
    openAndPlay();
    open();
    QTest::mouseMove(video->windowHandle(), entry()->popover()->contentGeometry().center());
    env.run(toolkit::delay(5000));
    EXPECT_FALSE(pelk::store().state().video.hoverOff);
    EXPECT_TRUE(entry()->popover()->isFullyOpen());
}

TEST_F(SettingViews, ASwitchIsStoredAtOnceAndReported) {
    openAndPlay();
    open();
    ASSERT_TRUE(panel());
    EXPECT_TRUE(panel()->noteMarkItem()->value()) << "the stored value once loaded";
    EXPECT_TRUE(toolbar()->sliders()->noteMarks()->isVisibleTo(toolbar()));

    toggle(panel()->noteMarkItem());
    EXPECT_FALSE(stored()->enableShowSliderNoteMark);
    EXPECT_FALSE(panel()->noteMarkItem()->value());
    const auto note = dataOf("setting_note_time_switch");
    ASSERT_EQ(note.size(), 1u);
    EXPECT_EQ(note[0]["data"]["switch"], 0);
    EXPECT_EQ(note[0]["data"]["c"], "setting");
    EXPECT_EQ(note[0]["data"]["d"], "note_time_switch");
    EXPECT_EQ(note[0]["data"]["file_id"], "drive_v4") << "with the video's common arguments";
    EXPECT_FALSE(toolbar()->sliders()->noteMarks()->isVisibleTo(toolbar()));

    toggle(panel()->sectionItem());
    EXPECT_FALSE(stored()->enableShowSliderSection);
    const auto section = dataOf("setting_ai_section_switch");
    ASSERT_EQ(section.size(), 1u);
    EXPECT_EQ(section[0]["data"]["c"], "settting");
    EXPECT_EQ(section[0]["data"]["switch"], 0);

    toggle(panel()->autoPlayItem());
    EXPECT_FALSE(stored()->enableAutoPlayNextSeries);
    bool clicked = false;
    // Exposures and switch clicks share the name set_panel, so the click is found by its
    // autoplay_click key.
    for (const auto& one : dataOf("set_panel"))
        if (one["data"].contains("autoplay_click")) clicked = one["data"]["autoplay_click"] == false;
    EXPECT_TRUE(clicked);
}

}  // namespace
