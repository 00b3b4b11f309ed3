#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QLayout>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>
#include <string>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_rows.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_scroll.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_settings_widget.h"
#include "pelk_video_paly/biz/subtitle/widgets/subtitle_track_panels.h"
#include "pelk_video_paly/component/popover.h"
#include "pelk_video_paly/electron_channel.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/store/effects/kestel_controller.h"
#include "pelk_video_paly/store/effects/video_manager.h"
#include "pelk_video_paly/store/effects/video_manager_behaviour.h"
#include "pelk_video_paly/store/effects/video_playback_hooks.h"
#include "pelk_video_paly/store/video_actions.h"
#include "pelk_video_paly/store/window_actions.h"
#include "pelk_video_paly/utils/idle.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/control_bar.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/toolbar.h"
#include "pelk_video_paly/widgets/video_paly/video.h"
#include "pelk_video_paly/widgets/video_paly/widget/subtitle/subtitle_render.h"
#include "plugins/mpv_engine/mpv_engine.h"
#include "tests/pelk_video_paly/store/effects/playback_behaviour_env.h"
#include "tests/pelk_video_paly/support/playback_on_mpv.h"
#include "tests/pelk_video_paly/support/screenshot.h"
#include "tests/plugins/mpv_engine/real_time_follower.h"
#include "tests/support/subtitled_clip.h"
#include "tests/support/test_env.h"
#include "toolkit/async/event_loop.h"
#include "vell_video_plugin/core/zenta_player_controller.h"

