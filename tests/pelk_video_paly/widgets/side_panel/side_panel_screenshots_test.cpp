/*
 * Opens a video at 1280 by 720, brings one part of the window into the wanted state, takes a
 * picture and counts pixels of a given colour inside that part's rectangle. The rectangles come
 * from the live widgets and are moved into the window's coordinates, because the picture covers
 * the whole window. Checks are mostly lower bounds on counts, so they tolerate small differences
 * in how text and edges are drawn.
 */
#include <gtest/gtest.h>

#include <functional>

#include "pelk_video_paly/biz/ai/video_ai_summary_page_actions.h"
#include "pelk_video_paly/biz/courseware/course_actions.h"
#include "pelk_video_paly/store/window_thunks.h"
#include "pelk_video_paly/widgets/video_paly/header/cloud_svip_enter.h"
#include "pelk_video_paly/widgets/video_paly/header/header.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/ai_entry.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/control_bar.h"
#include "tests/pelk_video_paly/widgets/side_panel/side_panel_screen.h"
#include "toolkit/ui/tooltip.h"

// The side panel, its handle and the two entries drawn on the offscreen platform and
// checked by their pixels.
namespace {

using pelk::WindowStyle;

class SidePanelScreenshots : public testenv::SidePanelScreen {
public:
    // After the fades the controls' start may have begun.
    QImage shot(const char* state) {
        // Time moves only after the test has set its state, so a fade started by that state has
        // 400 ms to end before the picture is taken.
        testenv::clock().advance(400);
        return screenshot(state);
    }
    QRect inWindow(QWidget* widget) const {
        return QRect(widget->mapTo(video.get(), QPoint()), widget->size());
    }
    // How many pixels of `area` satisfy `test`.
    static int count(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test) {
        int n = 0;
        // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=
        // in both loops.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) n += test(image.pixelColor(x, y));
        return n;
    }
    // The grey levels overlap on purpose: a pixel of 230 is both white and light, one of 150 is
    // light only, and one between 60 and 120 is none of the three.
    static bool white(QColor c) { return qGray(c.rgb()) > 220; }
    static bool light(QColor c) { return qGray(c.rgb()) > 120; }
    static bool dark(QColor c) { return qGray(c.rgb()) < 60; }
};

TEST_F(SidePanelScreenshots, PanelStyleWithItsTabs) {
    openAndPlay({1280, 720});
    pelk::store().dispatch(pelk::AISummaryUpdateAction{.forceShowEntry = true});
    pelk::store().dispatch(pelk::CourseUpdateAction{.forceShowEntry = true});
    testenv::waitFor(pelk::store().dispatch(pelk::updateWindowState({.style = WindowStyle::panel})));
    settle();
    const QImage image = shot("side_panel_tabs");
    const QPoint bar = tabBar()->mapTo(video.get(), QPoint());
    // The indicator's rectangle is fractional. toAlignedRect rounds it outwards, so no part of the
    // line falls outside the counted area.
    const QRect indicator = tabBar()->indicatorRect().toAlignedRect().translated(bar);
    const auto accent = [](QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 120; };
    // At least as many accent pixels as the line is wide, which is one full row's worth.
    EXPECT_GE(count(image, indicator, accent), indicator.width()) << "the accent line";
    EXPECT_EQ(count(image, indicator.translated(0, 4), accent), 0) << "2 px thick";
    for (int i = 0; i < 3; ++i) {
        const QRect label = tabBar()->labelRect(i).toAlignedRect().translated(bar);
        // Tab 0 is the selected one and must reach white, while the other labels need only be
        // light.
        EXPECT_GT(count(image, label, i == 0 ? &white : &light), 10) << i;
    }
    EXPECT_GT(count(image, inWindow(handle()), &white), 10) << "the arrow";
}

TEST_F(SidePanelScreenshots, HandleInTheNormalStyle) {
    openAndPlay({1280, 720});
    const QImage image = shot("side_panel_handle");
    const QRect box = inWindow(handle());
    EXPECT_GT(count(image, box, &white), 10) << "the arrow";
    // More than half the box must be dark, so a handle of 20 by 80 needs over 800 of its 1600
    // pixels.
    EXPECT_GT(count(image, box, &dark), box.width() * box.height() / 2) << "the dark box";
}

TEST_F(SidePanelScreenshots, AiEntryTooltip) {
    openAndPlay({1280, 720});
    auto* entry = static_cast<pelk::AiEntry*>(toolbar()->controlBar()->view(pelk::ControlBarPlace::AiEntry));
    ASSERT_TRUE(entry->button());
    QTest::mouseMove(entry->button(), entry->button()->rect().center());
    // The tip comes up after the pointer has rested on the button, so the clock has to move before
    // isShown() can hold.
    testenv::clock().advance(600);
    settle();
    ASSERT_TRUE(entry->tooltip()->isShown());
    const QImage image = shot("ai_entry_tooltip");
    EXPECT_GT(count(image, inWindow(entry->button()), &white), 20) << "the label";
    EXPECT_GT(count(image, inWindow(entry->tooltip()->tip()), &white), 20) << "the tip's text";
}

TEST_F(SidePanelScreenshots, MembershipOfferInTheTitleBar) {
    openAndPlay({1280, 720});
    auto* offer = video->header()->membershipPlace()->findChild<pelk::CloudSVipEnter*>();
    ASSERT_TRUE(offer && offer->offerShown() && offer->isVisible());
    const QImage image = shot("membership_offer");
    const QRect box = offer->offerRect().translated(offer->mapTo(video.get(), QPoint()));
    // The strict order red, green, blue keeps out white and grey, whose channels are equal.
    const auto golden = [](QColor c) { return c.red() > 200 && c.red() > c.green() && c.green() > c.blue(); };
    EXPECT_GT(count(image, box, golden), box.width() * box.height() / 2) << "the golden box";
    const auto brown = [](QColor c) { return qGray(c.rgb()) < 140 && c.red() > c.blue() + 40; };
    EXPECT_GT(count(image, box, brown), 10) << "the text";
}

}  // namespace
