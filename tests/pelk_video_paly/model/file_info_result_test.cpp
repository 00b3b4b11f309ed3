/*
 * Fixes the reading and writing rules for a file information reply. A complete reply is parsed,
 * altered by key where a case needs it, and read with FileInfoResult::fromJson. Most keys are
 * strict, so a value of the wrong kind fails the whole reply, while file_struct and l_shot_at fall
 * back or convert instead. Writing is not fully symmetric with reading, which the round trip tests
 * spell out.
 */
#include "pelk_video_paly/model/file_info_result.h"

#include <gtest/gtest.h>

#include <string>

#include "toolkit/core/errors.h"

namespace pelk {
namespace {

// Holds one key that the model does not know, "unknown_key", to show that extra keys neither fail
// the reading nor come back in the output. Each call returns a separate value that the caller may
// edit.
Json fileInfoReply() {
    return Json::parse(R"json({
      "status": 200, "code": 0, "message": "ok", "timestamp": 1718000000,
      "data": {
        "fid": "f-1", "file_name": "holiday.mp4", "pdir_fid": "d-9", "category": 1, "file_type": 1,
        "size": 734003200, "format_type": "video/mp4", "status": 1, "tags": "", "name_space": 0,
        "thumbnail": "https://img.example/t.jpg", "big_thumbnail": "https://img.example/b.jpg",
        "preview_url": "https://img.example/p.jpg", "video_max_resolution": "4k", "risk_type": 0,
        "backup_sign": 0, "obj_category": "video", "duration": 1325, "file_source": "UPLOAD", "ban": false,
        "backup_source": false, "cur_version_or_default": 1, "raw_name_space": 0, "offline_source": false,
        "file": true, "created_at": 1717000000000, "updated_at": 1718000000000, "l_shot_at": 1716000000,
        "_extra": {"media_type": 3}, "_private_extra": {},
        "file_struct": {"platform_source": "pc", "upload_dm": 1},
        "unknown_key": [1, 2, 3]
      }
    })json");
}

TEST(FileInfoResult, ReadsAFullReply) {
    const FileInfoResult reply = FileInfoResult::fromJson(fileInfoReply());
    EXPECT_EQ(reply.code, 0);
    ASSERT_TRUE(reply.data);
    const FileInfo& file = *reply.data;
    EXPECT_EQ(file.fid, "f-1");
    EXPECT_EQ(file.fileName, "holiday.mp4");
    EXPECT_EQ(file.pdirFid, "d-9");
    EXPECT_EQ(file.size, 734003200);
    EXPECT_EQ(file.videoMaxResolution, "4k");
    EXPECT_EQ(file.fileSource, "UPLOAD");
    EXPECT_EQ(file.file, true);
    EXPECT_EQ(file.createdAt, 1717000000000);
    EXPECT_EQ(file.lShotAt, 1716000000);
    EXPECT_TRUE(file.extra);
    EXPECT_TRUE(file.privateExtra);
    // The structure map is kept as raw JSON, contents included, unlike the two extra blocks.
    EXPECT_EQ(file.fileStruct, Json::parse(R"({"platform_source": "pc", "upload_dm": 1})"));
}

TEST(FileInfoResult, AbsentOrNullKeysHaveNoValue) {
    EXPECT_FALSE(FileInfoResult::fromJson(Json::parse(R"({"code": 0, "message": "ok"})")).data);

    Json reply = fileInfoReply();
    reply["data"]["file_name"] = nullptr;
    reply["data"].erase("_extra");
    reply["data"].erase("l_shot_at");
    // The data is copied out of the temporary result, so file stays valid after this statement; a
    // reference into it would dangle.
    const FileInfo file = *FileInfoResult::fromJson(reply).data;
    EXPECT_FALSE(file.fileName);
    EXPECT_FALSE(file.extra);
    // The shot time is a plain number with 0 for a missing key, so callers cannot tell an absent
    // time from a real 0.
    EXPECT_EQ(file.lShotAt, 0);
}

TEST(FileInfoResult, LenientKeysNeverFail) {
    // Null, a text and a list all end up as an empty object; only a real map is kept.
    for (const char* fileStruct : {"null", R"("pc")", "[1]"}) {
        Json reply = fileInfoReply();
        reply["data"]["file_struct"] = Json::parse(fileStruct);
        EXPECT_EQ(FileInfoResult::fromJson(reply).data->fileStruct, Json::object()) << fileStruct;
    }
    Json reply = fileInfoReply();
    // A number given as text is converted here, "42" becoming 42, where a strict integer key would
    // throw.
    reply["data"]["l_shot_at"] = "42";
    EXPECT_EQ(FileInfoResult::fromJson(reply).data->lShotAt, 42);
}

TEST(FileInfoResult, WrongKindsFailTheWholeReply) {
    const std::pair<const char*, const char*> cases[] = {
        {"/status", "200.0"},            // integer key: a real is a wrong kind
        {"/data/size", "734003200.0"},   //
        {"/data/ban", "0"},              //
        {"/data/fid", "1"},              //
        {"/data/_extra", R"("media")"},  // its contents are never read, but its kind is
        {"/data/_private_extra", "[]"},  //
        {"/data", R"("f-1")"},           //
    };
    // The pointer is applied to a fresh reply each time, so the cases stay independent. The case
    // "/data" replaces the whole block with a text, which must throw and not count as absent data.
    for (const auto& [pointer, value] : cases) {
        Json reply = fileInfoReply();
        reply[Json::json_pointer(pointer)] = Json::parse(value);
        EXPECT_THROW(FileInfoResult::fromJson(reply), toolkit::TypeError) << pointer;
    }
}

TEST(FileInfoResult, WritesBackEverythingButTheStructureMap) {
    const FileInfoResult reply = FileInfoResult::fromJson(fileInfoReply());
    const Json written = reply.toJson();
    EXPECT_FALSE(written["data"].contains("file_struct"));
    EXPECT_FALSE(written["data"].contains("unknown_key"));
    // The blocks' contents are not kept: they come back as empty objects.
    EXPECT_EQ(written["data"]["_extra"], Json::object());

    // Since file_struct is never written, reading the output again gives the empty default. The
    // expected value has to be adjusted in the same way before the two can be equal.
    FileInfoResult expected = reply;
    expected.data->fileStruct = Json::object();
    EXPECT_EQ(FileInfoResult::fromJson(written), expected);
}

TEST(FileInfoResult, WritesAbsentBlocksNotAtAllAndAbsentValuesAsNull) {
    const Json file = FileInfo{.fid = "f-1"}.toJson();
    EXPECT_FALSE(file.contains("_extra"));
    EXPECT_FALSE(file.contains("_private_extra"));
    EXPECT_TRUE(file.at("file_name").is_null());
    EXPECT_EQ(file.at("l_shot_at"), 0);
}

TEST(FileInfoResult, AReplyWithoutDataIsWrittenWithNullData) {
    const FileInfoResult failed =
        FileInfoResult::fromJson(Json::parse(R"({"code": 41004, "message": "gone"})"));
    // Missing data is written as an explicit null here, while ClarityPreviewData leaves the key
    // out.
    EXPECT_TRUE(failed.toJson().at("data").is_null());
}

}  // namespace
}  // namespace pelk
