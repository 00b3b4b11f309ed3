#include "pelk_video_paly/biz/common/toast.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <functional>

#include "pelk_video_paly/biz/common/show_strong_toast.h"
#include "pelk_video_paly/biz/common/strong_toast.h"
#include "pelk_video_paly/biz/common/toast_overlay.h"
#include "pelk_video_paly/biz/common/toast_playback_toast.h"
#include "pelk_video_paly/component/image_widget.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/playback_toast.h"
#include "pelk_video_paly/store/window_actions.h"
#include "tests/support/test_env.h"
#include "toolkit/ui/lottie_view.h"

using pelk::Toast;
using pelk::ToastMessage;
using pelk::ToastOptions;
using pelk::ToastOverlay;
using pelk::ToastType;

namespace {

// Copies the text out, so the result stays good after the service moves on. No toast gives
// nullopt, which differs from a toast with an empty text.
std::optional<std::string> shownText() {
    const auto& current = Toast::instance().current();
    return current ? std::optional(current->text) : std::nullopt;
}

// The service's life of a toast on the fake clock, step by step.
TEST(ToastService, EdgeCasesOfTheToastsLife) {
    // The text and the showing flag are checked apart because they end at different moments. A
    // fading toast still has its text while showing is already false, and a disabled or cleared
    // one has lost its text while showing stays true until its timer runs.
    struct Step {
        // Must not decrease from one step to the next, because the loop moves the clock by the
        // difference.
        std::int64_t at;  // ms since the case began
        std::function<void()> act;
        std::optional<std::string> shown;
        bool showing;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Returns the call instead of making it, so the toast starts only when its step is reached.
    // The text is kept as a pointer, which is fine for the literals used here.
    const auto plain = [](const char* text, std::int64_t duration = Toast::kDefaultDuration) {
        return [text, duration] {
            Toast::toast(text, ToastOptions{.duration = duration, .type = ToastType::text});
        };
    };
    // For steps that only let time pass and then look.
    const auto nothing = [] {};
    // A toast counts as showing for its duration plus 100 ms, then fades for 200 ms. The default
    // one therefore ends its showing at 1600 and is gone at 1800; one started at 300 does so at
    // 1900 and 2100. In the third case the new toast comes at 1700, inside the old one's fade: the
    // old one would have vanished at 1800, yet the new one is still there at 1900 and ends its
    // showing at 1700 + 1600 = 3300.
    const std::vector<Case> cases = {
        {"an empty message without a child changes nothing",
         {{0, plain("a"), "a", true},
          {500, plain(""), "a", true},
          {1600, nothing, "a", false},
          {1800, nothing, std::nullopt, false}}},
        {"a second toast 300 ms on replaces the first at once and stays 1600 ms before fading",
         {{0, plain("first"), "first", true},
          {300, plain("second"), "second", true},
          {1899, nothing, "second", true},
          {1900, nothing, "second", false},
          {2100, nothing, std::nullopt, false}}},
        {"a toast during the fade of the previous one replaces it; nothing of the old one ends it",
         {{0, plain("old"), "old", true},
          {1700, plain("new"), "new", true},
          {1900, nothing, "new", true},
          {3300, nothing, "new", false},
          {3500, nothing, std::nullopt, false}}},
        {"3000 ms: fully visible for 3100 ms, gone after 3300 ms",
         {{0, plain("long", 3000), "long", true},
          {3099, nothing, "long", true},
          {3100, nothing, "long", false},
          {3299, nothing, "long", false},
          {3300, nothing, std::nullopt, false}}},
        {"disabled: the shown toast goes at once, later ones are dropped, none comes back",
         {{0, plain("shown"), "shown", true},
          {100, [] { Toast::disable(); }, std::nullopt, true},
          {200, plain("dropped"), std::nullopt, true},
          {1600, nothing, std::nullopt, false},
          {2000, [] { Toast::enable(); }, std::nullopt, false},
          {2100, plain("after"), "after", true},
          {3800, nothing, "after", false},
          {3900, nothing, std::nullopt, false}}},
        {"a cleared toast goes; its hide timer only ends the showing",
         {{0, plain("cleared"), "cleared", true},
          {500, [] { Toast::clear(); }, std::nullopt, true},
          {1600, nothing, std::nullopt, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken once per case, since the clock is never set back between cases and step times
        // count from here.
        const std::int64_t start = testenv::clock().nowMs();
        for (const auto& step : c.steps) {
            // The clock moves before the step acts, so timers due at exactly this moment have
            // already run when the step looks. That is why the default toast is no longer showing
            // at 1600.
            testenv::clock().advance(start + step.at - testenv::clock().nowMs());
            step.act();
            SCOPED_TRACE("at " + std::to_string(step.at));
            EXPECT_EQ(shownText(), step.shown);
            EXPECT_EQ(Toast::instance().showing(), step.showing);
        }
        // Runs out what the case left behind, so the next one starts with no toast and no pending
        // timer.
        testenv::clock().advance(Toast::kDefaultLifetimeMs);
        // Keeps a case that ends disabled from having the next case's toasts dropped.
        Toast::enable();
    }
}

TEST(ToastService, AChildIsEnoughAndPlaybackToastsComeAsSpeedOrText) {
    // With an empty text the child factory alone has to make the message count; the same call
    // without it would change nothing.
    Toast::toast("", ToastOptions{.child = [] { return new QLabel("x"); }});
    ASSERT_TRUE(Toast::instance().current());
    EXPECT_TRUE(Toast::instance().current()->child);

    // Connects playbackToast() to the Toast service, so the two calls below can be read back from
    // Toast::instance().
    pelk::installToastForPlayback();
    pelk::playbackToast().toast("1.5X倍速播放中", pelk::PlaybackToastKind::speed);
    // The whole message is compared, so the fields not named here must have kept their defaults:
    // no button, no icon, not clickable.
    EXPECT_EQ(Toast::instance().current(),
              (ToastMessage{.text = "1.5X倍速播放中", .type = ToastType::speed, .duration = 1500}));
    pelk::playbackToast().toast("字幕加载中...", pelk::PlaybackToastKind::text);
    EXPECT_EQ(Toast::instance().current()->type, ToastType::text);
    // Takes the connection out again, because it is global and would outlive this test.
    pelk::setPlaybackToast(nullptr);
    testenv::clock().advance(Toast::kDefaultLifetimeMs);
}

TEST(ToastService, AStrongToastCarriesItsIconAndButtonAndTheButtonRunsItsCallback) {
    int taps = 0;
    // The callback holds a reference to the local counter, so it must not be run after this test
    // returns.
    Toast::strongToast("已导出到视频所在目录", "icon.png", 3000, "去查看", [&] { ++taps; });
    // The clickable flag is not passed in: it follows from the button text, true for the text
    // given here and false for the empty one below.
    EXPECT_EQ(Toast::instance().current(), (ToastMessage{.text = "已导出到视频所在目录",
                                                         .type = ToastType::strong,
                                                         .clickable = true,
                                                         .duration = 3000,
                                                         .icon = "icon.png",
                                                         .buttonText = "去查看"}));
    Toast::tapButton();
    EXPECT_EQ(taps, 1);
    // A toast that replaces it takes its button away; without a button text it is not
    // clickable.
    Toast::strongToast("文稿原文正在导出", "", Toast::kDefaultDuration, "");
    EXPECT_FALSE(Toast::instance().current()->clickable);
    // Tapping now must do nothing. A count of 2 would mean that the first toast's callback had
    // outlived its toast.
    Toast::tapButton();
    EXPECT_EQ(taps, 1);
    testenv::clock().advance(Toast::kDefaultLifetimeMs);
    EXPECT_EQ(shownText(), std::nullopt);
}

// The flag given to showStrongToast picks the icon, success for true and failure for false. No
// time passes between the calls, so each toast is read as the direct replacement of the one
// before.
TEST(ToastService, StrongToastsPickTheirIcons) {
    pelk::showStrongToast("已保存", true);
    EXPECT_EQ(Toast::instance().current()->icon, "assets/images/video_player/ai_tip_success.png");
    EXPECT_EQ(Toast::instance().current()->duration, Toast::kDefaultDuration);
    pelk::showStrongToast("失败了", false);
    EXPECT_EQ(Toast::instance().current()->icon, "assets/images/video_player/ai_tip_fail.png");
    EXPECT_EQ(shownText(), "失败了");
    Toast::showSuccess();
    EXPECT_EQ(Toast::instance().current(),
              (ToastMessage{.text = "笔记初始化成功",
                            .type = ToastType::strong,
                            .duration = Toast::kDefaultDuration,
                            .icon = "assets/images/video_player/ai_tip_success.png"}));
    testenv::clock().advance(Toast::kDefaultLifetimeMs);
}

// A window with a video stand-in under the toasts: a widget that counts its clicks.
class ToastOnWindow : public ::testing::Test {
protected:
    // Counts presses rather than full clicks. QTest::mouseClick sends one press and one release,
    // so one click adds exactly one.
    class ClickCounter : public QWidget {
    public:
        using QWidget::QWidget;
        int clicks = 0;

    protected:
        void mousePressEvent(QMouseEvent*) override { ++clicks; }
    };

    // The overlay is created after the video because Qt stacks later siblings on top; the other
    // way round the video would cover the toasts. Both are children of the window and are deleted
    // with it.
    ToastOnWindow() {
        window.resize(1200, 678);
        video = new ClickCounter(&window);
        video->setGeometry(window.rect());
        overlay = new ToastOverlay(&window);
        Toast::setContext(&window);
        window.show();
    }
    ~ToastOnWindow() override {
        // Runs while the window and the overlay still exist, so the last hide and fade act on live
        // widgets. The extra 3000 ms covers the tests that ask for a longer toast.
        testenv::clock().advance(Toast::kDefaultLifetimeMs + 3000);
        // The window dies right after this body, so the shared service must let go of it first.
        Toast::setContext(nullptr);
    }

    // The widget of the toast now drawn, or null when there is none. Ask again after each new
    // toast instead of keeping the pointer.
    QWidget* content() const { return overlay->content(); }

    QWidget window;
    ClickCounter* video;
    ToastOverlay* overlay;
};

TEST_F(ToastOnWindow, HangsSixtyPixelsDownCentredAndShiftedOutsideTheNormalStyle) {
    Toast::showText("上次观看至 01:05  已为你自动续播");
    ASSERT_TRUE(content());
    const QRect normal = content()->geometry();
    EXPECT_EQ(normal.top(), 60);
    // Half of the 1200 pixel width; the tolerance of 1 absorbs whole-pixel rounding when the
    // toast's width is odd or even.
    EXPECT_NEAR(normal.center().x(), 600, 1);
    EXPECT_EQ(normal.height(), pelk::StrongToast::kHeight);

    pelk::store().dispatch(pelk::UpdateWindowStateAction{.style = pelk::WindowStyle::panel});
    // Moves no time, but lets work that is already due run, so the new position is in place before
    // it is read.
    testenv::clock().advance(0);
    EXPECT_NEAR(content()->geometry().center().x(), 600 - 178, 1);
    // The store is shared, so a panel style left here would shift the toasts of later tests.
    pelk::store().dispatch(pelk::UpdateWindowStateAction{.style = pelk::WindowStyle::normal});
}

// The moments follow from 3000 + 100 + 200: 3099 is the last fully opaque millisecond, 3099 + 101
// = 3200 lies halfway through the fade, and 3300 is its end.
TEST_F(ToastOnWindow, OpaqueUntilItsFadeThenGone) {
    Toast::toast("三秒", ToastOptions{.duration = 3000, .type = ToastType::text});
    testenv::clock().advance(3099);
    EXPECT_DOUBLE_EQ(overlay->opacity(), 1.0);
    testenv::clock().advance(101);
    EXPECT_GT(overlay->opacity(), 0.0);
    EXPECT_LT(overlay->opacity(), 1.0);
    testenv::clock().advance(100);
    EXPECT_EQ(content(), nullptr);
}

TEST_F(ToastOnWindow, APlainToastLetsTheClickThroughAClickableOneTakesItOnItsButton) {
    Toast::showText("静音了没有");
    ASSERT_TRUE(content());
    const QPoint under = content()->geometry().center();
    // This lookup is the real test. mouseClick delivers to the widget it is given, so the click
    // proves something only because childAt found the video and not the toast lying above it.
    QWidget* hit = window.childAt(under);
    ASSERT_EQ(hit, video);
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&window, under));
    EXPECT_EQ(video->clicks, 1) << "the click under a plain toast reaches the video";

    int taps = 0;
    Toast::strongToast("已导出", "assets/images/video_player/ai_tip_success.png", 3000, "去查看",
                       [&taps] { ++taps; });
    auto* capsule = content()->findChild<pelk::StrongToast*>();
    ASSERT_TRUE(capsule && capsule->button());
    // The button's centre is turned into window coordinates, so the hit is looked up from the
    // window down, as for a real click.
    const QPoint onButton = capsule->button()->mapTo(&window, capsule->button()->rect().center());
    hit = window.childAt(onButton);
    ASSERT_TRUE(hit);
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&window, onButton));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(video->clicks, 1) << "the button's click does not reach the video";
    EXPECT_EQ(shownText(), "已导出") << "a tap does not close the toast";
}

TEST_F(ToastOnWindow, TypeIconsSpeedAnimationAndVolumePictures) {
    pelk::installToastForPlayback();
    pelk::playbackToast().toast("1.5X倍速播放中", pelk::PlaybackToastKind::speed);
    ASSERT_TRUE(content());
    // Takes the first label found below the content, which has to be the one with the message.
    EXPECT_EQ(content()->findChild<QLabel*>()->text(), "1.5X倍速播放中");
    auto* animation = content()->findChild<toolkit::LottieView*>();
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->size(), QSize(32, 32));
    EXPECT_TRUE(animation->isLoaded());
    pelk::setPlaybackToast(nullptr);

