/*
 * Checks the toolbar's note button with real pointer moves: its tip appears on hover, lingers for
 * a delay on the test clock after the pointer leaves, and goes at once on a click, which also
 * opens the note sub-panel and reports a statistic.
 */
#include "pelk_video_paly/biz/note/widgets/note_entry.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <memory>

#include "pelk_video_paly/biz/note/widgets/note_icon_button.h"
#include "pelk_video_paly/store/window_thunks.h"
#include "tests/pelk_video_paly/biz/note/note_views_env.h"

namespace pelk {
namespace note_entry_test {

class NoteEntryTest : public testenv::NoteViewsEnv {
protected:
    void SetUp() override {
        entry = new NoteEntry(&window);
        entry->move(300, 16);
        entry->show();
        settle();
    }
    // The entry is deleted before the base class tears down the environment it was built in.
    void TearDown() override {
        delete entry;
        NoteViewsEnv::TearDown();
    }
    void pointerTo(QPoint inWindow) {
        QTest::mouseMove(window.windowHandle(), inWindow);
        settle();
    }
    // Starts from a point outside the entry, so that the second move really enters it.
    void hover() {
        pointerTo({5, 300});
        pointerTo(entry->geometry().center());
    }

    NoteEntry* entry = nullptr;
};

TEST_F(NoteEntryTest, TheTipShowsBelowTheEntryAndGoes200MsAfterThePointerLeft) {
    EXPECT_EQ(entry->objectName(), "note-tb-entry");
    EXPECT_EQ(entry->size(), QSize(32, 32));
    hover();
    EXPECT_TRUE(entry->button()->isHighlighted());
    QWidget* tip = entry->tip();
    ASSERT_TRUE(tip);
    // The tip sits 12 below the 32 high entry: 16 + 32 + 12 = 60.
    EXPECT_EQ(tip->geometry(), QRect(300, 16 + 32 + 12, 36, 18));
    EXPECT_EQ(static_cast<QLabel*>(tip)->text(), "笔记");

    pointerTo({5, 300});
    EXPECT_FALSE(entry->button()->isHighlighted());
    // The highlight goes at once, but the tip holds until the delay's last millisecond.
    testenv::clock().advance(NoteEntry::kTipHideDelayMs - 1);
    EXPECT_TRUE(entry->tip());
    testenv::clock().advance(1);
    EXPECT_FALSE(entry->tip());
}

TEST_F(NoteEntryTest, ATapRemovesTheTipOpensNotesAndIsReported) {
    content();
    hover();
    ASSERT_TRUE(entry->tip());
    click(entry->button());
    settle();
    // The clock was not advanced, so the click itself removed the tip and not the hiding delay.
    EXPECT_FALSE(entry->tip());
    EXPECT_TRUE(store().state().note.active);
    EXPECT_EQ(store().state().window.subPanelState, SubPanelState::note);
    const auto clicks = stats("fact.click", "note_click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0]["c"], "note");
    EXPECT_EQ(clicks[0]["d"], "click");
}

}  // namespace note_entry_test
}  // namespace pelk
