/*
 * Draws the note panel in its loading, failure and crash states, and the note marks with a hover
 * card, then checks brightness at chosen pixels. The panel pictures come from one helper, which
 * puts the load state into the store before it builds the panel. The marks picture comes from a
 * playing video, to which time blocks are dispatched before the pointer moves onto a mark.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "pelk_video_paly/biz/note/note_actions.h"
#include "pelk_video_paly/biz/note/widgets/note_mark_card.h"
#include "pelk_video_paly/biz/note/widgets/note_panel.h"
#include "pelk_video_paly/biz/note/widgets/note_status_views.h"
#include "pelk_video_paly/biz/note/widgets/note_time_blocks_slider.h"
#include "pelk_video_paly/component/slider/video_sliders.h"
#include "tests/pelk_video_paly/biz/note/note_views_env.h"
#include "tests/pelk_video_paly/support/screenshot.h"
#include "tests/pelk_video_paly/widgets/toolbar/toolbar_screen.h"

// The note panel's views and the marks over the progress bar, drawn on the offscreen
// platform and checked by their pixels; with PELK_SCREENSHOT_DIR set each picture is
// also left there for review (scripts/screenshots.sh does so).
namespace pelk {
namespace note_screenshots_test {

// Lighter than the dark background: something is drawn there.
bool drawn(const QImage& image, QRect area) {
    // Both edges count, since QRect's bottom() and right() are the last row and column inside. One
    // pixel above 150 is enough; an empty area gives false.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) > 150) return true;
    return false;
}

class NotePanelScreenshots : public testenv::NoteViewsEnv {
protected:
    // Each call builds a new panel, so callers reset the last one first; otherwise the old panel
    // would still be on the window while the new one is constructed.
    QImage shot(LoadState state, const char* name, bool crash = false) {
        store().dispatch(NoteUpdateAction{.fid = "drive_v1", .noteId = "note_1", .loadState = state});
        // The store's pending notifications carry earlier states: they go before the panel comes.
        settle();
        panel = std::make_unique<NotePanel>(&window);
        panel->setGeometry(window.rect());
        panel->show();
        settle();
        if (crash) {
            // The event is addressed by the texture number from the engine's last loadUrl call, so
            // the page must have started in the settling above; without such a call the number is
            // -1.
            inHouse->sendEvent(textureOf(*inHouse), "browserProcessExitedFailed");
            settle();
        }
        testenv::clock().advance(500);
        return testenv::screenshot(&window, name);
    }
    // The panel is a child of the environment's window, so it goes while the window and the
    // engines still exist.
    void TearDown() override {
        panel.reset();
        settle();
        NoteViewsEnv::TearDown();
    }

    std::unique_ptr<NotePanel> panel;
};

TEST_F(NotePanelScreenshots, LoadingFailureAndCrashViews) {
    const QImage loading = shot(LoadState::idle, "note_panel_loading");
    // In the 354 × 700 window the centre is (176, 349), so the first area spans x 116 to 235 and y
    // 339 to 358.
    const QPoint centre = window.rect().center();
    EXPECT_TRUE(drawn(loading, QRect(centre.x() - 60, centre.y() - 10, 120, 20))) << "the text and the image";
    EXPECT_TRUE(drawn(loading, QRect(4 + 6, 16 + 6, 20, 20))) << "the back icon";
    auto* turning = panel->findChild<QWidget*>("noteLoadingImage");
    ASSERT_TRUE(turning);
    EXPECT_EQ(turning->size(), QSize(16, 16));
    EXPECT_TRUE(drawn(loading, QRect(turning->mapTo(&window, QPoint(0, 0)), turning->size())))
        << "the turning image inside its 16 × 16 box";
    EXPECT_LT(qGray(loading.pixel(centre.x(), 600)), 60) << "the dark background";
    panel.reset();

    const QImage failed = shot(LoadState::createError, "note_panel_failure");
    auto* retry = qobject_cast<NoteRetryView*>(panel->content());
    ASSERT_TRUE(retry);
    const QRect button(retry->button()->mapTo(&window, QPoint(0, 0)), retry->button()->size());
    // Trimming the sides by 20 pixels and the top and bottom by 10 keeps the button's edge from
    // passing for its label.
    EXPECT_TRUE(drawn(failed, button.adjusted(20, 10, -20, -10))) << "the button's label";
    EXPECT_GT(qGray(failed.pixel(button.left() + 3, button.center().y())),
              qGray(failed.pixel(button.left() - 10, button.center().y())))
        << "the button lighter than the panel";
    panel.reset();

    shot(LoadState::content, "note_panel_crash", /*crash=*/true);
    EXPECT_EQ(panel->view(), NotePanel::View::crash);
    panel.reset();
    env.shell.answerAll();
    settle();
}

class NoteMarksScreenshots : public testenv::ToolbarScreen {};

TEST_F(NoteMarksScreenshots, MarksAndAHoverCardOverTheProgressBar) {
    openAndPlay({1280, 720});
    store().dispatch(NoteUpdateAction{.timeBlocks = std::vector<NoteTimeBlock>{
                                          {5, "开场介绍"}, {22, "第一章：核心概念与定义"}, {47, "总结"}}});
    settle();
    auto* strip = toolbar()->sliders()->noteMarks();
    const auto marks = strip->marks();
    ASSERT_EQ(marks.size(), 3u);
    // Starting in the corner makes the second move enter the mark from outside.
    QTest::mouseMove(video->windowHandle(), {5, 5});
    QTest::mouseMove(video->windowHandle(), inWindow(marks[1], marks[1]->rect().center()));
    settle();
    testenv::clock().advance(400);
    const QImage image = screenshot("note_marks_hover_card");
    // The third mark is measured because the pointer rests on the second.
    const QPoint other = inWindow(marks[2], marks[2]->rect().center());
    EXPECT_GT(qGray(image.pixel(other)), 230) << "a white mark";
    QWidget* card = strip->card();
    ASSERT_TRUE(card);
    // The card's geometry is used unmapped, so its parent must share the picture's origin.
    EXPECT_TRUE(drawn(image, card->geometry().adjusted(72, 12, -12, -12))) << "the card's text";
    EXPECT_LT(qGray(image.pixel(card->geometry().left() + 6, card->geometry().center().y())), 80)
        << "the dark card";
    testenv::expectPendingAtEnd();
}

}  // namespace note_screenshots_test
}  // namespace pelk
