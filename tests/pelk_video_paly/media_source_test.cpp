/*
 * Checks how a JSON map of launch arguments becomes a media record and when two records count as
 * the same media. The helpers start from a map that holds just the four required keys and change
 * one key at a time, so a failed check points at a single key. Reading is strict for the required
 * and optional text keys, lenient for the series, course and note ids, and exact for flags. The
 * sameness tests read two such records and pass them to sameMediaSource.
 */
#include "pelk_video_paly/media_source.h"

#include <gtest/gtest.h>

#include "toolkit/core/errors.h"

using pelk::MediaSource;
using toolkit::Json;

namespace {

Json minimal() {
    return Json{{"playerId", "p1"}, {"type", "cloud"}, {"subType", "video"}, {"from", "list"}};
}

// Takes the map by value, so each call changes its own copy and the caller's base stays usable for
// the next case.
Json with(Json base, const std::string& key, Json value) {
    base[key] = std::move(value);
    return base;
}

Json withoutKey(Json base, const std::string& key) {
    base.erase(key);
    return base;
}

}  // namespace

TEST(MediaSourceFromMap, MinimalMapGivesTheDefaults) {
    const auto m = MediaSource::fromMap(minimal());
    EXPECT_EQ(m.playerId, "p1");
    EXPECT_FALSE(m.isAudio);
    EXPECT_TRUE(m.playAuto);
    EXPECT_FALSE(m.fid.has_value());
    EXPECT_FALSE(m.filePath.has_value());
    EXPECT_EQ(m.fileName, "");
    EXPECT_EQ(m.position, "0");
    EXPECT_EQ(m.audioMode, "normal");
    EXPECT_FALSE(m.isSharePreview);
    EXPECT_FALSE(m.cloudPos);
    EXPECT_EQ(m.fidToken + m.stoken + m.pwdId + m.seriesId + m.courseId + m.noteId, "");
    EXPECT_EQ(m.fromType, pelk::VideoFromType::main);
    EXPECT_FALSE(m.isLocalVideo());
}

TEST(MediaSourceFromMap, MissingOrNonTextRequiredKeysFailWithATypeError) {
    // Null fails for a required key such as from, but reads as absent for an optional one.
    // Optional text keys still reject other kinds: a fid of 12 is not turned into text. The last
    // entry is a list instead of a map.
    const std::vector<Json> bad = {
        withoutKey(minimal(), "playerId"), withoutKey(minimal(), "type"),
        withoutKey(minimal(), "subType"),  withoutKey(minimal(), "from"),
        with(minimal(), "type", 3),        with(minimal(), "from", nullptr),
        with(minimal(), "fid", 12),        with(minimal(), "position", 30),
        with(minimal(), "filePath", true), with(minimal(), "sourceLang", Json::array()),
        with(minimal(), "audioMode", 1),   Json::array(),
    };
    for (const auto& map : bad) {
        EXPECT_THROW(MediaSource::fromMap(map), toolkit::TypeError) << map.dump();
    }
}

TEST(MediaSourceFromMap, FlagsCountOnlyTheExactTextTrue) {
    struct Case {
        Json value;
        bool playAuto;
        bool flag;
    };
    // An absent playAuto reads as true, yet a present one that is not the text "true" turns it
    // off, even the JSON boolean true.
    const std::vector<Case> cases = {
        {"true", true, true}, {"false", false, false}, {"TRUE", false, false},
        {"1", false, false},  {true, false, false},    {"", false, false},
    };
    for (const auto& c : cases) {
        auto map = minimal();
        map["playAuto"] = c.value;
        map["cloudPos"] = c.value;
        map["isSharePreview"] = c.value;
        const auto m = MediaSource::fromMap(map);
        EXPECT_EQ(m.playAuto, c.playAuto) << c.value.dump();
        EXPECT_EQ(m.cloudPos, c.flag) << c.value.dump();
        EXPECT_EQ(m.isSharePreview, c.flag) << c.value.dump();
    }
}

TEST(MediaSourceFromMap, AudioFlagComesFromTheArgumentBeforeTheAction) {
    EXPECT_TRUE(MediaSource::fromMap(with(minimal(), "action", "audio")).isAudio);
    EXPECT_FALSE(MediaSource::fromMap(with(minimal(), "action", "video")).isAudio);
    // The argument false wins over the action audio; the action decides only when no argument is
    // given.
    EXPECT_FALSE(MediaSource::fromMap(with(minimal(), "action", "audio"), false).isAudio);
    EXPECT_TRUE(MediaSource::fromMap(minimal(), true).isAudio);
}