namespace {

using pelk::Subtitle;
using pelk::SubtitleMainPanel;
using pelk::SubtitleRender;
using pelk::SubtitleSettingsWidget;

// The clip's one cue, on screen for its whole minute.
constexpr const char* kLine = "字幕 over the picture";
// The clip's one colour, as ffmpeg is given it and as it comes back from H.264.
constexpr const char* kPictureColour = "0x305080";
const QColor kPicture(0x30, 0x50, 0x80);

::testing::AssertionResult near(QColor actual, QColor expected, int tolerance = 8) {
    if (std::abs(actual.red() - expected.red()) <= tolerance &&
        std::abs(actual.green() - expected.green()) <= tolerance &&
        std::abs(actual.blue() - expected.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual.name().toStdString() << " where " << expected.name().toStdString() << " was expected";
}

// `over`, with its alpha, drawn over the opaque `under`.
QColor blended(QColor over, QColor under) {
    const auto mix = [&](int top, int bottom) {
        return qRound((top * over.alpha() + bottom * (255 - over.alpha())) / 255.0);
    };
    return {mix(over.red(), under.red()), mix(over.green(), under.green()), mix(over.blue(), under.blue())};
}

// The video window of a local clip with an embedded subtitle track, playing on the
// libmpv engine in a real X window: the user's pointer opens the subtitle pop-up, and
// what mpv plays and draws is read from mpv and from the window's pixels.
class SubtitleOnMpv : public testenv::PlaybackOnMpv {
protected:
    void SetUp() override {
        if (!startEngine()) GTEST_SKIP() << kNeedsXvfb;
        clip = testenv::makeSubtitledClip(folder.path(), {QString::fromUtf8(kLine)}, 60000, 60000,
                                          kPictureColour, QString::fromUtf8("中文"));
        pelk::setPlaybackHooks(std::make_shared<pelk::VideoPlaybackHooks>());
        pelk::electronChannel().initArgs(
            {"--env=daily", "--playerId=p1", "--type=video", "--subType=", "--from=103001",
             "--filePath=" + clip.clip.toStdString(), "--fileName=subtitled.mkv", "--uid=u1"});
        video = std::make_unique<pelk::Video>();
        video->resize(1200, 678);
        video->show();
        runUntil(
            [&] {
                return video->windowHandle()->isExposed() && video->playerView() &&
                       pelk::videoManager().vellPlayer() && pelk::videoManager().vellPlayer()->isPlaying();
            },
            "the clip to play");
        pelk::store().dispatch(pelk::UpdateWindowStateAction{.style = pelk::WindowStyle::normal});
        pelk::store().dispatch(pelk::ToolbarShowAction{.hoverOff = false});
        player = *engine->lastTextureId();
        runUntil([&] { return control()->buttonText() == "字幕"; }, "the subtitle button");
    }

    void TearDown() override {
        if (!engine) return;
        testenv::settleCloudRequests();
        video.reset();
        destroyPlayer();
        testenv::clock().advance(pelk::Toast::kDefaultLifetimeMs + Subtitle::kExitDelayMs);
        pelk::setPlaybackHooks(nullptr);
        releaseEngine();
    }

    // The window asks for the user's information too.
    void answerShell() override {
        window.answerUserInfo();
        PlaybackOnMpv::answerShell();
    }

    Subtitle* control() const {
        return static_cast<Subtitle*>(video->toolbar()->controlBar()->view(pelk::ControlBarPlace::Subtitle));
    }
    SubtitleRender* line() const { return video->subtitleRender(); }
    template <class T>
    T* panel() const {
        return dynamic_cast<T*>(control()->panelView());
    }
    std::string mpv(const char* property) const { return engine->propertyText(player, property); }

    // The X server's pointer and Qt's idea of it both go there: a window that came up
    // under a resting pointer has had no move of it yet.
    void pointTo(QWidget* widget, QPoint at) {
        QCursor::setPos(widget->mapToGlobal(at));
        QTest::mouseMove(video->windowHandle(), widget->mapTo(video.get(), at));
        const QPointer<QWidget> alive(widget);
        runUntil([&] { return !alive || alive->underMouse(); }, "the pointer over the widget");
        ASSERT_TRUE(alive) << "the widget was rebuilt under the pointer";
    }
    void openPopUp() {
        pelk::useIdle().holdOn();
        pointTo(video.get(), {600, 200});
        pointTo(control(), control()->rect().center());
        runUntil([&] { return control()->popover()->isFullyOpen(); }, "the pop-up to open");
    }
    void click(QWidget* widget) {
        ASSERT_TRUE(widget);
        pointTo(widget, widget->rect().center());
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
    // Opens the pop-up and picks the clip's own track from its list.
    void pickTheTrack() {
        openPopUp();
        auto* main = panel<SubtitleMainPanel>();
        ASSERT_TRUE(main);
        ASSERT_TRUE(main->trackList());
        ASSERT_EQ(main->trackList()->rowCount(), 1);
        click(main->trackList()->column()->layout()->itemAt(0)->widget());
        runUntil([&] { return line()->isShowing() && pelk::Toast::instance().current(); },
                 "the line and the toast");
    }
    // The line's box in the window.
    QRect boxInWindow() const { return line()->boxRect().translated(line()->pos()); }

    QTemporaryDir folder;
    testenv::SubtitledClip clip;
    std::unique_ptr<pelk::Video> video;
    std::int64_t player = 0;
};

TEST_F(SubtitleOnMpv, TheEmbeddedTrackPickedInThePanelDrawsMpvsTextOverThePicture) {
    openPopUp();
    EXPECT_EQ(control()->popover()->contentGeometry().width(), 186);
    ASSERT_TRUE(panel<SubtitleMainPanel>());
    EXPECT_FALSE(panel<SubtitleMainPanel>()->entry(QStringLiteral("关闭字幕"))) << "nothing is shown yet";
    pickTheTrack();

    const auto& toast = pelk::Toast::instance().current();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text, "字幕加载成功");
    EXPECT_EQ(toast->duration, 3000);
    EXPECT_EQ(mpv("sid"), "1");
    EXPECT_EQ(mpv("sub-text"), kLine);
    EXPECT_EQ(line()->shownText(), QString::fromUtf8(kLine)) << "the text is mpv's";

    // The pointer away from the button, so that the pop-up has closed over the picture.
    pointTo(video.get(), {600, 200});
    runFor(300);
    const QImage shown = testenv::screenshot(video.get(), "subtitle_line_on_mpv");
    const QRect box = boxInWindow();
    ASSERT_FALSE(box.isEmpty());
    EXPECT_EQ(box.bottom() + 1, line()->geometry().bottom() + 1 - 80) << "80 px above the bottom";
    EXPECT_NEAR(box.center().x(), line()->geometry().center().x(), 1);
    const QColor picture = shown.pixelColor(box.left() - 20, box.center().y());
    ASSERT_TRUE(near(picture, kPicture)) << "the clip's picture beside the line";
    // Black at 30 % over the picture, with rounded 10 px corners whose outer pixel stays
    // the picture's.
    EXPECT_TRUE(
        near(shown.pixelColor(box.left() + 6, box.center().y()), blended(QColor(0, 0, 0, 0x4C), picture), 4));
    EXPECT_TRUE(near(shown.pixelColor(box.left() + 1, box.top() + 1), picture, 4));
    EXPECT_TRUE(
        near(shown.pixelColor(box.left() + 6, box.top() + 6), blended(QColor(0, 0, 0, 0x4C), picture), 4));
    int white = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) white += shown.pixelColor(x, y).lightness() > 200;
    EXPECT_GT(white, 40) << "the text is drawn in white";

    // "关闭字幕": the entries go at once, then the line, and mpv plays no track.
    openPopUp();
    auto* main = panel<SubtitleMainPanel>();
    ASSERT_TRUE(main);
    ASSERT_TRUE(main->entry(QStringLiteral("字幕设置")));
    click(main->entry(QStringLiteral("关闭字幕")));
    // At once: the click closes the pop-up, or leaves it without both entries.
    main = panel<SubtitleMainPanel>();
    EXPECT_TRUE(!main ||
                (!main->entry(QStringLiteral("字幕设置")) && !main->entry(QStringLiteral("关闭字幕"))));
    runUntil([&] { return !line()->isShowing() && mpv("sid") == "no"; }, "the line to go");
    pointTo(video.get(), {600, 200});
    runFor(300);
    const QImage closed = video->grab().toImage();
    EXPECT_TRUE(near(closed.pixelColor(box.left() + 6, box.center().y()), picture, 4)) << "the box is gone";
    openPopUp();
    main = panel<SubtitleMainPanel>();
    ASSERT_TRUE(main);
    EXPECT_FALSE(main->entry(QStringLiteral("字幕设置")));
    EXPECT_FALSE(main->entry(QStringLiteral("关闭字幕")));
}

// The offset the settings page steps in 50 ms is mpv's subtitle delay in seconds, with
// its sign: a negative offset shows the lines earlier.
TEST_F(SubtitleOnMpv, TheSettingsOffsetIsMpvsSubtitleDelayInSeconds) {
    pickTheTrack();
    openPopUp();
    click(panel<SubtitleMainPanel>()->entry(QStringLiteral("字幕设置")));
    // Each step rebuilds the page from the store: the button is looked up afresh.
    const auto press = [&](QRect (SubtitleSettingsWidget::*button)() const) {
        auto* settings = panel<SubtitleSettingsWidget>();
        ASSERT_TRUE(settings);
        const QPoint at = (settings->*button)().center();
        pointTo(settings, at);
        QWidget* target = settings->childAt(at);
        if (!target) target = settings;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(settings, at));
        toolkit::drainPosted();
    };
    for (int i = 0; i < 3; ++i) press(&SubtitleSettingsWidget::minusRect);
    EXPECT_EQ(pelk::store().state().videoSubtitleState.subtitleTimeOffset, -150);
    EXPECT_EQ(SubtitleSettingsWidget::offsetText(pelk::store().state().videoSubtitleState.subtitleTimeOffset),
              "-0.15s");
    runUntil([&] { return mpv("sub-delay") == "-0.150000"; }, "mpv's delay -0.15 s");
    press(&SubtitleSettingsWidget::plusRect);
    runUntil([&] { return mpv("sub-delay") == "-0.100000"; }, "mpv's delay -0.1 s");
    EXPECT_EQ(pelk::store().state().videoSubtitleState.subtitleTimeOffset, -100);
}

}  // namespace
