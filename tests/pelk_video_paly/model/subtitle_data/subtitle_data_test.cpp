/*
 * Tests how SubtitleData builds its list of subtitles from two sources. fromMetaJson picks the
 * subtitle tracks out of the video engine's metadata, and fromSeverJson turns a page of folder
 * entries into file subtitles that have no track index yet. Both give an empty list when their
 * outer key is missing, but throw a TypeError when a value is present with the wrong kind.
 */
#include "pelk_video_paly/model/subtitle_data/subtitle_data.h"

#include <gtest/gtest.h>

#include "toolkit/core/errors.h"

namespace pelk {
namespace {

using toolkit::Json;

// Puts a track on one line, with "-" for a missing title or language, so a whole list can be
// compared at once.
std::string describe(const SubtitleInfoPtr& t) {
    return subtitleTypeName(t->type) + " " + std::to_string(t->index) + " " + t->title.value_or("-") + " " +
           t->language.value_or("-");
}

// Embedded tracks: only subtitles; a placeholder title gives way to the language, and a
// file added to the engine earlier stays a file.
TEST(SubtitleDataTest, EngineMetadataGivesItsSubtitleTracks) {
    const Json meta = {
        {"format", "sim"},
        {"tracks",
         {{{"track_type", 1}, {"track_index", 0}},
          {{"track_type", 3}, {"track_index", 2}, {"track_title", "English"}, {"track_language", "en"}},
          {{"track_type", 3.0}, {"track_index", 3}, {"track_title", "UND"}, {"track_language", "zh"}},
          {{"track_type", 3}, {"track_index", 4}, {"track_title", "unknown"}},
          {{"track_type", 3}, {"track_index", 5}, {"track_title", "a.srt"}, {"track_is_plugin", true}},
          {{"track_type", 2}, {"track_index", 1}, {"track_title", "Stereo"}}}}};
    std::vector<std::string> tracks;
    for (const auto& t : SubtitleData::fromMetaJson(meta).subtitleList) tracks.push_back(describe(t));
    // Types 1 and 2 are left out, and 3.0 counts as 3. The title "UND" is replaced by the language
    // zh, while "unknown" has no language to fall back on and leaves no title. The plugin flag
    // makes track 5 a file.
    EXPECT_EQ(tracks, (std::vector<std::string>{"inline 2 English en", "inline 3 zh zh", "inline 4 - -",
                                                "extenal 5 a.srt -"}));
    EXPECT_TRUE(SubtitleData::fromMetaJson(Json::object()).subtitleList.empty());
}

TEST(SubtitleDataTest, AFolderPageGivesFilesTheEngineDoesNotKnowYet) {
    const Json page = {{"status", 200},
                       {"code", 0},
                       {"message", "ok"},
                       {"timestamp", 1},
                       {"data",
                        {{"list",
                          {{{"fid", "s1"}, {"file_name", "a.srt"}, {"size", 2048}, {"pdir_fid", "d"}},
                           {{"fid", "s2"}, {"file_name", "b.ass"}}}}}}};
    const auto list = SubtitleData::fromSeverJson(page).subtitleList;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->type, SubtitleType::extenal);
    // A folder entry carries no track index, so -1 marks it as having none.
    EXPECT_EQ(list[0]->index, -1);
    EXPECT_EQ(list[0]->fid, "s1");
    EXPECT_EQ(list[0]->fileName, "a.srt");
    EXPECT_EQ(list[0]->size, 2048);
    EXPECT_EQ(list[1]->size, -1) << "unknown without a listed size";
    // A page without data is simply empty, whereas a data block without its list is an error, as
    // the next test shows.
    EXPECT_TRUE(SubtitleData::fromSeverJson(Json{{"code", 0}}).subtitleList.empty());
}

TEST(SubtitleDataTest, ValuesOfTheWrongKindFailTheReading) {
    const Json cases[] = {
        Json{{"data", Json::object()}},                               // a page without its list
        Json{{"data", {{"list", {1}}}}},                              // an entry that is not a map
        Json{{"data", {{"list", {{{"fid", 5}}}}}}},                   // a file id that is not a text
        Json{{"data", {{"list", {{{"fid", "s"}, {"size", "2"}}}}}}},  // a size that is not a number
    };
    for (const auto& page : cases) {
        // Adds the page to any failure message, since the cases have no names.
        SCOPED_TRACE(page.dump());
        EXPECT_THROW(SubtitleData::fromSeverJson(page), toolkit::TypeError);
    }
    EXPECT_THROW(SubtitleData::fromMetaJson(Json{{"tracks", "none"}}), toolkit::TypeError);
    EXPECT_THROW(SubtitleData::fromMetaJson(Json{{"tracks", {3}}}), toolkit::TypeError);
    // The track has type 3, so it counts as a subtitle and its index is read; the text "2" is not
    // converted to a number.
    EXPECT_THROW(SubtitleData::fromMetaJson(Json{{"tracks", {{{"track_type", 3}, {"track_index", "2"}}}}}),
                 toolkit::TypeError);
}

}  // namespace
}  // namespace pelk