TEST(MediaSourceFromMap, ReadsTextsNullsAndLenientIds) {
    auto map = minimal();
    map["fid"] = "f1";
    map["filePath"] = nullptr;
    map["position"] = nullptr;
    map["source"] = "search";
    map["sourceLang"] = "en";
    // The number 42 becomes the text "42" here, while a number in fid or position would fail the
    // whole read.
    map["seriesId"] = 42;
    map["course_id"] = "c9";
    map["noteId"] = nullptr;
    map["audioMode"] = "simple";
    const auto m = MediaSource::fromMap(map);
    EXPECT_EQ(m.fid, "f1");
    EXPECT_FALSE(m.filePath.has_value());
    EXPECT_EQ(m.position, "0");
    EXPECT_EQ(m.source, "search");
    EXPECT_EQ(m.sourceLang, "en");
    EXPECT_FALSE(m.translateLang.has_value());
    EXPECT_EQ(m.seriesId, "42");
    EXPECT_EQ(m.courseId, "c9");
    EXPECT_EQ(m.noteId, "");
    EXPECT_EQ(m.audioMode, "simple");
}

TEST(MediaSourceFromMap, LenientIdsNestedTooDeepReadAsEmpty) {
    // Built in place: a copy of such a value would itself overflow the stack.
    auto deepMap = [] {
        Json deep = Json::object();
        Json* inner = &deep;
        // Indexing a null value turns it into an object with a null under the key, so each pass
        // goes one level deeper: 100,000 passes give 100,000 nested objects.
        for (int i = 0; i < 100'000; ++i) inner = &(*inner)["k"];
        return deep;
    };
    auto map = minimal();
    map["seriesId"] = deepMap();
    map["course_id"] = Json::array({deepMap()});
    // A shallow object is kept as its compact JSON text, which shows that depth, not kind, empties
    // the other two.
    map["noteId"] = Json{{"n", 1}};
    const auto m = MediaSource::fromMap(map);
    EXPECT_EQ(m.seriesId, "");
    EXPECT_EQ(m.courseId, "");
    EXPECT_EQ(m.noteId, R"({"n":1})");
}

TEST(MediaSourceFromMap, LocalVideoNeedsANonEmptyPath) {
    EXPECT_FALSE(MediaSource::fromMap(with(minimal(), "filePath", "")).isLocalVideo());
    EXPECT_TRUE(MediaSource::fromMap(with(minimal(), "filePath", "/m/a.mp4")).isLocalVideo());
}

TEST(MediaSourceSameness, IgnoresPositionAutoPlayTokensAndIds) {
    auto base = with(minimal(), "fid", "f1");
    const auto a = MediaSource::fromMap(base);
    // Each value differs from what the base map gives, for instance playAuto false against the
    // default true; otherwise equality would prove nothing.
    const std::vector<std::pair<std::string, Json>> ignored = {
        {"position", "300"}, {"playAuto", "false"}, {"seriesId", "s2"},
        {"course_id", "c2"}, {"noteId", "n2"},      {"fidToken", "t"},
        {"stoken", "st"},    {"playerId", "p2"},    {"cloudPos", "true"},
    };
    for (const auto& [key, value] : ignored) {
        EXPECT_TRUE(pelk::sameMediaSource(a, MediaSource::fromMap(with(base, key, value)))) << key;
    }
    auto renamed = MediaSource::fromMap(base);
    renamed.fileName = "b.mp4";
    renamed.fromType = pelk::VideoFromType::seriesPanel;
    EXPECT_TRUE(pelk::sameMediaSource(a, renamed));
}

TEST(MediaSourceSameness, AnyOfTheTwelveFieldsMakesADifferentMedia) {
    auto base = with(minimal(), "fid", "f1");
    const auto a = MediaSource::fromMap(base);
    // One change per case, so a field left out of the comparison shows up by its own key.
    const std::vector<std::pair<std::string, Json>> compared = {
        {"action", "audio"},
        {"audioMode", "simple"},
        {"type", "t2"},
        {"subType", "s2"},
        {"from", "f2"},
        {"fid", "f2"},
        {"source", "x"},
        {"filePath", "/a"},
        {"sourceLang", "en"},
        {"translateLang", "zh"},
        {"isSharePreview", "true"},
        {"pwdId", "p"},
    };
    for (const auto& [key, value] : compared) {
        EXPECT_FALSE(pelk::sameMediaSource(a, MediaSource::fromMap(with(base, key, value)))) << key;
    }
}

TEST(MediaSourceSameness, NullFileIdDiffersFromEmptyFileId) {
    const auto none = MediaSource::fromMap(minimal());
    const auto empty = MediaSource::fromMap(with(minimal(), "fid", ""));
    EXPECT_FALSE(pelk::sameMediaSource(none, empty));
    // A null fid reads as no value, so it equals an absent one but not an empty text.
    EXPECT_TRUE(pelk::sameMediaSource(none, MediaSource::fromMap(with(minimal(), "fid", nullptr))));
}

TEST(MediaSourceText, ShowsIdNamePositionSeriesAndOrigin) {
    auto m = MediaSource::fromMap(minimal());
    m.fileName = "a.mp4";
    // The missing fid prints as null, and the empty series id leaves the two spaces before the
    // origin.
    EXPECT_EQ(m.toString(), "null a.mp4 0  VideoFromType.main");
}
