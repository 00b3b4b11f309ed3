/*
 * Drives the audio-track control through the store and the window's pointer events. Each
 * interactive test starts playback, dispatches a track list, hovers the control and then reads the
 * rows, the reported events, the toast or the engine's calls. Popovers move on the test clock, so
 * one opens or closes only as far as a test advances it. The rows are read after a hover, because
 * they belong to the popover's content.
 */
#include "pelk_video_paly/widgets/video_paly/toolbar/audio_track.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QTest>

#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/component/choice_list.h"
#include "pelk_video_paly/component/popover.h"
#include "pelk_video_paly/utils/text_fit.h"
#include "pelk_video_paly/widgets/video_paly/toolbar/control_bar.h"
#include "tests/pelk_video_paly/widgets/toolbar/toolbar_screen.h"

namespace {

using pelk::AudioTrack;
using pelk::AudioTrackData;
using pelk::AudioTrackInfo;
using pelk::Popover;

// Numbers the tracks by position from 0 and passes the current index on unchecked, so a test can
// also give one that matches nothing: two titles with 7 yield tracks 0 and 1 and a current index
// of 7.
AudioTrackData tracks(std::vector<std::string> titles, std::optional<std::int64_t> current) {
    AudioTrackData data;
    data.curIndex = current;
    std::int64_t index = 0;
    for (auto& title : titles)
        data.audioTrackList.push_back(AudioTrackInfo{.index = index++, .title = title});
    return data;
}

class AudioTrackMenu : public testenv::ToolbarScreen {
protected:
    AudioTrack* control() const {
        return static_cast<AudioTrack*>(toolbar()->controlBar()->view(pelk::ControlBarPlace::AudioTrack));
    }
    // Passing nullopt clears the track data. Settling afterwards lets the control take the new
    // state before the caller reads it.
    void setTracks(std::optional<AudioTrackData> data) {
        pelk::store().dispatch(pelk::UpdateAudioTrackDataAction{.audioTrackData = std::move(data)});
        settle();
    }
    void hoverLabel() {
        // Leaving for the corner first makes the next move a fresh entry, even if the pointer
        // already rested on the control.
        QTest::mouseMove(video->windowHandle(), {5, 5});
        QTest::mouseMove(video->windowHandle(), inWindow(control(), control()->rect().center()));
        testenv::clock().advance(Popover::kAnimationMs);
    }
    void enterPanel() {
        QTest::mouseMove(video->windowHandle(), control()->popover()->contentGeometry().center());
    }
    // Returns the position of the first selected row, or -1 if none is selected. It needs the list
    // to have been opened, since rows() is dereferenced.
    int highlighted() const {
        const auto& rows = control()->rows()->rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].selected) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(AudioTrackMenu, TwoTracksShowTheLabelAndOneOrNoneShowNothing) {
    openAndPlay();
    setTracks(tracks({"English"}, 0));
    EXPECT_TRUE(control()->isAbsent());
    EXPECT_EQ(control()->width(), 0);
    setTracks(std::nullopt);
    EXPECT_TRUE(control()->isAbsent());
    setTracks(tracks({"English", "Japanese"}, -1));
    EXPECT_TRUE(control()->isAbsent()) << "a negative current index";

    setTracks(tracks({"English", "Japanese"}, 1));
    EXPECT_FALSE(control()->isAbsent());
    EXPECT_EQ(control()->size(), QSize(52, 40));
    hoverLabel();
    ASSERT_TRUE(control()->rows());
    EXPECT_EQ(highlighted(), 1);
    EXPECT_EQ(control()->popover()->contentGeometry().width(), 140);
    // Without a current index the track of index 0.
    QTest::mouseMove(video->windowHandle(), {5, 5});
    // The close delay and the closing animation both have to pass, so that the next hover opens
    // the list anew with the new data.
    testenv::clock().advance(Popover::kCloseDelayMs + Popover::kAnimationMs);
    setTracks(tracks({"English", "Japanese"}, std::nullopt));
    hoverLabel();
    EXPECT_EQ(highlighted(), 0);
}

TEST_F(AudioTrackMenu, AClickSelectsReportsAndToastsAlsoOnTheCurrentTrack) {
    openAndPlay();
    setTracks(tracks({"English", "Japanese"}, 0));
    hoverLabel();
    // The second round clicks the track that round one made current, and expects another report,
    // toast and engine call all the same.
    for (const int round : {1, 2}) {
        SCOPED_TRACE(round);
        if (!control()->popover()->isFullyOpen()) hoverLabel();
        auto* rows = control()->rows();
        QTest::mouseClick(rows, Qt::LeftButton, {}, rows->boxRect(1).center());
        settle();
        const auto sent = dataOf("language_panel_change");
        ASSERT_EQ(sent.size(), static_cast<std::size_t>(round));
        EXPECT_EQ(sent.back()["data"]["language_name"], "Japanese");
        EXPECT_EQ(sent.back()["data"]["language_result"], "success");
        EXPECT_EQ(pelk::store().state().video.audioTrackData->curIndex, 1);
        ASSERT_TRUE(pelk::Toast::instance().current());
        EXPECT_EQ(pelk::Toast::instance().current()->text, "语言切换至 Japanese");
        env.settleEngine();
        std::vector<std::string> selected;
        // Other options go through setOption too, so only the audio selection is kept. After round
        // 2 the list must be {"1", "1"}, one entry for each click.
        for (const auto& call : env.engine.callsOf("setOption"))
            if (call.arguments.value("key", "") == "rw.instance.select_audio")
                selected.push_back(call.arguments.value("value", ""));
        EXPECT_EQ(selected, std::vector<std::string>(static_cast<std::size_t>(round), "1"));
    }
}

TEST_F(AudioTrackMenu, EachEntryIntoThePanelSendsOneExposure) {
    openAndPlay();
    setTracks(tracks({"English", "Japanese"}, 1));
    hoverLabel();
    enterPanel();
    // Back on the label the pointer has left the panel, but the clock stands still, so the panel
    // cannot close and the next move is its second entry.
    QTest::mouseMove(video->windowHandle(), inWindow(control(), control()->rect().center()));
    enterPanel();
    const auto sent = dataOf("language_panel");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["data"]["language_total_num"], "2");
    EXPECT_EQ(sent[0]["data"]["default_language_name"], "Japanese");
    // No track has the current index.
    QTest::mouseMove(video->windowHandle(), {5, 5});
    testenv::clock().advance(Popover::kCloseDelayMs + Popover::kAnimationMs);
    // Index 7 belongs to neither track, so there is no title to report and the event carries the
    // literal fallback "unknow".
    setTracks(tracks({"English", "Japanese"}, 7));
    hoverLabel();
    enterPanel();
    EXPECT_EQ(dataOf("language_panel").back()["data"]["default_language_name"], "unknow");
}

TEST_F(AudioTrackMenu, TheListFitsTheWindowAndLongNamesAreShortened) {
    EXPECT_EQ(AudioTrack::listMaxHeight(400), 260);
    // Doubling the window height from 400 to 800 adds only 44 px, so the list does not simply grow
    // with the window.
    EXPECT_EQ(AudioTrack::listMaxHeight(800), 304);
    openAndPlay({1200, 400});
    const std::string longName = "Director's commentary with the whole crew, recorded in 2024";
    setTracks(tracks({longName, "B", "C", "D", "E", "F", "G", "H"}, 0));
    hoverLabel();
    auto* content = control()->popover()->content();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->findChild<QScrollArea*>()->height(), 260);
    const QString shown = control()->rows()->rows()[0].text;
    EXPECT_NE(shown, QString::fromStdString(longName));
    // The shortened text may hold line breaks, so each line is measured by itself against the 108
    // px it may take in the 140 px wide panel.
    for (const QString& line : shown.split('\n')) EXPECT_LE(pelk::getTextWidth(line, 14, 500).width, 108);
}

}  // namespace
