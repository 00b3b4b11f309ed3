/*
 * Runs initAudioTracks over a table of track lists and checks what each call leaves behind: the
 * index kept in the global store, whether an exposure went to the shell, and the text of the one
 * inherit statistic. The calls report nothing back to the test, so the store and the recorded
 * shell messages are its only evidence.
 */
#include "pelk_video_paly/store/effects/audio_track_init.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/store/app_store.h"
#include "tests/pelk_video_paly/support/fake_shell.h"

using toolkit::Json;

namespace {

pelk::AudioTrackInfo audioTrack(std::int64_t index, std::string title) {
    return pelk::AudioTrackInfo{index, std::move(title), std::nullopt};
}

TEST(InitAudioTracks, MarksThePlayedTrackAndReportsTheCarryOver) {
    struct Case {
        const char* name;
        std::vector<pelk::AudioTrackInfo> tracks;
        std::int64_t current;
        bool matched;
        std::optional<std::int64_t> storedIndex;
        // Holds just the fields that differ between cases; the loop adds c, d and file_id around
        // them. With tracks but no match the failure_reason is "1", without tracks it is "0".
        Json stat;
        bool exposure;
    };
    const std::vector<Case> cases = {
        {"unknown current index picks the first",
         {audioTrack(1, "国语"), audioTrack(2, "英语")},
         5,
         false,
         1,
         Json{{"target_audiotrack", "English"},
              {"inherited_audiotrack", "-"},
              {"result", "0"},
              {"failure_reason", "1"}},
         true},
        {"current index with a match",
         {audioTrack(1, "国语"), audioTrack(2, "英语")},
         2,
         true,
         2,
         Json{{"target_audiotrack", "English"}, {"inherited_audiotrack", "英语"}, {"result", "1"}},
         true},
        {"no tracks",
         {},
         0,
         false,
         0,
         Json{{"target_audiotrack", "English"},
              {"inherited_audiotrack", "-"},
              {"result", "0"},
              {"failure_reason", "0"}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new shell for each case keeps the request counts below to that case alone.
        testenv::FakeShell shell;
        pelk::AudioTrackData data;
        data.audioTrackList = c.tracks;
        // The match is taken from the end of the list, so a case with matched set needs at least
        // one track. In the second case it is 英语 with index 2, the same as current.
        const auto matched = c.matched ? std::optional(c.tracks.back()) : std::nullopt;
        pelk::initAudioTracks(data, c.current, matched, pelk::UserInheritTrackInfo{"English", "eng"},
                              Json{{"file_id", "f1"}});
        const auto& stored = pelk::store().state().video.audioTrackData;
        ASSERT_TRUE(stored);
        // Index 5 is in no track of the first case, so the first track's index 1 is stored
        // instead.
        EXPECT_EQ(stored->curIndex, c.storedIndex);
        EXPECT_EQ(shell.requests("fact.exposure").size(), c.exposure ? 1u : 0u);
        const auto events = shell.requests("fact.event");
        ASSERT_EQ(events.size(), 1u);
        Json expected = {{"c", "audiotrack"}, {"d", "inherit"}};
        for (const auto& [k, v] : c.stat.items()) expected[k] = v;
        expected["file_id"] = "f1";
        EXPECT_EQ(events[0]["data"]["arg1"], "audiotrack_inherit");
        // Compares serialised text, so a result sent as the number 1 instead of "1" would fail.
        EXPECT_EQ(events[0]["data"]["data"].dump(), expected.dump());
        shell.answerAll();
    }
}

}  // namespace
