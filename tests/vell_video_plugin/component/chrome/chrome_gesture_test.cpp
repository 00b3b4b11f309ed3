/*
 * These tests drive the gesture layer of the full-screen page with simulated drags and check what
 * reaches the simulated engine, what the hint shows and what the layer's wrapper remembers.
 * `SetUp` fixes the system levels and opens the page. `vertical` and `horizontal` then return a
 * drag that is still pressed, so a test can look at the hint before calling `release`, which is
 * also when a seek is sent. The wrapper's levels and progress outlive a drag, so the order of
 * drags within a test matters.
 */
#include "tests/vell_video_plugin/component/chrome/chrome_page_fixture.h"
#include "vell_video_plugin/component/gesture/zenta_gesture_widget.h"
#include "vell_video_plugin/component/overlays/zenta_lock_widget.h"

using namespace vell;
using chrome::Drag;

namespace {

// Drags over the 960×540 full-screen page, away from its buttons. A drag starts once it
// has moved 12 px (reading the levels then), and each test moves on from there.
class GestureTest : public chrome::ChromePageTest {
protected:
    void SetUp() override {
        // Set before the page opens, so that a read made while opening already gets these values.
        engine.setSystemLevels(0.8, 0.4);
        openFullScreen();
        gesture = fullView<ZentaGestureWidget>("widgetGesture");
        // A failed assertion inside `openFullScreen` only leaves that helper. `fullView` then
        // returns null, and this check stops the test before its body runs.
        ASSERT_NE(gesture, nullptr);
    }
    // A vertical drag from (x, 400), started and then moved up by `up`.
    Drag vertical(int x, int up) {
        // The first move covers exactly the 12 px that start a drag. `up` comes on top of them,
        // and a negative value moves down.
        Drag drag(fullScreen, {x, 400});
        drag.to({x, 388}).to({x, 388 - up});
        return drag;
    }
    // A horizontal drag from (100, 300) right by `right` in all, in two moves.
    Drag horizontal(int right) {
        // Here the starting 12 px are part of `right`: for 240 the pointer goes from x = 100 to
        // 112 and then to 340.
        Drag drag(fullScreen, {100, 300});
        drag.to({112, 300}).to({100 + right, 300});
        return drag;
    }
    // Returns the values in call order, so tests can check both how many levels were sent and how
    // they progressed.
    std::vector<double> sent(const char* method) const {
        std::vector<double> out;
        for (const auto& call : engine.callsOf(method))
            out.push_back(call.arguments["percent"].get<double>());
        return out;
    }

    ZentaGestureWidget* gesture = nullptr;
};

}  // namespace

// Half the page height, 270 px, is worth the whole range. Moving up 135 px adds 0.5 to 0.8, and
// the 1.3 is capped at 1.0. The starting 12 px send nothing, hence a single call. x = 480 is the
// first column of the right half, the volume side.
TEST_F(GestureTest, AVerticalDragFromHalfTheWidthUpAQuarterTakesTheVolumeFrom08To1) {
    auto drag = vertical(480, 540 / 4);
    EXPECT_EQ(sent("setSystemVolume"), std::vector<double>{1.0});
    EXPECT_TRUE(gesture->hintVisible());
    EXPECT_EQ(gesture->slideType(), SlideType::volume);
    EXPECT_EQ(gesture->hintText(), "100%");
    EXPECT_EQ(gesture->hintIcon(), "assets/images/player_hint_area_volume_max.svg");
    EXPECT_DOUBLE_EQ(gesture->hintFill(), 1.0);
    drag.release();
    EXPECT_FALSE(gesture->hintVisible());
    EXPECT_EQ(gesture->wrapper()->volume(), 1.0);
}

TEST_F(GestureTest, TheLeftHalfMovesTheBrightnessAndLaterDragsGoOnFromThere) {
    // x = 479 is the last column of the left half. The level goes from 0.4 to 0.4 + 135/270 = 0.9.
    vertical(479, 135).release();
    // Ends at y = 658, below the page; `Drag` keeps sending moves to the view that was pressed.
    vertical(100, -270).release();
    // The first drag's first 12 px went while the levels were read; the second's count.
    const auto levels = sent("setBrightness");
    ASSERT_EQ(levels.size(), 3u) << ::testing::PrintToString(levels);
    EXPECT_NEAR(levels[0], 0.9, 1e-9);
    // 12 px of 270 is 24/540. The level is already known from the first drag, so the starting move
    // is applied too.
    EXPECT_NEAR(levels[1], 0.9 + 24.0 / 540, 1e-9);
    // 0.944 less 270/270 is negative, and is held at 0.
    EXPECT_EQ(levels[2], 0.0);
    EXPECT_TRUE(engine.callsOf("setSystemVolume").empty());
    EXPECT_EQ(engine.callsOf("getWinCurrentBrightness").size(), 2u) << "the keeper's and the first drag's";
}

