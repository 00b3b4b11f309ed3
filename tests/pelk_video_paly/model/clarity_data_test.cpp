/*
 * Checks how a play-information reply becomes nested records and how those are written back as
 * JSON. One full sample reply is the usual base; tests change parts of it, read it through
 * ClarityData::fromJson and look at the result. Two rules of reading meet here: strict keys fail
 * the whole reply when their kind is wrong, while metadata, last_play_info and the seek preview
 * block fall back to defaults. Writing does not mirror reading exactly, since some parts are left
 * out and others appear as null.
 */
#include "pelk_video_paly/model/clarity_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/core/errors.h"

namespace pelk {
namespace {

// A play-information reply as the service sends it for a file with two clarities.
Json playReply() {
    // The number forms matter: the audio bitrate 128000.0 has to stay a real and the width 1920 an
    // integer, or the kind checks below would fail. The second clarity has no video_info, so both
    // shapes are read.
    return Json::parse(R"json({
      "status": 200, "code": 0, "message": "ok", "timestamp": 1718000000,
      "data": {
        "default_resolution": "high", "origin_default_resolution": "super",
        "video_list": [
          {"resolution": "high", "right": "normal", "member_right": "normal", "trans_status": "success",
           "accessable": true, "supports_format": "fmp4",
           "video_info": {"duration": 1325, "size": 734003200, "format": "mp4", "width": 1920, "height": 1080,
                          "bitrate": 4400.5, "codec": "h264", "fps": 29.97, "rotate": 0,
                          "audio": {"duration": 1325, "bitrate": 128000.0, "codec": "aac", "channels": 2},
                          "update_time": 1718000000, "url": "https://media.example/high.m3u8",
                          "resolution": "high", "hls_type": "fmp4", "success": true, "finish": true}},
          {"resolution": "4k", "right": "free_limit", "member_right": "svip", "trans_status": "transcoding",
           "accessable": false, "supports_format": "fmp4"}
        ],
        "file_name": "holiday.mp4", "name_space": 0, "size": 734003200, "thumbnail": "https://img.example/t.jpg",
        "obj_key": "obj-123",
        "meta": {"duration": 1325.4, "size": 734003200, "width": 1920, "height": 1080, "bitrate": 4400,
                 "fps": 29.97, "rotate": 90, "format": "mp4", "codec": "h264"},
        "last_play_info": {"time": 125},
        "seek_preview_data": {"total_frame_count": 4, "total_sprite_count": 1, "frame_width": 160,
                              "frame_height": 90, "sprite_row": 2, "sprite_column": 2,
                              "preview_sprite_infos": [{"url": "https://img.example/s0.jpg", "frame_count": 4,
                                                        "times": [0, 10, 20, 30]}]}
      },
      "metadata": {"tq_gap": 3}
    })json");
}

TEST(ClarityData, ReadsAFullReply) {
    const ClarityData reply = ClarityData::fromJson(playReply());
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.code, 0);
    EXPECT_EQ(reply.metaData.tqGap, 3);
    ASSERT_TRUE(reply.data);
    const V2PlayData& data = *reply.data;
    EXPECT_EQ(data.defaultResolution, "high");
    EXPECT_EQ(data.fileName, "holiday.mp4");
    EXPECT_EQ(data.objKey, "obj-123");
    EXPECT_EQ(data.lastPlayInfo.time, 125);
    EXPECT_FALSE(data.cookies);
    EXPECT_FALSE(reply.respHeader);

    ASSERT_TRUE(data.videoList);
    ASSERT_EQ(data.videoList->size(), 2u);
    const VideoList& high = (*data.videoList)[0];
    EXPECT_EQ(high.transStatus, "success");
    EXPECT_EQ(high.accessable, true);
    ASSERT_TRUE(high.videoInfo);
    EXPECT_EQ(high.videoInfo->url, "https://media.example/high.m3u8");
    // Number keeps integers and reals apart, so the expected width is given as a 64-bit integer
    // and the frame rate as a real.
    EXPECT_EQ(high.videoInfo->width, Number{std::int64_t{1920}});
    EXPECT_EQ(high.videoInfo->fps, Number{29.97});
    ASSERT_TRUE(high.videoInfo->audio);
    EXPECT_EQ(high.videoInfo->audio->bitrate, 128000.0);
    const VideoList& fourK = (*data.videoList)[1];
    EXPECT_EQ(fourK.right, "free_limit");
    EXPECT_EQ(fourK.memberRight, "svip");
    EXPECT_FALSE(fourK.videoInfo);

