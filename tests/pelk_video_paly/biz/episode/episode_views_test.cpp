/*
 * Runs the next-episode views against a simulated player and a fixture folder: the alert that
 * counts down near the end, the next button with its hover card, and the toast for a failed
 * selection. The tests usually start drive_v1, wait until the video manager knows the next file,
 * then seek, play on or click. They judge the result by the widgets, the manager's state and the
 * recorded events. Playback is moved on through the environment, while toast and popover timers
 * are moved by advancing the test clock.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "pelk_video_paly/biz/episode/select_episode.h"
#include "pelk_video_paly/biz/episode/widgets/episode_auto_play_alert.h"
#include "pelk_video_paly/biz/episode/widgets/episode_info_view.h"
#include "pelk_video_paly/biz/episode/widgets/episode_thumbnail.h"
#include "pelk_video_paly/biz/episode/widgets/play_next_icon.h"
#include "pelk_video_paly/component/clamped_text.h"
#include "pelk_video_paly/component/popover.h"
#include "pelk_video_paly/store/app_store.h"
#include "pelk_video_paly/utils/window_service.h"
#include "pelk_video_paly/widgets/video_paly/dovr_toast.h"
#include "tests/pelk_video_paly/store/effects/playback_behaviour_env.h"
#include "tests/pelk_video_paly/store/effects/video_manager_env.h"

namespace pelk {
namespace episode_views_test {

using toolkit::Json;

// The first video of the fixture folder, whose next one is drive_v2, on a simulated
// clip of 600 s.
class EpisodeViewsTest : public ::testing::Test {
protected:
    testenv::PlaybackBehaviourEnv env;

    // The next file is found some time after playback starts, so the helper waits for it; the
    // alert has nothing to announce before that. A failed ASSERT here only leaves the helper, not
    // the calling test.
    void startFolderVideo() {
        env.start(testenv::PlaybackBehaviourEnv::cloudSource("drive_v1"));
        testenv::detail::settleOnRealEvents([] { return videoManager().nextFile.has_value(); }, 10000);
        ASSERT_TRUE(videoManager().nextFile);
        ASSERT_EQ((*videoManager().nextFile)["fid"], "drive_v2");
    }
    void waitForNext(const std::string& fid) {
        testenv::detail::settleOnRealEvents(
            [&] { return videoManager().nextFile && (*videoManager().nextFile)["fid"] == fid; }, 10000);
        ASSERT_TRUE(videoManager().nextFile);
    }
    // Reports the end of the clip on the newest texture, then runs another 1000 ms so that a
    // switch to the next episode can take place.
    void complete() {
        env.engine.reachEnd(*env.engine.lastTextureId());
        env.run(toolkit::delay(1000));
    }
    // Plays on for `ms` and notes what the alert said meanwhile.
    std::vector<std::string> watch(EpisodeAutoPlayAlert& alert, int ms) {
        std::vector<std::string> seen;
        // The alert is sampled every 100 ms and a text is noted only when it differs from the last
        // one, so 6500 ms give 65 samples but few entries.
        for (int i = 0; i < ms / 100; ++i) {
            env.run(toolkit::delay(100));
            const std::string now = alert.isShown() ? alert.countdownText().toStdString() : "hidden";
            if (seen.empty() || seen.back() != now) seen.push_back(now);
        }
        return seen;
    }
    std::size_t exposures() { return env.events("fact.exposure", "tvplay_auto").size(); }
    std::size_t quickSwitchClicks() { return env.events("fact.click", "tvplay_bottom_change").size(); }
};

TEST_F(EpisodeViewsTest, TheAlertCountsDownOnceAndTheNextEpisodePlaysAtTheEnd) {
    startFolderVideo();
    QWidget host;
    host.resize(1200, 700);
    auto& alert = *new EpisodeAutoPlayAlert(&host);
    host.show();
    alert.placeIn(QRect(0, 0, 1200, 700));
    // Seven seconds are left after this seek, too many for the alert. Playing on for 6500 ms
    // reaches 599.5 s, so the whole countdown is seen but the end is not.
    videoManager().seekTo(593);
    EXPECT_FALSE(alert.isShown());

    const auto seen = watch(alert, 6500);
    EXPECT_EQ(seen, (std::vector<std::string>{"hidden", "视频将在 5 秒后播放", "视频将在 4 秒后播放",
                                              "视频将在 3 秒后播放", "视频将在 2 秒后播放",
                                              "视频将在 1 秒后播放"}));
    // The countdown changed its text five times, yet it counts as one exposure.
    EXPECT_EQ(exposures(), 1u);
    // The panel is its own size, at the bottom left of the video area.
    EXPECT_EQ(alert.size(), QSize(397, 137));
    // QRect's bottom() is the last row inside the rectangle, so 1 is added to get the edge, 700 -
    // 92 = 608.
    EXPECT_EQ(alert.geometry().bottom() + 1, 700 - 92);
    ASSERT_TRUE(alert.info());
    // The title carries zero-width spaces (U+200B), which have to go before the text can be
    // compared with the plain name.
    EXPECT_EQ(alert.info()->title()->text().remove(QChar(0x200B)), QString::fromUtf8("第二集 山路.mp4"));

    complete();
    EXPECT_EQ(videoManager().video().fid, "drive_v2");
    EXPECT_FALSE(alert.isShown());
}

TEST_F(EpisodeViewsTest, ACancelledAlertLetsTheVideoEndAndTheNextVideosAlertWorksAgain) {
    startFolderVideo();
    EpisodeAutoPlayAlert alert;
    alert.placeIn(QRect(0, 0, 1200, 700));
    videoManager().seekTo(595);
    watch(alert, 1000);
    ASSERT_TRUE(alert.isShown());
    QTest::mouseClick(alert.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(alert.isShown());
    // Hiding the alert is not enough: this flag is what the end of the video has to respect, and
    // drive_v1 stays current below.
    EXPECT_TRUE(videoManager().cancelNextAutoPlay);
    // Progress goes on towards the end here, and must not bring the cancelled alert back.
    watch(alert, 2000);
    EXPECT_FALSE(alert.isShown());

    complete();
    EXPECT_EQ(videoManager().video().fid, "drive_v1");
    EXPECT_EQ(exposures(), 1u);

    // Any video played next has its own alert and exposure.
    env.run(videoManager().switchVideo("drive_v1", "第一集 海边.mp4"));
    // The alert needs the next file of the newly started video, so the seek waits for it.
    waitForNext("drive_v2");
    videoManager().seekTo(596);
    watch(alert, 1000);
    EXPECT_TRUE(alert.isShown());
    EXPECT_EQ(exposures(), 2u);
}

TEST_F(EpisodeViewsTest, ASeekAwayFromTheEndHidesTheAlertAndOneNearItShowsIt) {
    startFolderVideo();
    EpisodeAutoPlayAlert alert;
    alert.placeIn(QRect(0, 0, 1200, 700));
    videoManager().seekTo(595);
    // The seek to 595 leaves the alert hidden; it is the progress of the following second that
    // shows it.
    watch(alert, 1000);
    ASSERT_TRUE(alert.isShown());

    videoManager().seekTo(595);  // 5 s before the end: more than 4
    EXPECT_FALSE(alert.isShown());
    alert.cancel();
    // Three seconds are left, within the limit of 4 for a seek.
    videoManager().seekTo(597);
    EXPECT_TRUE(alert.isShown());  // a seek near the end shows it, also after a cancel
}

TEST_F(EpisodeViewsTest, TheAlertStandsCentredOverTheBarAndAtLeast20FromTheLeft) {
    startFolderVideo();
    EpisodeAutoPlayAlert alert;
    struct Case {
        int windowWidth;
        WindowStyle style;
        SubPanelState sub;
        int left;
    };
    // The second case shows the lower limit: a window 350 px narrower moves the centred alert 175
    // px left, from 177 to 2, which is raised to 20. The panel cases show that the window style
    // and the open sub panel count as well.
    const std::vector<Case> cases = {
        {1200, WindowStyle::normal, SubPanelState::none, 177},
        {850, WindowStyle::normal, SubPanelState::none, 20},
        {1500, WindowStyle::panel, SubPanelState::none, 150},
        {2000, WindowStyle::panel, SubPanelState::note, 222},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windowWidth);
        // The position follows the window size and the store, not the rectangle given to
        // placeIn(), which is 700 px wide in every case. These values are therefore set before the
        // alert is placed.
        windowService().windowSize = QSize(c.windowWidth, 800);
        store().mutableState().window.style = c.style;
        store().mutableState().window.subPanelState = c.sub;
        alert.placeIn(QRect(0, 0, 700, 600));
        alert.onDidUpdateProgress(596000, 600000);
        ASSERT_TRUE(alert.isShown());
        EXPECT_EQ(alert.x(), c.left);
        EXPECT_EQ(alert.width(), 397);
    }
}

TEST_F(EpisodeViewsTest, WithAutoPlayOffOrNoNextEpisodeTheAlertNeverShows) {
    startFolderVideo();
    EpisodeAutoPlayAlert alert;
    alert.placeIn(QRect(0, 0, 1200, 700));
    alert.onNextPlayVideoChange(std::nullopt);
    // Progress comes in milliseconds and a seek in seconds, so these calls leave 3 s and 2 s. Both
    // would show the alert if there were a next episode.
    alert.onDidUpdateProgress(597000, 600000);
    alert.onWillSeekPos(598, std::nullopt);
    EXPECT_FALSE(alert.isShown());

    // The next episode is given back, so that from here the setting alone keeps the alert hidden.
    alert.onNextPlayVideoChange(videoManager().nextFile);
    env.run([]() -> toolkit::Task<void> {
        auto setting = co_await videoManager().settingManager->setting();
        // The setting is changed through the pointer that setting() yields, with no separate save.
        setting->enableAutoPlayNextSeries = false;
    }());
    alert.onDidUpdateProgress(597000, 600000);
    alert.onWillSeekPos(598, std::nullopt);
    EXPECT_FALSE(alert.isShown());
    EXPECT_EQ(exposures(), 0u);
}

// "立即播放" reports and switches to the next episode; a newer switch that takes over
// leaves the window silent.
TEST_F(EpisodeViewsTest, PlayNowReportsAndSwitchesToTheNextEpisode) {
    testenv::RecordingManagerObserver switches;
    startFolderVideo();
    DovrToastWidget toast;
    EpisodeAutoPlayAlert alert;
    alert.placeIn(QRect(0, 0, 1200, 700));
    // The manager's own next file is drive_v2. Giving the alert drive_v4 proves that the button
    // plays the episode the alert shows.
    alert.onNextPlayVideoChange(Json{{"fid", "drive_v4"}, {"file_name", "第四集 归途.mp4"}});
    videoManager().seekTo(597);
    ASSERT_TRUE(alert.isShown());
    // The observer joins only now, so that its first call belongs to the click and not to the
    // start of drive_v1.
    videoManager().addObserver(&switches);
    QTest::mouseClick(alert.playButton(), Qt::LeftButton);
    // Waits in steps of 10 ms, at most 200 ms, and stops at the first call, so that the newer
    // switch below comes right behind this one.
    for (int i = 0; i < 20 && switches.calls.empty(); ++i) env.run(toolkit::delay(10));
    EXPECT_EQ(quickSwitchClicks(), 1u);
    ASSERT_FALSE(switches.calls.empty());
    EXPECT_EQ(switches.calls.front(), "willPlay drive_v4 VideoFromType.nextDialogPlay");

    env.run(videoManager().switchVideo("drive_v1", "第一集 海边.mp4", VideoFromType::seriesPanel));
    videoManager().removeObserver(&switches);
    // A toast appears only after the debounce time, so the clock must pass it before its absence
    // means anything.
    testenv::clock().advance(DovrToastController::kDebounceMs);
    EXPECT_FALSE(toast.isShown());
    EXPECT_EQ(videoManager().video().fid, "drive_v1");
}

// The episode's play information brings no address: the window says so, once.
TEST_F(EpisodeViewsTest, SelectingAnEpisodeWithoutAnAddressSaysSo) {
    startFolderVideo();
    DovrToastWidget toast;
    CloudEpisodeFileInfo noData;
    noData.fid = "drive_v3";
    noData.file_name = "第三集 夜景.mp4";
    env.run(store().dispatch(selectEpisode(noData)));
    // The selection takes effect even though no address was found; only the toast tells of the
    // failure.
    EXPECT_EQ(videoManager().video().fid, "drive_v3");
    testenv::clock().advance(DovrToastController::kDebounceMs);
    EXPECT_TRUE(toast.isShown());
    EXPECT_EQ(toast.text(), QString::fromUtf8("获取播放地址失败"));
    testenv::clock().advance(DovrToastController::kShowMs);
    EXPECT_FALSE(toast.isShown());

    // A playable episode says nothing.
    CloudEpisodeFileInfo playable;
    playable.fid = "drive_v1";
    env.run(store().dispatch(selectEpisode(playable)));
    testenv::clock().advance(DovrToastController::kDebounceMs);
    EXPECT_FALSE(toast.isShown());
}

TEST_F(EpisodeViewsTest, TheNextButtonsCardShowsTheEpisodeAndTwoQuickTapsSwitchOnce) {
    startFolderVideo();
    auto window = std::make_unique<QWidget>();
    window->resize(800, 400);
    auto* icon = new PlayNextIcon(window.get());
    icon->move(100, 300);
    window->show();
    ASSERT_EQ(icon->size(), QSize(44, 32));

    // The pointer is first put beside the button, so that the second move enters it and opens the
    // card.
    QTest::mouseMove(window->windowHandle(), QPoint(10, 10));
    QTest::mouseMove(window->windowHandle(), QPoint(120, 310));
    ASSERT_TRUE(icon->popover()->isOpen());
    // The geometry is read after the opening animation has run its time.
    testenv::clock().advance(Popover::kAnimationMs);
    QWidget* card = icon->popover()->content();
    EXPECT_EQ(card->height(), 125);
    // Right edge 302 px right of the button's, bottom edge 84 px above its bottom.
    EXPECT_EQ(icon->popover()->contentGeometry().right(), icon->geometry().right() + 302);
    EXPECT_EQ(icon->popover()->contentGeometry().bottom(), icon->geometry().bottom() - 84);
    const auto* info = card->findChild<EpisodeInfoView*>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->thumbnail()->size(), QSize(99, 62));
    EXPECT_EQ(info->thumbnail()->status(), NetworkImage::Status::empty);
    EXPECT_EQ(info->title()->text().remove(QChar(0x200B)), QString::fromUtf8("第二集 山路.mp4"));
    EXPECT_EQ(info->detail()->text(), QString::fromUtf8("00:04    10.0 MB"));
    const auto* label = card->findChild<ClampedText*>("nextLabel");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QString::fromUtf8("下个视频"));

    testenv::RecordingManagerObserver switches;
    videoManager().addObserver(&switches);
    // The clicks are 500 ms apart. Both are reported, but only the first leads to a switch, so two
    // click events stand against a single willPlay. The 1000 ms run afterwards gives a second
    // switch time to show up.
    QTest::mouseClick(icon, Qt::LeftButton);
    testenv::clock().advance(500);
    QTest::mouseClick(icon, Qt::LeftButton);
    env.run(toolkit::delay(1000));
    videoManager().removeObserver(&switches);
    EXPECT_EQ(quickSwitchClicks(), 2u);
    EXPECT_EQ(switches.calls, (std::vector<std::string>{"willPlay drive_v2 VideoFromType.toolbarNext"}));

    // Leaving closes the card after 200 ms.
    QTest::mouseMove(window->windowHandle(), QPoint(10, 10));
    // The close delay and the closing animation follow one another, so the clock has to cover
    // their sum.
    testenv::clock().advance(Popover::kCloseDelayMs + Popover::kAnimationMs);
    EXPECT_FALSE(icon->popover()->isOpen());
}

TEST_F(EpisodeViewsTest, WithoutANextEpisodeTheButtonIsAnEmptyBox) {
    // A local source brings no next episode, so the button shrinks to 0 x 0 and lets the mouse
    // through instead of disappearing from the layout.
    env.launch(testenv::PlaybackBehaviourEnv::localSource());
    PlayNextIcon icon;
    EXPECT_EQ(icon.size(), QSize(0, 0));
    EXPECT_TRUE(icon.testAttribute(Qt::WA_TransparentForMouseEvents));
    // An empty thumbnail address does not matter: having a next episode is enough to give the
    // button its 44 x 32 box, and losing it takes the box away again.
    icon.onNextPlayVideoChange(Json{{"fid", "x"}, {"file_name", "x.mp4"}, {"big_thumbnail", ""}});
    EXPECT_EQ(icon.size(), QSize(44, 32));
    icon.onNextPlayVideoChange(std::nullopt);
    EXPECT_EQ(icon.size(), QSize(0, 0));
}

}  // namespace episode_views_test
}  // namespace pelk