TEST_F(GestureTest, ALevelTheSystemDoesNotGiveIsNeverSet) {
    // Null stands for a volume the system cannot report; the brightness is still available.
    engine.setSystemLevels(nullptr, 0.4);
    auto drag = vertical(700, 100);
    EXPECT_TRUE(engine.callsOf("setSystemVolume").empty());
    EXPECT_FALSE(gesture->hintVisible());
    drag.release();
    // -1 is the wrapper's value while no volume is known, and the drag must leave it so.
    EXPECT_EQ(gesture->wrapper()->volume(), -1.0);
}

TEST_F(GestureTest, AQuarterOfTheWidthRightAddsHalfToWhereTheLastDragLeftIt) {
    // Half the width, 480 px, is worth the whole duration, so 240 px adds 0.5.
    horizontal(240).release();
    EXPECT_DOUBLE_EQ(gesture->wrapper()->progress(), 0.5);
    auto drag = horizontal(240);
    EXPECT_DOUBLE_EQ(gesture->wrapper()->progress(), 1.0);
    EXPECT_EQ(gesture->hintText(), "1:02:05 / 1:02:05");
    EXPECT_TRUE(gesture->hintIcon().isEmpty());
    drag.release();
    // The target is in whole seconds, while the engine's `seekTo` takes milliseconds.
    EXPECT_EQ(gesture->seekTarget(), 3725);
    EXPECT_EQ(engine.callsOf("seekTo").back().arguments["location"], 3725000);
}

TEST_F(GestureTest, WithAnUnknownDurationThereIsNoHintAndNoSeekUnlessAnEarlierTargetExists) {
    auto* engineValue = player->controller();
    const auto known = engineValue->value();
    // The outer optional is filled and the inner one empty, which sets the duration to unknown
    // instead of keeping the old one.
    engineValue->setValue(
        known.copyWith({.duration = std::optional<std::optional<Duration>>(std::in_place, std::nullopt)}));
    auto drag = horizontal(100);
    EXPECT_FALSE(gesture->hintVisible());
    drag.release();
    EXPECT_TRUE(engine.callsOf("seekTo").empty());

    // With the duration back, a complete drag leaves a target for the second half of the test.
    engineValue->setValue(known);
    horizontal(240).release();
    const auto target = gesture->seekTarget();
    ASSERT_TRUE(target);
    const auto seeks = engine.callsOf("seekTo").size();
    engineValue->setValue(
        known.copyWith({.duration = std::optional<std::optional<Duration>>(std::in_place, std::nullopt)}));
    auto again = horizontal(100);
    EXPECT_FALSE(gesture->hintVisible());
    EXPECT_EQ(gesture->seekTarget(), target);
    engineValue->setValue(known);  // so that the player takes a seek at all
    again.release();
    ASSERT_EQ(engine.callsOf("seekTo").size(), seeks + 1) << "the earlier target is sought again";
    EXPECT_EQ(engine.callsOf("seekTo").back().arguments["location"], *target * 1000);
}

TEST_F(GestureTest, WhileLockedDragsChangeNothing) {
    // A move to the pressed point itself stays under the 12 px, so this counts as a tap and not a
    // drag.
    Drag(fullScreen, {200, 200}).to({200, 200}).release();  // shows the bars
    auto* lockButton = fullView<ZentaUnLockWidget>("widgetUnLock")->button();
    QTest::mouseClick(lockButton, Qt::LeftButton, {}, lockButton->rect().center());
    toolkit::drainPosted();
    ASSERT_TRUE(fullView<ZentaLockWidget>("widgetLock")->locked());
    // Unlocked, this drag would change the volume and the next one would seek.
    vertical(700, 100).release();
    horizontal(240).release();
    EXPECT_TRUE(engine.callsOf("setSystemVolume").empty());
    EXPECT_TRUE(engine.callsOf("seekTo").empty());
    EXPECT_EQ(gesture->wrapper()->progress(), 0.0);
}
