#include "pelk_video_paly/model/file_info.h"

#include "pelk_video_paly/model/json_field.h"
#include "pelk_video_paly/utils/tools.h"

namespace pelk {

using namespace json_field;

FileInfo FileInfo::fromJson(const Json& json) {
    requireObject(json, "FileInfo");
    return FileInfo{
        .fid = text(json, "fid"),
        .fileName = text(json, "file_name"),
        .pdirFid = text(json, "pdir_fid"),
        .category = integer(json, "category"),
        .fileType = integer(json, "file_type"),
        .size = integer(json, "size"),
        .formatType = text(json, "format_type"),
        .status = integer(json, "status"),
        .tags = text(json, "tags"),
        .nameSpace = integer(json, "name_space"),
        .thumbnail = text(json, "thumbnail"),
        .bigThumbnail = text(json, "big_thumbnail"),
        .previewUrl = text(json, "preview_url"),
        .videoMaxResolution = text(json, "video_max_resolution"),
        .riskType = integer(json, "risk_type"),
        .backupSign = integer(json, "backup_sign"),
        .objCategory = text(json, "obj_category"),
        .duration = integer(json, "duration"),
        .fileSource = text(json, "file_source"),
        .ban = boolean(json, "ban"),
        .backupSource = boolean(json, "backup_source"),
        .curVersionOrDefault = integer(json, "cur_version_or_default"),
        .rawNameSpace = integer(json, "raw_name_space"),
        .offlineSource = boolean(json, "offline_source"),
        .file = boolean(json, "file"),
        .createdAt = integer(json, "created_at"),
        .updatedAt = integer(json, "updated_at"),
        .lShotAt = Tools::parseInt(ToolsExt::at(json, "l_shot_at")),
        .extra = record<Extra>(json, "_extra"),
        .privateExtra = record<Extra>(json, "_private_extra"),
        .fileStruct = Tools::parseJsonMap(ToolsExt::at(json, "file_struct")),
    };
}

Json FileInfo::toJson() const {
    Json json{{"fid", write(fid)},
              {"file_name", write(fileName)},
              {"pdir_fid", write(pdirFid)},
              {"category", write(category)},
              {"file_type", write(fileType)},
              {"size", write(size)},
              {"format_type", write(formatType)},
              {"status", write(status)},
              {"tags", write(tags)},
              {"name_space", write(nameSpace)},
              {"thumbnail", write(thumbnail)},
              {"big_thumbnail", write(bigThumbnail)},
              {"preview_url", write(previewUrl)},
              {"video_max_resolution", write(videoMaxResolution)},
              {"risk_type", write(riskType)},
              {"backup_sign", write(backupSign)},
              {"obj_category", write(objCategory)},
              {"duration", write(duration)},
              {"file_source", write(fileSource)},
              {"ban", write(ban)},
              {"backup_source", write(backupSource)},
              {"cur_version_or_default", write(curVersionOrDefault)},
              {"raw_name_space", write(rawNameSpace)},
              {"offline_source", write(offlineSource)},
              {"file", write(file)},
              {"created_at", write(createdAt)},
              {"updated_at", write(updatedAt)},
              {"l_shot_at", lShotAt}};
    putIfPresent(json, "_extra", extra);
    putIfPresent(json, "_private_extra", privateExtra);
    return json;
}

}  // namespace pelk