    // Both toasts have the volume type, so the picture is chosen by the text: the mute word gets
    // the mute picture, a percentage the normal one.
    for (const auto& [message, picture] : std::vector<std::pair<std::string, QString>>{
             {"静音", "video_paly_volume_mute.svg"}, {"35%", "video_paly_volume.svg"}}) {
        Toast::toast(message, ToastType::volume);
        auto* icon = content()->findChild<pelk::ImageWidget*>();
        ASSERT_TRUE(icon) << message;
        // The slash makes the whole file name match, not just the end of a longer name.
        EXPECT_TRUE(icon->image().endsWith("/" + picture)) << message;
        EXPECT_EQ(icon->appliedTint(), QColor(Qt::white));
    }
    Toast::showText("<b>曲目</b>");
    // QLabel by default guesses whether a text is rich text, and would draw these tags as bold
    // type instead of showing them.
    EXPECT_EQ(content()->findChild<QLabel*>()->textFormat(), Qt::PlainText)
        << "outside names show as they are";
    EXPECT_EQ(content()->findChild<pelk::ImageWidget*>(), nullptr) << "a text toast has no icon";
}

// An overlay alone is not enough to draw: without setContext the toast is accepted by the service
// but gets no widget. The fixture above resets the context to null, so this holds in whatever
// order the tests run.
TEST(ToastWithoutWindow, NothingIsDrawnBeforeTheVideoWindowSetsItself) {
    QWidget audioWindow;
    ToastOverlay overlay(&audioWindow);
    Toast::showText("无处可画");
    EXPECT_EQ(overlay.content(), nullptr);
    testenv::clock().advance(Toast::kDefaultLifetimeMs);
}

}  // namespace
