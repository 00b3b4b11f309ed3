/*
 * Checks how audio replies are read from JSON, written back and turned into play list entries. The
 * builders make valid replies, and the tests break or drop keys in them before reading. A code of
 * 0 makes the reader demand the full data, whereas a failing code yields the envelope alone. The
 * single-track record extends the list entry type, so the same data can be written in two key
 * orders or reduced to an entry through its JSON.
 */
#include "pelk_video_paly/model/audio_data.h"

#include <gtest/gtest.h>

#include "pelk_video_paly/model/audio_list_data.h"
#include "toolkit/core/errors.h"

namespace pelk {
namespace {

// The key order matters: a later test compares it with the order in which the record is written.
// _extra is not empty, which lets another test show that its content is dropped.
Json audioRecord() {
    return Json::parse(R"json({
      "fid": "a-1", "file_name": "track01.flac", "pdir_fid": "d-2", "category": 2, "file_type": 1,
      "size": 31457280, "format_type": "audio/flac", "status": 1, "tags": "", "l_created_at": 1717000000000,
      "l_updated_at": 1718000000000, "name_space": 0, "audio_url": "https://media.example/track01.flac",
      "risk_type": 0, "backup_sign": 0, "obj_category": "audio", "duration": 245,
      "last_play_info": {"time": 61}, "event_extra": {"play_progress": 25}, "file_source": "UPLOAD",
      "ban": false, "raw_name_space": 0, "cur_version_or_default": 1, "offline_source": false,
      "backup_source": false, "file": true, "created_at": 1717000000000, "updated_at": 1718000000000,
      "_extra": {"bitrate": 900}, "_private_extra": {}
    })json");
}

Json audioReply(Json record = audioRecord()) {
    return Json{{"status", 200},
                {"code", 0},
                {"message", "ok"},
                {"timestamp", 1718000000},
                {"data", std::move(record)},
                {"metadata", Json::object()}};
}

TEST(AudioData, ReadsAFullReply) {
    const AudioData reply = AudioData::fromJson(audioReply());
    EXPECT_EQ(reply.status, 200);
    ASSERT_TRUE(reply.data);
    ASSERT_TRUE(reply.metadata);
    const AudioRequestData& audio = *reply.data;
    EXPECT_EQ(audio.fid, "a-1");
    EXPECT_EQ(audio.fileName, "track01.flac");
    EXPECT_EQ(audio.audioUrl, "https://media.example/track01.flac");
    EXPECT_EQ(audio.duration, 245);
    // 1717000000000 is larger than a 32-bit integer can hold, so this check fails if the field is
    // narrowed.
    EXPECT_EQ(audio.lCreatedAt, 1717000000000);
    EXPECT_EQ(audio.lastPlayInfo.time, 61);
    EXPECT_EQ(audio.eventExtra.playProgress, 25);
    EXPECT_EQ(audio.offlineSource, false);
}

// A failed reply is read for its envelope only, whatever it carries beside.
TEST(AudioData, AFailedReplyHasNoDataOrMetadata) {
    // A null code counts as failure too, not as 0. The text in data would raise a TypeError if the
    // code were 0.
    for (const char* code : {"31001", "-1", "null"}) {
        Json reply = audioReply(Json("not a record"));
        reply["code"] = Json::parse(code);
        reply["metadata"] = "not an object";
        const AudioData read = AudioData::fromJson(reply);
        EXPECT_EQ(read.message, "ok") << code;
        EXPECT_FALSE(read.data) << code;
        EXPECT_FALSE(read.metadata) << code;
        EXPECT_THROW((void)read.data.value(), std::bad_optional_access);
    }
}

// With code 0, metadata gets a value even when the key is absent. A metadata list in its place
// still fails, as a later case shows.
TEST(AudioData, AbsentMetadataStillGivesTheRecordOnSuccess) {
    Json reply = audioReply();
    reply.erase("metadata");
    EXPECT_TRUE(AudioData::fromJson(reply).metadata);
}

TEST(AudioData, ReadsOnlyTheSnakeCaseKeys) {
    Json record = audioRecord();
    record.erase("file_name");
    record.erase("audio_url");
    record["fileName"] = "track01.flac";
    record["audioUrl"] = "https://media.example/track01.flac";
    // The record is taken out by value, because a reference into the temporary reply would dangle
    // after this statement.
    const AudioRequestData audio = *AudioData::fromJson(audioReply(record)).data;
    EXPECT_FALSE(audio.fileName);
    EXPECT_FALSE(audio.audioUrl);
}

TEST(AudioData, MissingOrWrongKindsFailTheWholeReply) {
    // A null pointer removes the key, while the text null stores a JSON null; last_play_info fails
    // both ways. 61.0 fails because time takes integers only, and the text "0" as code is a wrong
    // kind, not a failed reply.
    const std::pair<const char*, const char*> cases[] = {
        {"/data", nullptr},
        {"/data/last_play_info", nullptr},
        {"/data/event_extra", nullptr},
        {"/data/last_play_info", "null"},
        {"/data/last_play_info/time", "61.0"},
        {"/data/size", R"("30 MB")"},
        {"/data/file", "1"},
        {"/data/_extra", R"("")"},
        {"/metadata", "[]"},
        {"/code", R"("0")"},
    };
    for (const auto& [path, value] : cases) {
        Json reply = audioReply();
        const Json::json_pointer pointer(path);
        // A JSON pointer can assign but not erase, so removal goes through the parent: for
        // /data/last_play_info, the key last_play_info is erased from data.
        if (value)
            reply[pointer] = Json::parse(value);
        else
            reply[pointer.parent_pointer()].erase(pointer.back());
        EXPECT_THROW(AudioData::fromJson(reply), toolkit::TypeError)
            << path << " " << (value ? value : "absent");
    }
}

TEST(AudioData, BlocksAreStoredEmptyWhetherPresentOrNot) {
    Json record = audioRecord();
    record.erase("_extra");
    const AudioRequestData withoutBlock = *AudioData::fromJson(audioReply(record)).data;
    const AudioRequestData withBlock = *AudioData::fromJson(audioReply()).data;
    // The sample's bitrate of 900 is gone: both records hold an empty block and therefore compare
    // equal.
    EXPECT_EQ(withoutBlock, withBlock);
    EXPECT_EQ(withoutBlock.toJson()["_extra"], Json::object());
}

TEST(AudioData, WritesBackWhatItRead) {
    const AudioData reply = AudioData::fromJson(audioReply());
    // The round trip compares two read values, not the JSON, because the content of _extra is
    // already lost at the first read.
    EXPECT_EQ(AudioData::fromJson(reply.toJson()), reply);

    const AudioData failed = AudioData::fromJson(Json::parse(R"({"code": 31001, "message": "forbidden"})"));
    const Json written = failed.toJson();
    // Absent parts are written as null keys rather than left out.
    EXPECT_TRUE(written.at("data").is_null());
    EXPECT_TRUE(written.at("metadata").is_null());
}

// Relies on Json keeping keys in insertion order; with sorted keys the order checks below would
// mean nothing.
std::vector<std::string> audioKeysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

TEST(AudioData, RecordsAreWrittenInTheServiceKeyOrder) {
    const AudioRequestData audio = *AudioData::fromJson(audioReply()).data;
    EXPECT_EQ(audioKeysOf(audio.toJson()), audioKeysOf(audioRecord()));
    // An entry is not just the full record minus audio_url and event_extra: here backup_source
    // comes before offline_source and cur_version_or_default before raw_name_space, the reverse of
    // the record.
    const std::vector<std::string> entryKeys = {"fid",
                                                "file_name",
                                                "pdir_fid",
                                                "category",
                                                "file_type",
                                                "size",
                                                "format_type",
                                                "status",
                                                "tags",
                                                "l_created_at",
                                                "l_updated_at",
                                                "name_space",
                                                "risk_type",
                                                "backup_sign",
                                                "obj_category",
                                                "duration",
                                                "last_play_info",
                                                "file_source",
                                                "ban",
                                                "backup_source",
                                                "offline_source",
                                                "cur_version_or_default",
                                                "raw_name_space",
                                                "file",
                                                "created_at",
                                                "updated_at",
                                                "_extra",
                                                "_private_extra"};
    // Calling through the base reference has to pick the entry's own toJson; if the method became
    // virtual, the record's 30 keys would appear in place of these 28.
    EXPECT_EQ(audioKeysOf(static_cast<const AudioRequestDataList&>(audio).toJson()), entryKeys);
}

TEST(AudioPlayListEntry, TheCurrentRecordBecomesAnEntryThroughItsJson) {
    const AudioRequestData audio = *AudioData::fromJson(audioReply()).data;
    // Going through JSON gives the same entry as the base part of the record, as the comparison
    // below shows; the two extra keys are ignored on reading.
    const AudioRequestDataList entry = AudioRequestDataList::fromJson(audio.toJson());
    EXPECT_EQ(entry.fid, "a-1");
    EXPECT_EQ(entry.fileName, "track01.flac");
    EXPECT_EQ(entry.duration, 245);
    EXPECT_EQ(entry.lastPlayInfo.time, 61);
    EXPECT_EQ(entry, static_cast<const AudioRequestDataList&>(audio));

    const Json written = entry.toJson();
    EXPECT_FALSE(written.contains("audio_url"));
    EXPECT_FALSE(written.contains("event_extra"));
    EXPECT_EQ(written.at("_private_extra"), Json::object());
}

Json playListReply() {
    Json second = audioRecord();
    second["fid"] = "a-2";
    second["file_name"] = "track02.flac";
    // _size is 100 with only two entries in the list, so a reader that swaps the two metadata
    // numbers is caught.
    return Json{{"status", 200},
                {"code", 0},
                {"message", "ok"},
                {"timestamp", 1718000000},
                {"data", Json::array({audioRecord(), second})},
                {"metadata", {{"_size", 100}, {"_count", 2}}}};
}

TEST(AudioListData, ReadsEntriesInTheServiceOrder) {
    const AudioListData reply = AudioListData::fromJson(playListReply());
    ASSERT_TRUE(reply.data);
    ASSERT_EQ(reply.data->size(), 2u);
    EXPECT_EQ((*reply.data)[0].fid, "a-1");
    EXPECT_EQ((*reply.data)[1].fileName, "track02.flac");
    EXPECT_EQ(reply.metadata->size, 100);
    EXPECT_EQ(reply.metadata->count, 2);
    EXPECT_EQ(AudioListData::fromJson(reply.toJson()), reply);
}

TEST(AudioListData, AFailedReplyHasNoDataOrMetadata) {
    Json reply = playListReply();
    reply["code"] = 31001;
    reply["data"] = "ignored";
    // The missing metadata does not matter here, though it would fail a list reply whose code is
    // 0.
    reply.erase("metadata");
    const AudioListData read = AudioListData::fromJson(reply);
    EXPECT_FALSE(read.data);
    EXPECT_FALSE(read.metadata);
}

TEST(AudioListData, ASuccessfulReplyNeedsBothItsListAndItsMetadata) {
    // Unlike a single-track reply, a list reply fails when metadata is absent. One bad element,
    // such as 3 at /data/1, fails the whole list.
    const std::pair<const char*, const char*> cases[] = {
        {"/data", nullptr}, {"/metadata", nullptr},          {"/data", "{}"},
        {"/data/1", "3"},   {"/data/0/last_play_info", "7"}, {"/metadata/_count", R"("2")"},
    };
    for (const auto& [path, value] : cases) {
        Json reply = playListReply();
        const Json::json_pointer pointer(path);
        if (value)
            reply[pointer] = Json::parse(value);
        else
            reply[pointer.parent_pointer()].erase(pointer.back());
        EXPECT_THROW(AudioListData::fromJson(reply), toolkit::TypeError)
            << path << " " << (value ? value : "absent");
    }
}

}  // namespace
}  // namespace pelk
