/*
 * Maps a play-list entry and its nested playback position to and from JSON through one table each.
 * The tables are local to this file, so other code reaches them through the static fromJson and
 * the toJson members. The same entry also serves as the base of the record for the file being
 * played, so a change to its fields affects both.
 */
#include "pelk_video_paly/model/audio_request_data_list.h"

#include "pelk_video_paly/model/json_record.h"

namespace pelk {

using namespace json_record;

namespace {

const Table<LastPlayInfo>& lastPlayInfoTable() {
    // The single row ties the key "time" to an optional number, so a block without it is still a
    // valid record with no position.
    static const Table<LastPlayInfo> table{"LastPlayInfo", {field("time", &LastPlayInfo::time)}};
    return table;
}

const Table<AudioRequestDataList>& audioRequestDataListTable() {
    using Entry = AudioRequestDataList;
    // The rows are the only link between JSON keys and members. A member added to the struct
    // without a row here would be neither read nor written, yet would still count in the defaulted
    // equality, so a record could differ from its own round trip. The l_created_at and
    // l_updated_at keys are separate from created_at and updated_at; each has its own member.
    static const Table<Entry> table{
        "AudioRequestDataList",
        {
            field("fid", &Entry::fid),
            field("file_name", &Entry::fileName),
            field("pdir_fid", &Entry::pdirFid),
            field("category", &Entry::category),
            field("file_type", &Entry::fileType),
            field("size", &Entry::size),
            field("format_type", &Entry::formatType),
            field("status", &Entry::status),
            field("tags", &Entry::tags),
            field("l_created_at", &Entry::lCreatedAt),
            field("l_updated_at", &Entry::lUpdatedAt),
            field("name_space", &Entry::nameSpace),
            field("risk_type", &Entry::riskType),
            field("backup_sign", &Entry::backupSign),
            field("obj_category", &Entry::objCategory),
            field("duration", &Entry::duration),
            field("last_play_info", &Entry::lastPlayInfo),
            field("file_source", &Entry::fileSource),
            field("ban", &Entry::ban),
            field("backup_source", &Entry::backupSource),
            field("offline_source", &Entry::offlineSource),
            field("cur_version_or_default", &Entry::curVersionOrDefault),
            field("raw_name_space", &Entry::rawNameSpace),
            field("file", &Entry::file),
            field("created_at", &Entry::createdAt),
            field("updated_at", &Entry::updatedAt),
            // The blocks are kept (empty) whether the service sent them or not.
            field("_extra", &Entry::extra).orDefault(),
            field("_private_extra", &Entry::privateExtra).orDefault(),
        },
    };
    return table;
}

}  // namespace

LastPlayInfo LastPlayInfo::fromJson(const Json& json) {
    return readRecord(json, lastPlayInfoTable());
}

Json LastPlayInfo::toJson() const {
    return writeRecord(*this, lastPlayInfoTable());
}

AudioRequestDataList AudioRequestDataList::fromJson(const Json& json) {
    return readRecord(json, audioRequestDataListTable());
}

// Writes from the table that fromJson reads with, which keeps key spellings the same in both
// directions.
Json AudioRequestDataList::toJson() const {
    return writeRecord(*this, audioRequestDataListTable());
}

}  // namespace pelk
