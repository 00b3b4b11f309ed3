#include "pelk_video_paly/model/audio_request_data_list.h"

#include "pelk_video_paly/model/json_field.h"

namespace pelk {

using namespace json_field;

LastPlayInfo LastPlayInfo::fromJson(const Json& json) {
    requireObject(json, "LastPlayInfo");
    return {.time = integer(json, "time")};
}

Json LastPlayInfo::toJson() const {
    return Json{{"time", write(time)}};
}

AudioRequestDataList AudioRequestDataList::fromJson(const Json& json) {
    requireObject(json, "AudioRequestDataList");
    return AudioRequestDataList{
        .fid = text(json, "fid"),
        .fileName = text(json, "file_name"),
        .pdirFid = text(json, "pdir_fid"),
        .category = integer(json, "category"),
        .fileType = integer(json, "file_type"),
        .size = integer(json, "size"),
        .formatType = text(json, "format_type"),
        .status = integer(json, "status"),
        .tags = text(json, "tags"),
        .lCreatedAt = integer(json, "l_created_at"),
        .lUpdatedAt = integer(json, "l_updated_at"),
        .nameSpace = integer(json, "name_space"),
        .riskType = integer(json, "risk_type"),
        .backupSign = integer(json, "backup_sign"),
        .objCategory = text(json, "obj_category"),
        .duration = integer(json, "duration"),
        .lastPlayInfo = requiredRecord<LastPlayInfo>(json, "last_play_info"),
        .fileSource = text(json, "file_source"),
        .ban = boolean(json, "ban"),
        .backupSource = boolean(json, "backup_source"),
        .offlineSource = boolean(json, "offline_source"),
        .curVersionOrDefault = integer(json, "cur_version_or_default"),
        .rawNameSpace = integer(json, "raw_name_space"),
        .file = boolean(json, "file"),
        .createdAt = integer(json, "created_at"),
        .updatedAt = integer(json, "updated_at"),
        .extra = record<Extra>(json, "_extra").value_or(Extra{}),
        .privateExtra = record<Extra>(json, "_private_extra").value_or(Extra{}),
    };
}

Json AudioRequestDataList::toJson() const {
    return Json{{"fid", write(fid)},
                {"file_name", write(fileName)},
                {"pdir_fid", write(pdirFid)},
                {"category", write(category)},
                {"file_type", write(fileType)},
                {"size", write(size)},
                {"format_type", write(formatType)},
                {"status", write(status)},
                {"tags", write(tags)},
                {"l_created_at", write(lCreatedAt)},
                {"l_updated_at", write(lUpdatedAt)},
                {"name_space", write(nameSpace)},
                {"risk_type", write(riskType)},
                {"backup_sign", write(backupSign)},
                {"obj_category", write(objCategory)},
                {"duration", write(duration)},
                {"last_play_info", lastPlayInfo.toJson()},
                {"file_source", write(fileSource)},
                {"ban", write(ban)},
                {"backup_source", write(backupSource)},
                {"offline_source", write(offlineSource)},
                {"cur_version_or_default", write(curVersionOrDefault)},
                {"raw_name_space", write(rawNameSpace)},
                {"file", write(file)},
                {"created_at", write(createdAt)},
                {"updated_at", write(updatedAt)},
                {"_extra", extra.toJson()},
                {"_private_extra", privateExtra.toJson()}};
}

}  // namespace pelk
