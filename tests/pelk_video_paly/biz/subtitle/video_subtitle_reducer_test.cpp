/*
 * Checks videoSubtitleReducer as a plain function from a state and an action to a new state. The
 * table test applies one action at a time to the same starting state and compares the whole
 * result, so an unwanted change to another field fails as well. Other tests chain actions, feeding
 * each returned state into the next call, or look at how the state holds its track lists.
 */
#include "pelk_video_paly/biz/subtitle/video_subtitle_reducer.h"

#include <gtest/gtest.h>

#include <functional>

#include "pelk_video_paly/biz/subtitle/video_subtitle_actions.h"

namespace pelk {
namespace {

SubtitleInfoPtr track(SubtitleType type, const std::string& title) {
    auto t = std::make_shared<SubtitleInfo>(type);
    t->title = title;
    return t;
}

// A type the reducer has no handler for; it must be accepted and leave the state as it was.
struct NotASubtitleAction {};

// Every action applied to a slice where some settings are already off their defaults,
// so that a handler that touches more than its own fields shows.
class VideoSubtitleReducerTest : public ::testing::Test {
protected:
    SubtitleList inlineList{track(SubtitleType::inline_, "中文")};
    SubtitleList extenalList{track(SubtitleType::extenal, "a.srt"), track(SubtitleType::extenal, "b.srt")};
    // Index 3, "large" and 500 differ from the initial -1, "default" and 0, so a handler that
    // resets one of them is caught. The lists are left unset.
    VideoSubtitleState settled{
        .subtitleIndex = 3,
        .subtitleFontSize = "large",
        .subtitleTimeOffset = 500,
    };
};

TEST_F(VideoSubtitleReducerTest, StartsWithoutSubtitles) {
    const auto s = VideoSubtitleState::initialState();
    EXPECT_FALSE(s.subtitleEnable);
    EXPECT_EQ(s.subtitleIndex, -1);
    EXPECT_EQ(s.subtitleFontSize, "default");
    EXPECT_EQ(s.subtitleTimeOffset, 0);
    EXPECT_EQ(s.extenalSubtitlePage, 0);
    // The lists are optional: unset until an action brings one, which is not the same as being set
    // and empty.
    EXPECT_FALSE(s.inlineSubtitleList);
    EXPECT_FALSE(s.extenalSubtitleList);
}

TEST_F(VideoSubtitleReducerTest, EachActionChangesOnlyItsFields) {
    struct Case {
        const char* name;
        // This runs the reducer, while expect takes the state by value and edits its own copy by
        // hand. Both start from the same settled state, and neither can alter it for the next
        // case.
        std::function<VideoSubtitleState(const VideoSubtitleState&)> reduce;
        std::function<VideoSubtitleState(VideoSubtitleState)> expect;
    };
    const Case cases[] = {
        {"inline list",
         [&](const auto& s) { return videoSubtitleReducer(s, UpdateInlineSubtitleInfoAction{inlineList}); },
         [&](auto s) {
             // The action carries only the list; turning the flag on is the reducer's own doing.
             s.subtitleEnable = true;
             s.inlineSubtitleList = inlineList;
             return s;
         }},
        {"extenal page",
         [&](const auto& s) {
             return videoSubtitleReducer(s, UpdateExtenalSubtitleInfoAction{extenalList, 2});
         },
         [&](auto s) {
             s.subtitleEnable = true;
             s.extenalSubtitleList = extenalList;
             s.extenalSubtitlePage = 2;
             return s;
         }},
        {"select", [](const auto& s) { return videoSubtitleReducer(s, UpdateSubtitleSelectAction{-1}); },
         [](auto s) {
             // Selecting -1 leaves no track chosen but does not touch subtitleEnable.
             s.subtitleIndex = -1;
             return s;
         }},
        {"font size only",
         [](const auto& s) {
             // The time offset is not given, so its 500 must survive. The next case does the
             // reverse and must keep "large".
             return videoSubtitleReducer(s, UpdateSubtitleSettingAction{.subtitleFontSize = "small"});
         },
         [](auto s) {
             s.subtitleFontSize = "small";
             return s;
         }},
        {"time offset only",
         [](const auto& s) {
             return videoSubtitleReducer(s, UpdateSubtitleSettingAction{.subtitleTimeOffset = -1500});
         },
         [](auto s) {
             // A negative offset is stored as given, not cut off at 0.
             s.subtitleTimeOffset = -1500;
             return s;
         }},
        {"setting with nothing",
         [](const auto& s) { return videoSubtitleReducer(s, UpdateSubtitleSettingAction{}); },
         [](auto s) { return s; }},
        {"unrelated action", [](const auto& s) { return videoSubtitleReducer(s, NotASubtitleAction{}); },
         [](auto s) { return s; }},
    };
    for (const auto& c : cases) {
        // Names the case in a failure message, as all cases share the comparison below.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.reduce(settled), c.expect(settled));
    }
}

TEST_F(VideoSubtitleReducerTest, EmptyListStillTurnsSubtitlesOn) {
    // Callers only dispatch non-empty lists; the flag follows the action, not the size.
    EXPECT_TRUE(videoSubtitleReducer(settled, UpdateInlineSubtitleInfoAction{}).subtitleEnable);
}

TEST_F(VideoSubtitleReducerTest, SubtitlesStayOnUntilReset) {
    auto s = videoSubtitleReducer(settled, UpdateExtenalSubtitleInfoAction{extenalList, 1});
    // Neither deselecting the track nor going back to default settings may clear the flag set by
    // the first action.
    s = videoSubtitleReducer(s, UpdateSubtitleSelectAction{-1});
    s = videoSubtitleReducer(s, UpdateSubtitleSettingAction{"default", 0});
    s = videoSubtitleReducer(s, UpdateInlineSubtitleInfoAction{inlineList});
    EXPECT_TRUE(s.subtitleEnable);

    s = videoSubtitleReducer(s, ResetSubtitleDataAction{});
    // The reset brings back every field, the lists and the page included, not just the flag.
    EXPECT_EQ(s, VideoSubtitleState::initialState());
}

TEST_F(VideoSubtitleReducerTest, TracksAreSharedNotCopied) {
    const auto s = videoSubtitleReducer(settled, UpdateInlineSubtitleInfoAction{inlineList});
    // The engine index is filled into the very track the controller holds.
    inlineList[0]->index = 4;
    // A reducer that cloned the tracks would still show the index from before the assignment.
    EXPECT_EQ((*s.inlineSubtitleList)[0]->index, 4);
}

TEST_F(VideoSubtitleReducerTest, PresenceOfTrackLists) {
    struct Case {
        const char* name;
        // A list that is set but empty must count as no subtitles, so checking only whether the
        // optional has a value would fail the second case.
        std::optional<SubtitleList> inlineList, extenalList;
        bool hasInline, hasExtenal;
    };
    const Case cases[] = {
        {"none", std::nullopt, std::nullopt, false, false},
        {"empty lists", SubtitleList{}, SubtitleList{}, false, false},
        {"inline only", inlineList, std::nullopt, true, false},
        {"extenal only", std::nullopt, extenalList, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VideoSubtitleState s{.inlineSubtitleList = c.inlineList, .extenalSubtitleList = c.extenalList};
        EXPECT_EQ(s.hasInlineSubtitle(), c.hasInline);
        EXPECT_EQ(s.hasExtenalSubtitle(), c.hasExtenal);
    }
}

}  // namespace
}  // namespace pelk
