/*
 * Checks small widgets through their geometry, their animation state and the pixels they draw.
 * Time comes from the test clock, so an animation is moved to an exact point with advance() and
 * then read, without real waiting. Cursor movement and the platform are replaced through test
 * hooks that the fixture puts back, and the scrolling tests build real rows and follow the scroll
 * bar.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <functional>

#include "pelk_video_paly/biz/courseware/widget/rotate_loading/rotate_loading_image.h"
#include "pelk_video_paly/component/cursor_warp.h"
#include "pelk_video_paly/component/fixed_mouse_region.h"
#include "pelk_video_paly/component/frosted_glass.h"
#include "pelk_video_paly/component/image_widget.h"
#include "pelk_video_paly/component/loading.h"
#include "pelk_video_paly/component/scroll_to_index.h"
#include "tests/support/test_env.h"
#include "toolkit/core/platform.h"

namespace {

using pelk::FixedMouseRegion;
using pelk::ImageWidget;
using pelk::Loading;

TEST(Loading, ShowsNothingUntilLoadingThenTurnsOncePer1200Ms) {
    // On the black of the video page.
    QWidget page;
    // Gives the grab an opaque black ground, so the blended colours checked below have known
    // values.
    page.setAutoFillBackground(true);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, Qt::black);
    page.setPalette(palette);
    page.resize(200, 200);
    Loading loading(&page);
    loading.resize(200, 200);
    // Grabs the page and not the widget alone, so translucent parts are blended over the black.
    const auto grab = [&page] { return page.grab().toImage(); };
    loading.setText("视频加载中");
    EXPECT_FALSE(loading.isTurning());
    const QImage idle = grab();
    EXPECT_EQ(idle.pixelColor(119, 100), QColor(Qt::black)) << "nothing drawn while not loading";

    loading.setLoading(true);
    EXPECT_TRUE(loading.isTurning()) << "the ring starts without a new view";
    // Centred in 200 x 200: (200 - 40) / 2 = 80. The ring's columns run from 80 to 119, which is
    // why pixels 81 and 119 are sampled.
    EXPECT_EQ(loading.ringRect(), QRect(80, 80, 40, 40));
    testenv::clock().advance(300);
    // 300 of 1200 ms is a quarter turn; the next 900 complete it and the value wraps to 0.
    EXPECT_NEAR(loading.turn(), 0.25, 0.01);
    testenv::clock().advance(900);
    EXPECT_NEAR(loading.turn(), 0.0, 0.01);
    // Caption at 15 % of the half-height below the centre.
    const QRect caption = loading.captionRect();
    // The share applies to half the free height, not to half the widget: a caption 20 px high
    // would be centred at 100 + 0.15 * 90 = 113.5.
    EXPECT_NEAR(caption.center().y(), 100 + 0.15 * (200 - caption.height()) / 2.0, 2.0);
    // The track at the ring's left edge, the white arc at its right edge (t = 0).
    const QImage shown = grab();
    // Holds only at the start of a turn, so this picture has to be taken after the clock has
    // completed the full 1200 ms.
    EXPECT_EQ(shown.pixelColor(119, 100), QColor(Qt::white));
    // Grey at 20 % over black.
    EXPECT_NEAR(shown.pixelColor(81, 100).red(), 0x75 * 0.2, 4);

    loading.setLoading(false);
    EXPECT_FALSE(loading.isTurning());
}

// The suffix is compared with its case, so ".SVG" is treated as a bitmap. All three images are
// given a tint, but only the vector one applies it.
TEST(ImageWidget, OnlyALowerCaseSvgPathIsVectorAndTinted) {
    struct Case {
        const char* path;
        bool vector;
    };
    for (const Case& c : {Case{"assets/images/video_player/video_paly_volume.svg", true},
                          Case{"assets/images/video_player/video_paly_volume.SVG", false},
                          Case{"assets/images/video_player/video_paly_error.png", false}}) {
        ImageWidget image(c.path, 32, 24, QColor(Qt::white));
        SCOPED_TRACE(c.path);
        EXPECT_EQ(image.size(), QSize(32, 24));
        EXPECT_EQ(image.isVector(), c.vector);
        EXPECT_EQ(image.appliedTint().has_value(), c.vector);
    }
    ImageWidget volume("assets/images/video_player/video_paly_volume.svg", 32, 32, QColor(Qt::white));
    const QImage drawn = volume.grab().toImage();
    bool anyWhite = false;
    for (int y = 0; y < drawn.height(); ++y) {
        // One pixel of the exact tint is enough; edge pixels may be blended with what lies behind
        // them.
        for (int x = 0; x < drawn.width(); ++x) anyWhite |= drawn.pixelColor(x, y) == QColor(Qt::white);
    }
    EXPECT_TRUE(anyWhite) << "the tinted vector picture is drawn";
}

class FixedMouseRegionTest : public ::testing::Test {
protected:
    FixedMouseRegionTest() {
        // Counts the warps instead of moving the real pointer. The hook captures this fixture, so
        // the destructor has to remove it.
        pelk::setCursorWarpForTesting([this] { ++warps; });
    }
    ~FixedMouseRegionTest() override {
        pelk::setCursorWarpForTesting(nullptr);
        toolkit::setPlatformForTesting(std::nullopt);
    }
    int warps = 0;
};

TEST_F(FixedMouseRegionTest, OnlyAChangeToTheHiddenCursorPutsThePointerBackWhereCursorsNeedIt) {
    struct Case {
        const char* name;
        toolkit::Platform platform;
        // The shapes set one after another on the same region, like successive builds of a page.
        std::vector<Qt::CursorShape> builds;
        int warps;
    };
    // A new region does not count as hidden, so a first BlankCursor is already a change and warps
    // once. Setting it again adds nothing, nor does going back to the arrow. Linux and macOS never
    // warp here.
    const std::vector<Case> cases = {
        {"arrow then hidden on Windows", toolkit::Platform::windows, {Qt::ArrowCursor, Qt::BlankCursor}, 1},
        {"hidden built again", toolkit::Platform::windows, {Qt::BlankCursor, Qt::BlankCursor}, 1},
        {"hidden back to the arrow", toolkit::Platform::windows, {Qt::BlankCursor, Qt::ArrowCursor}, 1},
        {"arrow only", toolkit::Platform::windows, {Qt::ArrowCursor, Qt::ArrowCursor}, 0},
        {"hidden on Linux", toolkit::Platform::linux, {Qt::ArrowCursor, Qt::BlankCursor}, 0},
        {"hidden on macOS", toolkit::Platform::macos, {Qt::BlankCursor}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toolkit::setPlatformForTesting(c.platform);
        warps = 0;
        FixedMouseRegion region;
        for (const auto shape : c.builds) {
            region.setMouseCursor(shape);
            testenv::clock().advance(40);
        }
        // Lets the whole delay pass after the last shape while the region is still alive, so an
        // expected 0 means no warp was waiting.
        testenv::clock().advance(FixedMouseRegion::kWarpDelayMs);
        EXPECT_EQ(warps, c.warps);
    }
}

TEST(FrostedGlass, FillsItsRoundedBoxDarkAndLeavesTheCornersClear) {
    pelk::FrostedGlass glass(14);
    glass.resize(100, 60);
    glass.setBlur(true);
    const QImage drawn = glass.grab().toImage();
    const QColor inside = drawn.pixelColor(50, 30);
    // The mask drops the alpha byte, which has its own tolerance in the next check.
    EXPECT_EQ(inside.rgb() & 0xFFFFFF, QColor(0x1F, 0x20, 0x26).rgb() & 0xFFFFFF);
    EXPECT_NEAR(inside.alphaF(), 0.95, 0.01);
    EXPECT_EQ(drawn.pixelColor(0, 0).alpha(), 0);
    glass.setBorderRadius(pelk::BorderRadius::top(8));
    // With radius 14 this pixel would be clear: it lies about 17.7 px from the corner's centre at
    // (14, 46). It is filled only because top(8) leaves the bottom corners square.
    EXPECT_GT(glass.grab().toImage().pixelColor(1, 58).alpha(), 200) << "square bottom corners";
}

TEST(RotateLoadingImage, TurnsOnceEveryTwoSeconds) {
    pelk::RotateLoadingImage image("assets/images/video_player/video_paly_error.png");
    testenv::clock().advance(500);
    // 500 of 2000 ms is a quarter turn; at 2000 ms the value is back to 0.
    EXPECT_NEAR(image.turn(), 0.25, 0.01);
    testenv::clock().advance(1500);
    EXPECT_NEAR(image.turn(), 0.0, 0.01);
}

struct Row : pelk::ScrollToIndexBaseObject {};

class ScrollToIndexTest : public ::testing::Test {
protected:
    // The items are filled before the view is made, because the builder looks them up by index.
    // With keyed false the rows are built but never attached to their globalKey, so the controller
    // has no way to find them.
    std::unique_ptr<pelk::ScrollToIndex> list(int count, bool keyed = true) {
        items.clear();
        for (int i = 0; i < count; ++i) items.push_back(std::make_shared<Row>());
        auto view = std::make_unique<pelk::ScrollToIndex>(
            items,
            [this, keyed](int index) {
                auto* row = new QLabel(QString::number(index));
                if (keyed) items[static_cast<std::size_t>(index)]->globalKey->attach(row);
                return row;
            },
            &controller);
        // Small enough to scroll: 20 rows of 48 px make 960, so the bar can reach 810 and the
        // target of 240 is well within range.
        view->resize(200, 150);
        view->show();
        return view;
    }
    std::vector<std::shared_ptr<pelk::ScrollToIndexBaseObject>> items;
    pelk::ScrollToIndexController controller;
};

TEST_F(ScrollToIndexTest, BringsTheRowToTheTopInHalfASecondAndIgnoresWhatItCannotReach) {
    struct Case {
        const char* name;
        int count;
        bool keyed;
        int index;
        int offset;
    };
    // Only the first case moves. An index equal to the count is one past the last row, and must
    // leave the bar at 0 just like an empty list or a missing key.
    const std::vector<Case> cases = {
        {"a row further down", 20, true, 5, 5 * 48},
        {"an index equal to the count", 20, true, 20, 0},
        {"an empty list", 0, true, 0, 0},
        {"a row without its key", 20, false, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = list(c.count, c.keyed);
        controller.to(c.index);
        testenv::clock().advance(256);
        // About half of the 500 ms has passed: for the first case 120, give or take 13. Where
        // nothing may move the tolerance shrinks to 1.
        EXPECT_NEAR(view->verticalScrollBar()->value(), c.offset / 2, c.offset / 20 + 1);
        testenv::clock().advance(500);
        EXPECT_EQ(view->verticalScrollBar()->value(), c.offset);
    }
    controller.dispose();
    // After dispose() a further call must simply return.
    controller.to(3);
}

}  // namespace
