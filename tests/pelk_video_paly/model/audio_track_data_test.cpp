/*
 * Checks how media metadata is reduced to a list of audio tracks and how a track names itself.
 * Reading keeps tracks of type 2 with the index the engine gave them, so that index can differ
 * from the place in the list, and copyWith stores such an index as the current choice.
 */
#include "pelk_video_paly/model/audio_track_data.h"

#include <gtest/gtest.h>

#include "toolkit/core/errors.h"

namespace pelk {
namespace {

TEST(AudioTrackData, KeepsOnlyAudioTracksInEngineOrder) {
    // Type 2.0 matches 2, but the text "2" does not, and its track is skipped without an error.
    const Json metadata = Json::parse(R"json({"duration": 1325000, "tracks": [
      {"track_type": 1, "track_index": 0, "track_title": "video"},
      {"track_type": 2, "track_index": 1, "track_title": "国语", "track_language": "chi"},
      {"track_type": 3, "track_index": 2, "track_title": "subtitle"},
      {"track_type": 2.0, "track_index": 3, "track_title": "English", "track_language": "eng"},
      {"track_type": "2", "track_index": 4}
    ]})json");
    const AudioTrackData data = AudioTrackData::fromMetaJson(metadata);
    EXPECT_EQ(data.curIndex, 0);
    ASSERT_EQ(data.audioTrackList.size(), 2u);
    EXPECT_EQ(data.audioTrackList[0].index, 1);
    EXPECT_EQ(data.audioTrackList[0].title, "国语");
    EXPECT_EQ(data.audioTrackList[1].index, 3);
}

TEST(AudioTrackData, NoTracksGivesAnEmptyList) {
    for (const char* metadata : {R"({"duration": 1})", R"({"tracks": null})", R"({"tracks": []})"})
        EXPECT_TRUE(AudioTrackData::fromMetaJson(Json::parse(metadata)).audioTrackList.empty()) << metadata;
}

TEST(AudioTrackData, MalformedTracksFail) {
    // An element that is not an object fails even after a track that would be skipped, and a text
    // index fails on an audio track.
    for (const char* metadata : {R"({"tracks": {"track_type": 2}})", R"({"tracks": [{"track_type": 1}, 2]})",
                                 R"({"tracks": [{"track_type": 2, "track_index": "1"}]})", "[]"})
        EXPECT_THROW(AudioTrackData::fromMetaJson(Json::parse(metadata)), toolkit::TypeError) << metadata;
}

TEST(AudioTrackInfo, PlaceholderTitlesGiveWayToTheLanguage) {
    struct Case {
        const char* track;
        const char* displayName;
    };
    // Placeholder titles are matched in upper or mixed case as well: UND gives way to jpn. With no
    // language either, the name falls back to unknown; a real title beats the language.
    for (const Case& c : {
             Case{R"({"track_title": "UND", "track_language": "jpn"})", "jpn"},
             Case{R"({"track_title": "Unknown", "track_language": "eng"})", "eng"},
             Case{R"({"track_title": "", "track_language": "chi"})", "chi"},
             Case{R"({"track_language": "kor"})", "kor"},
             Case{R"({"track_title": "und"})", "unknown"},
             Case{R"({})", "unknown"},
             Case{R"({"track_title": "Director's commentary", "track_language": "eng"})",
                  "Director's commentary"},
         }) {
        EXPECT_EQ(AudioTrackInfo::fromMetaJson(Json::parse(c.track)).displayName(), c.displayName) << c.track;
    }
}

TEST(AudioTrackInfo, DescribesItselfWithNullForAbsentParts) {
    const AudioTrackInfo full = AudioTrackInfo::fromMetaJson(
        Json::parse(R"({"track_index": 1, "track_title": "English", "track_language": "eng"})"));
    EXPECT_EQ(full.toString(), "[index:1 eng:English]");
    EXPECT_EQ(AudioTrackInfo{}.toString(), "[index:null null:null]");
}

TEST(AudioTrackData, CopyWithKeepsTheIndexWhenNoneIsGiven) {
    const AudioTrackData data = AudioTrackData::fromMetaJson(Json::parse(
        R"({"tracks": [{"track_type": 2, "track_index": 1}, {"track_type": 2, "track_index": 5}]})"));
    // 5 is an engine index, not a list position; the list has two tracks.
    const AudioTrackData chosen = data.copyWith(5);
    EXPECT_EQ(chosen.curIndex, 5);
    EXPECT_EQ(chosen.audioTrackList, data.audioTrackList);
    // Compared on the changed copy, because a reset to 0 would go unnoticed on data, whose index
    // is 0 already.
    EXPECT_EQ(chosen.copyWith(), chosen);
}

}  // namespace
}  // namespace pelk
