/*
 * Checks the audio player window from its title text to its play list, first two pure functions
 * and then the whole screen with a player engine and a cloud server of the test. The AudioScreen
 * fixture opens the window; tests then click, hover or dispatch to the store, let time pass with
 * settle(), and read the widgets, the store and the click reports sent to the shell. Where real
 * work has to finish, such as loading the file, settleOnRealEvents() waits for a condition. Many
 * of the times in settle() match an animation or a one-second limit on clicks, so changing either
 * side means changing the other.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

#include "pelk_video_paly/bridge/bridge.h"
#include "pelk_video_paly/bridge/inbound_handlers.h"
#include "pelk_video_paly/component/icon_button.h"
#include "pelk_video_paly/component/popover.h"
#include "pelk_video_paly/component/slider/cloud_player_progress_slider_bar.h"
#include "pelk_video_paly/startup.h"
#include "pelk_video_paly/stat/event_bus.h"
#include "pelk_video_paly/store/audio_actions.h"
#include "pelk_video_paly/utils/common_util.h"
#include "pelk_video_paly/widgets/audio_player/audio_player_header.h"
#include "pelk_video_paly/widgets/audio_player/audio_player_hover.h"
#include "pelk_video_paly/widgets/audio_player/audio_player_hover_icon.h"
#include "pelk_video_paly/widgets/audio_player/audio_player_slider.h"
#include "pelk_video_paly/widgets/audio_player/audio_player_song_list.h"
#include "pelk_video_paly/widgets/audio_player/audio_player_speed.h"
#include "pelk_video_paly/widgets/audio_player/audio_player_title.h"
#include "pelk_video_paly/widgets/audio_player/audio_player_toolbar.h"
#include "pelk_video_paly/widgets/audio_player/audio_song_row.h"
#include "pelk_video_paly/widgets/audio_player/cloud_audio_player_animate_widget.h"
#include "tests/pelk_video_paly/support/inbound_request.h"
#include "tests/pelk_video_paly/widgets/audio_player/audio_screen.h"
#include "vell_video_plugin/component/player/zenta_player.h"

namespace {

using pelk::AudioPlayerHoverIcon;
using pelk::PlayState;
using testenv::AudioScreen;

// Each state other than pause and stop reads as playing, init and buffering too, so the title does
// not flicker while a file loads. An empty name keeps the separator after the prefix.
TEST(AudioPlayerTitleText, PausedOnlyForPauseAndStopAndThePrefixAloneWithoutAName) {
    struct Case {
        PlayState state;
        std::string fileName;
        const char* title;
    };
    const Case cases[] = {
        {PlayState::pause, "a.m4a", "暂停播放 - a.m4a"},
        {PlayState::stop, "a.m4a", "暂停播放 - a.m4a"},
        {PlayState::playing, "a.m4a", "正在播放 - a.m4a"},
        {PlayState::buffering, "a.m4a", "正在播放 - a.m4a"},
        {PlayState::prepared, "a.m4a", "正在播放 - a.m4a"},
        {PlayState::init, "a.m4a", "正在播放 - a.m4a"},
        {PlayState::bufferingEnd, "a.m4a", "正在播放 - a.m4a"},
        {PlayState::init, "", "正在播放 - "},
    };
    for (const auto& c : cases) {
        pelk::AudioVM vm;
        vm.audio.playState = c.state;
        vm.fileName = c.fileName;
        EXPECT_EQ(pelk::AudioPlayerHeader::titleOf(vm), QString::fromUtf8(c.title))
            << static_cast<int>(c.state);
    }
}

TEST(AudioPlayerBubble, StaysWithinTheBar) {
    struct Case {
        double v;
        double limit;
        double left;
    };
    const Case cases[] = {{-33, 200, 0},       {0.9, 200, 0},     {1.0, 200, 1.0},
                          {120.5, 200, 120.5}, {200.2, 200, 200}, {250, 200, 200}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(pelk::AudioPlayerSlider::handleBoundary(c.v, c.limit), c.left) << c.v;
}

TEST_F(AudioScreen, TheCloudFileFillsTheScreenAndMountsAnUnseenPlayer) {
    openPlaying();
    EXPECT_EQ(window->header()->geometry(), QRect(0, 0, 640, 32));
    // The content starts right where the header ends: 32 down, and from there 174 high.
    EXPECT_EQ(window->contentBlock()->geometry(), QRect(0, 32, 640, 174));
    EXPECT_EQ(window->header()->title(), QString::fromUtf8("正在播放 - 03 归途.m4a"));
    EXPECT_EQ(window->title()->text(), QString::fromUtf8("03 归途.m4a"));
    EXPECT_EQ(window->heading(), QString::fromUtf8("播放列表  5"));
    // The bar's left edge is where the hover time counts from.
    EXPECT_EQ(window->slider()->mapTo(window.get(), QPoint(0, 0)).x(),
              pelk::AudioPlayerSlider::kBarLeftInWindow);
    ASSERT_TRUE(window->playerView());
    // The view has to exist for the sound to play, but it takes up no room on the screen.
    EXPECT_EQ(window->playerView()->size(), QSize(0, 0));

    auto* current = window->songList()->row(2);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->name(), QString::fromUtf8("03 归途.m4a"));
    EXPECT_EQ(current->nameColor(), pelk::AudioSongRow::kCurrentColor);
    EXPECT_TRUE(current->showsPlayingMark());
    // The size shown goes through the same formatting function, so the check does not depend on
    // how that writes a size.
    EXPECT_EQ(current->sizeText(), QString::fromStdString(pelk::CommonUtil::fileSize(48000)));
    EXPECT_EQ(window->songList()->row(3)->nameColor(), pelk::AudioSongRow::kNameColor);
    EXPECT_FALSE(window->songList()->row(3)->showsPlayingMark());
    // Ends with the window: the bus no longer reaches the list.
    window.reset();
    // Nothing is expected after this line: the test passes if the event does not call into the
    // destroyed list.
    pelk::eventBus().emit("onManualCut", 1);
}

TEST_F(AudioScreen, TheTitleBarsButtonsSitAtTheRightAndCloseEndsTheAudio) {
    openPlaying();
    auto* header = window->header();
    ASSERT_TRUE(header->closeButton());
    // Both buttons are laid out from the right with a 6 px margin: close at 640 - 6 - 20 = 614,
    // minimize directly to its left at 594. Six above and below a 20 px button fill the 32 px
    // header.
    EXPECT_EQ(header->closeButton()->geometry(), QRect(640 - 6 - 20, 6, 20, 20));
    EXPECT_EQ(header->minimizeButton()->geometry(), QRect(640 - 6 - 40, 6, 20, 20));
    // Taking the calls also empties the record, so each use counts only the drags since the one
    // before.
    const auto drags = [this] {
        const auto calls = env->host->takeCalls();
        return std::count(calls.begin(), calls.end(), "startDragging");
    };
    env->host->takeCalls();
    click(header->minimizeButton());
    EXPECT_EQ(clicks("audio_minimize").size(), 1u);
    const auto afterMinimize = env->host->takeCalls();
    EXPECT_NE(std::find(afterMinimize.begin(), afterMinimize.end(), "minimize"), afterMinimize.end());

    // A press on the bar moves nothing; a drag moves the window once.
    const QPoint at(100, 16);
    QTest::mousePress(header, Qt::LeftButton, {}, at);
    QTest::mouseRelease(header, Qt::LeftButton, {}, at);
    settle();
    EXPECT_EQ(drags(), 0);
    QTest::mousePress(header, Qt::LeftButton, {}, at);
    // Four moves with the button held, 10 to 40 px from the press. They belong to one drag, so the
    // host must be asked to start dragging once and not at each move.
    for (int step = 1; step <= 4; ++step) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(step * 10, 0)),
                         QPointF(header->mapToGlobal(at + QPoint(step * 10, 0))), Qt::LeftButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(header, &move);
    }
    QTest::mouseRelease(header, Qt::LeftButton, {}, at + QPoint(40, 0));
    settle();
    EXPECT_EQ(drags(), 1);

    click(header->closeButton());
    EXPECT_EQ(clicks("audio_close").size(), 1u);
}

TEST_F(AudioScreen, PreviousAndNextFollowTheEndsOfTheList) {
    // Opened without waiting for the player, so the toolbar can be seen before the list has come.
    open();
    auto* toolbar = window->toolbar();
    auto* previous = toolbar->previousButton();
    // The list is not known yet: both look enabled.
    EXPECT_EQ(previous->iconColor(), AudioPlayerHoverIcon::kIconColor);
    EXPECT_EQ(toolbar->nextButton()->iconColor(), AudioPlayerHoverIcon::kIconColor);

    // The player view shows that the file has loaded, and the time after it lets what follows the
    // start come to rest.
    testenv::detail::settleOnRealEvents([this] { return window->playerView() != nullptr; }, 10000);
    settle(700);
    hover(toolbar->nextButton());
    EXPECT_EQ(toolbar->nextButton()->iconColor(), AudioPlayerHoverIcon::kHoverIconColor);
    hover(toolbar->playButton());
    EXPECT_EQ(toolbar->playButton()->decorationColor(), AudioPlayerHoverIcon::kHoverBackground);
    EXPECT_EQ(toolbar->playButton()->iconColor(), AudioPlayerHoverIcon::kHoverIconColor);
    // Moves the pointer off the buttons, so the play button has to give its hover background back.
    moveTo({1, 1});
    EXPECT_EQ(toolbar->playButton()->decorationColor(), QColor(0xF4, 0xF5, 0xF7));

    // The index is set in the store directly, without switching files: the button has to follow
    // the store. Index 0 has no entry before it.
    pelk::store().dispatch(pelk::UpdateCurAudioIndexAction{.idx = 0});
    settle();
    EXPECT_EQ(previous->iconColor(), AudioPlayerHoverIcon::kDisabledIconColor);
    hover(previous);
    EXPECT_EQ(previous->iconColor(), AudioPlayerHoverIcon::kDisabledIconColor)
        << "a disabled icon ignores hover";
    click(previous);
    // Waits for more than a second, so that a delayed switch or report would show up in the checks
    // below.
    settle(1100);
    EXPECT_TRUE(clicks("audio_previous").empty());
    EXPECT_EQ(pelk::store().state().audio.idx, 0);
}

TEST_F(AudioScreen, ThePlayButtonAndTheRecordFollowPlayAndPause) {
    openPlaying();
    auto* record = window->record();
    auto* play = window->toolbar()->playButton();
    // Gives the arm ample time to come down, so the turning is measured with the arm at rest.
    settle(5000);
    EXPECT_EQ(play->icon(), QStringLiteral("assets/images/audio_player/audio_play_pause.svg"));
    EXPECT_NEAR(record->leverTurn(), 0.05, 1e-9) << "the arm lies on the record";
    const double turning = record->recordTurn();
    settle(1000);
    // 1000 ms of a 20000 ms turn is 0.05 of a turn; the tolerance of 0.002 allows for 40 ms.
    EXPECT_NEAR(record->recordTurn() - turning, 1000.0 / 20000, 0.002) << "one turn in 20 s";

    click(play);
    settle();
    ASSERT_EQ(pelk::store().state().audio.playState, PlayState::pause);
    EXPECT_EQ(play->icon(), QStringLiteral("assets/images/audio_player/audio_play_play.svg"));
    EXPECT_EQ(window->header()->title(), QString::fromUtf8("暂停播放 - 03 归途.m4a"));
    // Read after the pause has reached the store. The later checks compare with this angle, both
    // for standing still and for going on.
    const double stoppedAt = record->recordTurn();
    settle(250);
    // The arm takes 500 ms for 0.05 of a turn, so 250 ms leaves 0.025. The tolerance of 0.003 is
    // worth 30 ms.
    EXPECT_NEAR(record->leverTurn(), 0.025, 0.003) << "half way up after 250 ms";
    settle(250);
    EXPECT_NEAR(record->leverTurn(), 0.0, 1e-9);
    settle(3000);
    EXPECT_DOUBLE_EQ(record->recordTurn(), stoppedAt) << "the record keeps its angle";

    click(play);
    settle(500);
    ASSERT_EQ(pelk::store().state().audio.playState, PlayState::playing);
    EXPECT_NEAR(record->leverTurn(), 0.05, 1e-9);
    settle(2000);
    // The 500 ms in which the arm came down count too: 500 + 2000 = 2500 ms, or 0.125 of a turn.
    // Starting again from zero would miss this.
    EXPECT_NEAR(record->recordTurn(), stoppedAt + 2500.0 / 20000, 0.01) << "on from the same angle";
}

// The mode hides the page but must not hold back the player, the exposure report or the report of
// a successful opening, which do not depend on what is drawn.
TEST_F(AudioScreen, AScreenOtherThanNormalIsEmptyWhileThePlayerStillStarts) {
    open("album_c", "simple");
    testenv::detail::settleOnRealEvents([this] { return window->playerView() != nullptr; }, 10000);
    settle(700);
    EXPECT_TRUE(window->page()->isHidden());
    EXPECT_EQ(window->page()->visibleRegion(), QRegion());
    EXPECT_TRUE(engine.lastTextureId().has_value()) << "the player is created";
    std::vector<std::string> exposures;
    for (const auto& r : env->shell.requests("fact.exposure")) exposures.push_back(r["data"]["arg1"]);
    EXPECT_NE(std::find(exposures.begin(), exposures.end(), "audioplayer"), exposures.end());
    bool opened = false;
    // Other events go out under the same request name, so the loop looks for one that has both the
    // right name and the audio window type.
    for (const auto& r : env->shell.requests("fact.event"))
        opened |= r["data"]["arg1"] == "platform_pc_open_player_success" &&
                  r["data"]["data"]["open_window_type"] == "audio";
    EXPECT_TRUE(opened);
}

// A file on disk has no file id to load its record by: no player comes, the error
// handler hears why, and the window stays with its empty list instead of ending.
TEST_F(AudioScreen, AFileOnDiskLeavesTheWindowUpWithAnEmptyListAndNoPlayer) {
    openWith({"action=audio", "audioMode=normal", "playerId=p9", "type=local", "subType=audio", "from=list",
              "filePath=/home/u/Music/song.m4a", "width=640", "height=560", "screenW=1440", "screenH=900"});
    settle(3000);
    // Compares the whole list, so a second error caused by the missing player would fail the test
    // as well.
    EXPECT_EQ(testenv::takeUncaughtErrors(), std::vector<std::string>{"an audio source needs a file id"});
    // The error reaches the handler but is not recorded as a failure of the start.
    EXPECT_FALSE(pelk::startup().failure());
    EXPECT_FALSE(window->playerView());
    EXPECT_FALSE(engine.lastTextureId().has_value()) << "no player is created";
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->page()->isVisible());
    EXPECT_EQ(window->heading(), QString::fromUtf8("播放列表  0"));
    // The same title that titleOf() gives for an empty name in the first test.
    EXPECT_EQ(window->header()->title(), QString::fromUtf8("正在播放 - "));
}

// The list's own scrolling, on a window 400 px high (a list about 160 px high) with a
// play list of `count` entries put in the store once the player plays.
class AudioSongList : public AudioScreen {
protected:
    // The current index is dispatched after the list, so that it points into the new entries and
    // not into the five that came with the file.
    void openWithList(int count, int idx) {
        // Taken before the window opens, because the scroll at the start is timed from there and
        // the set-up itself uses up part of the three seconds.
        openedAt = testenv::clock().nowMs();
        openPlaying();
        window->resize(640, 400);
        // The shorter list is laid out before the play list comes.
        QApplication::processEvents();
        std::vector<pelk::AudioRequestDataList> entries;
        for (int i = 0; i < count; ++i) {
            pelk::AudioRequestDataList entry;
            entry.fid = "f" + std::to_string(i);
            entry.fileName = "track " + std::to_string(i) + ".m4a";
            entry.pdirFid = "dir" + std::to_string(i);
            entry.size = 1000 * (i + 1);
            entries.push_back(entry);
        }
        pelk::store().dispatch(pelk::UpdateAudioListAction{.playList = entries});
        pelk::store().dispatch(pelk::UpdateCurAudioIndexAction{.idx = idx});
        settle();
    }
    // Waits until a time counted from the opening, however long the set-up took. The target must
    // not lie in the past, or the wait would be negative.
    void advanceTo(std::int64_t sinceOpen) { settle(openedAt + sinceOpen - testenv::clock().nowMs()); }
    QScrollBar* scrollBar() const { return window->songList()->list()->verticalScrollBar(); }
    int offset() const { return scrollBar()->value(); }
    // Where row `index` stands in the list's visible part: 0 at its top.
    int shownAt(int index) const {
        return window->songList()
            ->row(index)
            ->mapTo(window->songList()->list()->viewport(), QPoint(0, 0))
            .y();
    }

    std::int64_t openedAt = 0;
};

TEST_F(AudioSongList, OfTwelveTheCurrentRowIsAtTheTopThreeSecondsAfterTheStart) {
    openWithList(12, 6);
    // Guards the next line: if the set-up had used up 2900 ms, the moment before the scroll could
    // no longer be seen.
    ASSERT_LT(testenv::clock().nowMs() - openedAt, 2900);
    advanceTo(2900);
    EXPECT_EQ(offset(), 0);
    // The scroll starts at 3000 ms, so 250 ms later the list must have moved while row 6 is still
    // below the top.
    advanceTo(3000 + 250);
    EXPECT_GT(shownAt(6), 0) << "a 500 ms scroll, half way";
    EXPECT_GT(offset(), 0);
    // The last frame of the scroll comes on the frame tick after its 500 ms.
    advanceTo(3000 + pelk::ScrollToIndex::kScrollMs + toolkit::Tween::kFrameMs);
    ASSERT_GT(scrollBar()->maximum(), offset()) << "the list is long enough for row 6 to reach the top";
    EXPECT_EQ(shownAt(6), 0);
}

// The wait of 4000 ms goes past the 3000 ms start and the 500 ms scroll, so an offset of 0 means
// that no scroll took place.
TEST_F(AudioSongList, OfFourNothingScrolls) {
    openWithList(4, 3);
    ASSERT_GT(scrollBar()->maximum(), 0) << "the rows overflow, so a scroll would show";
    advanceTo(4000);
    EXPECT_EQ(offset(), 0);
}

TEST_F(AudioSongList, ASwitchScrollsOnlyWhenMoreThanThreeEntriesFollow) {
    openWithList(12, 0);
    // Lets the scroll at the start go by first. With index 0 it leaves the list at the top, so
    // each later movement comes from the event.
    advanceTo(4000);
    ASSERT_EQ(offset(), 0);
    // The row itself is counted with those after it: 12 - 9 = 3 does not scroll, while 12 - 8 = 4
    // below does.
    pelk::eventBus().emit("onManualCut", 9);
    settle(pelk::ScrollToIndex::kScrollMs);
    EXPECT_EQ(offset(), 0);
    pelk::eventBus().emit("onManualCut", 8);
    settle(pelk::ScrollToIndex::kScrollMs + toolkit::Tween::kFrameMs);
    EXPECT_GT(offset(), 0);
    EXPECT_EQ(shownAt(8), 0);
}

TEST_F(AudioScreen, RowClicksSwitchOnceASecondAndTheFolderButtonOpensTheFolder) {
    openPlaying();
    auto* list = window->songList();
    click(list->row(2));
    settle(1100);
    EXPECT_TRUE(clicks("audio_playlist_click").empty()) << "the current row does nothing";

    click(list->row(3));
    // 300 ms keeps the next click inside the one-second limit that the first click on row 3
    // started.
    settle(300);
    click(list->row(4));
    // The switch loads the file's play information from the cloud.
    testenv::detail::settleOnRealEvents([] { return pelk::store().state().audio.idx != 2; }, 10000);
    settle(1100);
    // A second switch would have asked the cloud about album_e along with the first.
    for (const auto& request : cloud->server.requests()) {
        EXPECT_EQ(request.body.indexOf("album_e"), -1) << request.path;
        EXPECT_FALSE(request.query.toString().contains("album_e")) << request.path;
    }
    // Both clicks are reported although only the first one switches: the limit applies to the
    // switch and not to the report.
    EXPECT_EQ(clicks("audio_playlist_click").size(), 2u);
    EXPECT_EQ(pelk::store().state().audio.idx, 3) << "the second click within a second is dropped";
    EXPECT_EQ(list->row(3)->nameColor(), pelk::AudioSongRow::kCurrentColor);
    EXPECT_TRUE(list->row(3)->showsPlayingMark());
    EXPECT_FALSE(list->row(2)->showsPlayingMark());

    // The button lies inside row 0, so its click must not reach the row as well; that would report
    // a row click and switch to the first file.
    click(list->row(0)->folderButton());
    EXPECT_EQ(clicks("audio_playlist_openmenu").size(), 1u);
    EXPECT_EQ(clicks("audio_playlist_click").size(), 2u) << "the row was not clicked";
    const auto opened = env->requests("sys.evokeMainWindow");
    ASSERT_EQ(opened.size(), 1u);
    // The address is made of the folder's id and the label of the list, joined by a hyphen.
    EXPECT_EQ(opened[0].value("hash", ""), "#/list/all/album_dir-当前音频列表");
    settle(1100);
    EXPECT_EQ(pelk::store().state().audio.idx, 3);
}

TEST_F(AudioScreen, AClickOnTheBarSeeksOnceAndTheBubbleFollowsThePointer) {
    openPlaying();
    auto* slider = window->slider();
    auto* bar = slider->bar();
    const int w = slider->width();
    const auto duration = pelk::store().state().audio.duration;
    ASSERT_GT(duration, 0);
    // Clicks at a whole pixel. For an odd width, such as 601, w / 2 is 300, so the position
    // expected below is 300/601 of the duration and not half.
    click(bar, {w / 2, 10});
    settle();
    const auto seeks = clicks("audio_seek");
    ASSERT_EQ(seeks.size(), 1u);
    EXPECT_EQ(pelk::store().state().audio.playPos, static_cast<std::int64_t>(double(duration) * (w / 2) / w));

    // The click left the pointer on the bar. It is moved away first, so that the next move enters
    // the bar anew.
    moveTo({1, 1});
    moveTo(inWindow(bar, {10, 10}));
    EXPECT_TRUE(slider->isBubbleShown());
    // The bubble starts 43 px left of the pointer, so at 10 it would be at -33 and is held at 0.
    EXPECT_EQ(slider->bubbleLeft(), 0);
    moveTo(inWindow(bar, {w - 3, 10}));
    // Near the right end the pointer would put it at w - 3 - 43 = w - 46; it is held where its
    // full width still fits the bar.
    EXPECT_EQ(slider->bubbleLeft(), w - pelk::AudioPlayerSlider::kBubbleWidth);
    moveTo(inWindow(bar, {w / 2, 10}));
    EXPECT_EQ(slider->bubbleLeft(), w / 2 - 43);
    EXPECT_EQ(slider->bubbleTime(),
              QString::fromStdString(pelk::CommonUtil::formatDuration(duration * (w / 2) / w)));
    // Drawn 22 px above the bar's bottom, 26 high.
    ASSERT_TRUE(slider->bubble());
    moveTo({1, 1});
    EXPECT_FALSE(slider->isBubbleShown());
}

TEST_F(AudioScreen, APickedSpeedShowsOnTheLabelAndTheShellsSpeedOnlyThere) {
    openPlaying();
    auto* speed = window->speed();
    EXPECT_EQ(speed->label(), QString::fromUtf8("倍速"));
    hover(speed);
    // The panel has to be fully open before an entry in it can be clicked.
    settle(pelk::Popover::kAnimationMs);
    ASSERT_TRUE(speed->popover()->isFullyOpen());
    // Looked up by object name, so the test does not depend on the order of the entries.
    auto* half = speed->popover()->content()->findChild<pelk::AudioPlayerHover*>("speed-0.5");
    ASSERT_TRUE(half);
    click(half);
    settle(pelk::Popover::kAnimationMs);
    EXPECT_EQ(speed->label(), QStringLiteral("0.5x"));
    EXPECT_FALSE(speed->popover()->isOpen());
    EXPECT_EQ(speed->pickedIndex(), 0);
    EXPECT_EQ(half->background(), QColor(0xF3, 0xF5, 0xF7));
    EXPECT_EQ(half->foreground(), pelk::AudioPlayerHover::kActiveForeground);
    const auto picks = clicks("audio_speed");
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0]["data"]["speed_new"], 0.5);
    // The pick has to reach the engine's player and not just the label.
    EXPECT_DOUBLE_EQ(engine.player(*engine.lastTextureId())->speed, 0.5);

    pelk::bridge().setInboundHandlers(pelk::inboundHandlers());
    // The shell sends the speed as text, where the click report above carries a number.
    testenv::inboundRequest(env->shell, "window.audioSetSpeed", {{"speed", "1.5"}});
    settle();
    EXPECT_EQ(speed->label(), QStringLiteral("1.5x"));
    EXPECT_EQ(speed->pickedIndex(), 0) << "the panel still marks the last pick";
}

}  // namespace
