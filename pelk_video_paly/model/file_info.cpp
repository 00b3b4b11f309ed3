/*
 * Converts the cloud drive's file record to and from JSON through one table that pairs each wire
 * key with its member. Keys declared with field are strict: absent or null leaves the member
 * empty, and another kind throws. The two custom keys go through lenient Tools parsers instead.
 */
#include "pelk_video_paly/model/file_info.h"

#include "pelk_video_paly/model/json_record.h"
#include "pelk_video_paly/utils/tools.h"

namespace pelk {

using namespace json_record;

namespace {

const Table<FileInfo>& fileInfoTable() {
    // A new member needs an entry here, or it is neither read nor written. Integer keys refuse a
    // fraction: a "size" of 5 is read, 5.0 throws. `lShotAt` is not optional, so "l_shot_at" is
    // written even when the reply lacked it.
    static const Table<FileInfo> table{
        "FileInfo",
        {
            field("fid", &FileInfo::fid),
            field("file_name", &FileInfo::fileName),
            field("pdir_fid", &FileInfo::pdirFid),
            field("category", &FileInfo::category),
            field("file_type", &FileInfo::fileType),
            field("size", &FileInfo::size),
            field("format_type", &FileInfo::formatType),
            field("status", &FileInfo::status),
            field("tags", &FileInfo::tags),
            field("name_space", &FileInfo::nameSpace),
            field("thumbnail", &FileInfo::thumbnail),
            field("big_thumbnail", &FileInfo::bigThumbnail),
            field("preview_url", &FileInfo::previewUrl),
            field("video_max_resolution", &FileInfo::videoMaxResolution),
            field("risk_type", &FileInfo::riskType),
            field("backup_sign", &FileInfo::backupSign),
            field("obj_category", &FileInfo::objCategory),
            field("duration", &FileInfo::duration),
            field("file_source", &FileInfo::fileSource),
            field("ban", &FileInfo::ban),
            field("backup_source", &FileInfo::backupSource),
            field("cur_version_or_default", &FileInfo::curVersionOrDefault),
            field("raw_name_space", &FileInfo::rawNameSpace),
            field("offline_source", &FileInfo::offlineSource),
            field("file", &FileInfo::file),
            field("created_at", &FileInfo::createdAt),
            field("updated_at", &FileInfo::updatedAt),
            custom("l_shot_at", &FileInfo::lShotAt, Tools::parseInt),
            field("_extra", &FileInfo::extra),
            field("_private_extra", &FileInfo::privateExtra),
            custom("file_struct", &FileInfo::fileStruct, Tools::parseJsonMap).readOnly(),
        },
    };
    return table;
}

}  // namespace

FileInfo FileInfo::fromJson(const Json& json) {
    return readRecord(json, fileInfoTable());
}

Json FileInfo::toJson() const {
    // The result is not a full copy of what was read: "file_struct" is dropped, and a present
    // "_extra" or "_private_extra" comes back as an empty object.
    return writeRecord(*this, fileInfoTable());
}

}  // namespace pelk
