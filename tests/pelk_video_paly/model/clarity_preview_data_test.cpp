/*
 * Pins down how a preview reply is read from JSON, turned into a single clarity and written back.
 * The tests mostly start from one complete reply, change a key or two where the case needs it, and
 * pass it through ClarityPreviewData::fromJson. They then look at the fields, at the TypeError, at
 * what getVideoList() builds, or at the JSON that toJson() returns.
 */
#include "pelk_video_paly/model/clarity_preview_data.h"

#include <gtest/gtest.h>

#include "toolkit/core/errors.h"

namespace pelk {
namespace {

// Parsed anew on each call, so a test can edit its copy freely. The number kinds matter: "status",
// "size" and the audio "bitrate" are reals while "timestamp" is an integer, and an integer audio
// bitrate would fail the reading.
Json previewReply() {
    return Json::parse(R"json({
      "status": 200.0, "code": 0, "message": "ok", "timestamp": 1718000000,
      "data": {
        "duration": 1325, "preview_url": "https://img.example/p.jpg", "accessable": true,
        "right": "normal", "trans_status": "success",
        "play_info": {"duration": 1325, "size": 734003200.0, "format": "mp4", "width": 1280, "height": 720,
                      "bitrate": 2100, "codec": "h264", "fps": 25, "rotate": 0,
                      "audio": {"duration": 1325, "bitrate": 96000.0, "codec": "aac", "channels": 2},
                      "update_time": 1718000000, "file_format": "mp4", "url": "https://media.example/share.m3u8",
                      "resolution": "normal", "finish": true, "success": true}
      },
      "metadata": {"_t_group": "0:_s_vp:1"}
    })json");
}

TEST(ClarityPreviewData, ReadsAFullReply) {
    const ClarityPreviewData reply = ClarityPreviewData::fromJson(previewReply());
    // Any number in "status" and "timestamp", kept as written.
    EXPECT_EQ(reply.status, Number{200.0});
    EXPECT_EQ(reply.timestamp, Number{std::int64_t{1718000000}});
    EXPECT_EQ(reply.code, 0);
    EXPECT_EQ(reply.metadata->tGroup, "0:_s_vp:1");
    ASSERT_TRUE(reply.data);
    EXPECT_EQ(reply.data->accessable, true);
    ASSERT_TRUE(reply.data->playInfo);
    const PreviewPlayInfo& stream = *reply.data->playInfo;
    EXPECT_EQ(stream.size, Number{734003200.0});
    EXPECT_EQ(stream.fileFormat, "mp4");
    EXPECT_EQ(stream.url, "https://media.example/share.m3u8");
    EXPECT_EQ(stream.audio->bitrate, 96000.0);
}

TEST(ClarityPreviewData, WrongKindsFailTheWholeReply) {
    const std::pair<const char*, const char*> cases[] = {
        {"/code", "0.0"},
        {"/status", R"("200")"},
        {"/metadata", R"("group")"},
        {"/data/accessable", "1"},
        {"/data/play_info/url", "[]"},
        {"/data/play_info/audio/bitrate", "96000"},  // reals only
    };
    // One value is replaced per fresh reply, so a throw can only come from that key. Faults deep
    // in play_info/audio must surface from the outermost fromJson too.
    for (const auto& [pointer, value] : cases) {
        Json reply = previewReply();
        reply[Json::json_pointer(pointer)] = Json::parse(value);
        EXPECT_THROW(ClarityPreviewData::fromJson(reply), toolkit::TypeError) << pointer;
    }
}

TEST(ClarityPreviewData, GivesThePreviewAsOneClarity) {
    const ClarityPreviewData reply = ClarityPreviewData::fromJson(previewReply());
    const auto clarity = reply.getVideoList();
    ASSERT_TRUE(clarity);
    // The resolution sits inside play_info in the reply, whereas right, trans_status and
    // accessable are taken from the enclosing data block.
    EXPECT_EQ(clarity->resolution, "normal");
    EXPECT_EQ(clarity->right, "normal");
    EXPECT_EQ(clarity->transStatus, "success");
    EXPECT_EQ(clarity->accessable, true);
    // The preview reply has no keys for these two, so they stay empty instead of getting a
    // default.
    EXPECT_FALSE(clarity->memberRight);
    EXPECT_FALSE(clarity->supportsFormat);
    ASSERT_TRUE(clarity->videoInfo);
    const PreviewPlayInfo& stream = *reply.data->playInfo;
    EXPECT_EQ(clarity->videoInfo->url, stream.url);
    EXPECT_EQ(clarity->videoInfo->duration, stream.duration);
    EXPECT_EQ(clarity->videoInfo->width, stream.width);
    EXPECT_EQ(clarity->videoInfo->height, stream.height);
    EXPECT_EQ(clarity->videoInfo->audio, stream.audio);
    EXPECT_FALSE(clarity->videoInfo->hlsType);
}

TEST(ClarityPreviewData, GivesNothingWithoutDataOrStream) {
    // An error reply without data and a data block without play_info both give an empty result,
    // not an exception.
    EXPECT_FALSE(ClarityPreviewData::fromJson(Json::parse(R"({"code": 14001})")).getVideoList());
    Json reply = previewReply();
    reply["data"].erase("play_info");
    EXPECT_FALSE(ClarityPreviewData::fromJson(reply).getVideoList());
}

TEST(ClarityPreviewData, AStreamWithoutAccessFlagCannotBecomeAClarity) {
    Json reply = previewReply();
    // A null flag is accepted while reading; the TypeError comes only when a clarity is built from
    // the stream.
    reply["data"]["accessable"] = nullptr;
    const ClarityPreviewData read = ClarityPreviewData::fromJson(reply);
    EXPECT_THROW(read.getVideoList(), toolkit::TypeError);
}

TEST(ClarityPreviewData, WritesBackWhatItRead) {
    const ClarityPreviewData reply = ClarityPreviewData::fromJson(previewReply());
    const Json written = reply.toJson();
    EXPECT_TRUE(written["status"].is_number_float());
    EXPECT_EQ(ClarityPreviewData::fromJson(written), reply);

    // Absent blocks are left out of the JSON, but an absent plain value such as message is written
    // as null.
    const Json bare = ClarityPreviewData{.code = 0}.toJson();
    EXPECT_FALSE(bare.contains("data"));
    EXPECT_FALSE(bare.contains("metadata"));
    EXPECT_TRUE(bare.at("message").is_null());
    EXPECT_FALSE(PreviewVideoData{}.toJson().contains("play_info"));
    // Cookies are not written even when set, so they do not survive a round trip.
    EXPECT_FALSE(PreviewVideoData{.cookies = "sid=1"}.toJson().contains("cookies"));
}

}  // namespace
}  // namespace pelk