    ASSERT_TRUE(data.meta);
    EXPECT_EQ(data.meta->duration, Number{1325.4});
    EXPECT_EQ(data.meta->rotate, Number{std::int64_t{90}});
    ASSERT_TRUE(data.seekPreviewData);
    ASSERT_EQ(data.seekPreviewData->previewSpriteInfos.size(), 1u);
    EXPECT_EQ(data.seekPreviewData->previewSpriteInfos[0].times, (std::vector<std::int64_t>{0, 10, 20, 30}));
}

// A wrong kind anywhere, however deep, fails the whole reply.
struct ClarityWrongKind {
    // Becomes part of the test name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* pointer;
    const char* value;  // JSON text; nullptr removes the key
};

class ClarityDataWrongKind : public ::testing::TestWithParam<ClarityWrongKind> {};

TEST_P(ClarityDataWrongKind, FailsTheWholeReply) {
    Json reply = playReply();
    const Json::json_pointer pointer(GetParam().pointer);
    if (GetParam().value)
        reply[pointer] = Json::parse(GetParam().value);
    else
        reply[pointer.parent_pointer()].erase(pointer.back());
    EXPECT_THROW(ClarityData::fromJson(reply), toolkit::TypeError);
}

// 0.0 fails as a code although it equals 0, and 128000 fails as an audio bitrate because that
// field takes reals only. Each entry runs as a test of its own, so one failure does not hide the
// others.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClarityDataWrongKind,
    ::testing::Values(
        ClarityWrongKind{"StatusAsText", "/status", R"("200")"},
        ClarityWrongKind{"CodeAsReal", "/code", "0.0"}, ClarityWrongKind{"DataAsList", "/data", "[]"},
        ClarityWrongKind{"VideoListAsObject", "/data/video_list", "{}"},
        ClarityWrongKind{"ClarityNotObject", "/data/video_list/1", R"("4k")"},
        ClarityWrongKind{"AccessableAsText", "/data/video_list/0/accessable", R"("true")"},
        ClarityWrongKind{"AudioBitrateAsInteger", "/data/video_list/0/video_info/audio/bitrate", "128000"},
        ClarityWrongKind{"WidthAsText", "/data/video_list/0/video_info/width", R"("1920")"},
        ClarityWrongKind{"MetaAsText", "/data/meta", R"("mp4")"},
        ClarityWrongKind{"SheetWithoutTimes", "/data/seek_preview_data/preview_sprite_infos/0/times",
                         nullptr},
        ClarityWrongKind{"SheetTimeAsReal", "/data/seek_preview_data/preview_sprite_infos/0/times/1", "10.5"},
        // The preview block is only fetched leniently; its keys are still strict.
        ClarityWrongKind{"FrameWidthAsReal", "/data/seek_preview_data/frame_width", "160.0"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(ClarityData, AbsentOrNullKeysHaveNoValue) {
    // Code 0 without data is accepted here and leaves data empty, whereas the audio replies fail
    // in that case.
    EXPECT_FALSE(ClarityData::fromJson(Json::parse(R"({"code": 0})")).data);
    EXPECT_FALSE(ClarityData::fromJson(Json::parse(R"({"code": 0, "data": null})")).data);

    Json reply = playReply();
    reply["data"].erase("video_list");
    reply["data"]["file_name"] = nullptr;
    // An unknown key is ignored and does not fail the reply.
    reply["data"]["video_list_unknown_key"] = "ignored";
    const V2PlayData data = *ClarityData::fromJson(reply).data;
    EXPECT_FALSE(data.videoList);
    EXPECT_FALSE(data.fileName);

    // An empty list stays distinct from a missing one: the optional has a value that holds no
    // items.
    reply["data"]["video_list"] = Json::array();
    const auto empty = ClarityData::fromJson(reply).data->videoList;
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(ClarityData, LenientKeysNeverFail) {
    struct Case {
        const char* metadata;  // nullptr: key absent
        std::int64_t tqGap;
    };
    // The text "5" is converted and 2.9 is cut to 2, while a list in tq_gap becomes 0. A metadata
    // block that is not an object also gives 0.
    for (const Case& c : {Case{nullptr, 0}, Case{R"({"tq_gap": "5"})", 5}, Case{R"("fast")", 0},
                          Case{R"({"tq_gap": [1]})", 0}, Case{R"({"tq_gap": 2.9})", 2}}) {
        Json reply = playReply();
        // Removed first, because the sample's own tq_gap of 3 would otherwise remain in the absent
        // case.
        reply.erase("metadata");
        if (c.metadata) reply["metadata"] = Json::parse(c.metadata);
        EXPECT_EQ(ClarityData::fromJson(reply).metaData.tqGap, c.tqGap)
            << (c.metadata ? c.metadata : "absent");
    }

    struct LastPlay {
        const char* value;  // nullptr: key absent
        std::int64_t time;
    };
    // The text "125" is not an object, so it gives 0, but a text inside time is converted, giving
    // 42.
    for (const LastPlay& c : {LastPlay{nullptr, 0}, LastPlay{"null", 0}, LastPlay{R"("125")", 0},
                              LastPlay{R"({"time": "42"})", 42}}) {
        Json reply = playReply();
        reply["data"].erase("last_play_info");
        if (c.value) reply["data"]["last_play_info"] = Json::parse(c.value);
        EXPECT_EQ(ClarityData::fromJson(reply).data->lastPlayInfo.time, c.time)
            << (c.value ? c.value : "absent");
    }
}

TEST(ClarityData, SeekPreviewIsBuiltOnlyFromANonEmptyObject) {
    // [1, 2] is not empty but is no object, so it gives no preview either; none of these values
    // fails the reply.
    for (const char* none : {"{}", "null", R"("sheets")", "[1, 2]"}) {
        Json reply = playReply();
        reply["data"]["seek_preview_data"] = Json::parse(none);
        EXPECT_FALSE(ClarityData::fromJson(reply).data->seekPreviewData) << none;
    }
    Json reply = playReply();
    // One key is enough for a preview. The absent sheet list then reads as empty, though a sheet
    // that is listed needs its times.
    reply["data"]["seek_preview_data"] = Json::parse(R"({"frame_width": 160})");
    const auto preview = ClarityData::fromJson(reply).data->seekPreviewData;
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->frameWidth, 160);
    EXPECT_TRUE(preview->previewSpriteInfos.empty());
}

TEST(ClarityData, WritesBackWhatItRead) {
    const ClarityData reply = ClarityData::fromJson(playReply());
    const Json written = reply.toJson();
    EXPECT_FALSE(written.contains("metadata"));
    // Integers and reals go back out as the kind they came in as.
    EXPECT_TRUE(written["data"]["video_list"][0]["video_info"]["width"].is_number_integer());
    EXPECT_TRUE(written["data"]["meta"]["duration"].is_number_float());

    ClarityData reread = ClarityData::fromJson(written);
    // The written form has no metadata, so the reread gap is 0 instead of 3. Copying it back lets
    // the comparison cover everything else.
    reread.metaData = reply.metaData;
    EXPECT_EQ(reread, reply);
}

TEST(ClarityData, WritesAbsentRecordsNotAtAllAndAbsentValuesAsNull) {
    Json reply = playReply();
    reply["data"].erase("video_list");
    reply["data"].erase("meta");
    reply["data"].erase("seek_preview_data");
    reply["data"].erase("thumbnail");
    ClarityData read = ClarityData::fromJson(reply);
    // cookies has a value here, so its absence from the JSON shows that toJson leaves it out even
    // when set.
    read.data->cookies = "sid=1";
    const Json data = read.toJson()["data"];
    for (const char* leftOut : {"video_list", "meta", "seek_preview_data", "cookies"})
        EXPECT_FALSE(data.contains(leftOut)) << leftOut;
    // A plain value without content is written as null, unlike the nested records above, which are
    // dropped.
    EXPECT_TRUE(data.at("thumbnail").is_null());
    EXPECT_EQ(data.at("last_play_info"), Json::parse(R"({"time": 125})"));

    // The same split holds one level down: the missing video_info record is dropped, and the
    // missing right is null.
    const Json clarity = VideoList{.resolution = "low"}.toJson();
    EXPECT_FALSE(clarity.contains("video_info"));
    EXPECT_TRUE(clarity.at("right").is_null());
}

TEST(ClarityData, WritesStreamKeysInWireOrder) {
    // An empty record still writes its 15 plain keys; audio is not among them because it is a
    // nested record without a value.
    const Json written = VideoInfo{}.toJson();
    std::vector<std::string> keys;
    for (const auto& item : written.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"duration", "size", "format", "width", "height", "bitrate",
                                              "codec", "fps", "rotate", "update_time", "url", "resolution",
                                              "hls_type", "success", "finish"}));
}

TEST(ClarityData, AReplyWithoutDataIsWrittenWithNullData) {
    const ClarityData failed = ClarityData::fromJson(Json::parse(R"({"status": 404, "code": 40400})"));
    // At the top level a missing data record is written as null, while the missing records tested
    // inside data are dropped.
    EXPECT_TRUE(failed.toJson().at("data").is_null());
}

}  // namespace
}  // namespace pelk
