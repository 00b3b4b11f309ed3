#include "pelk_video_paly/model/preview_play_info.h"

#include "pelk_video_paly/model/json_field.h"

namespace pelk {

using namespace json_field;

PreviewPlayInfo PreviewPlayInfo::fromJson(const Json& json) {
    requireObject(json, "PreviewPlayInfo");
    PreviewPlayInfo info;
    static_cast<Meta&>(info) = Meta::fromJson(json);
    info.audio = record<Audio>(json, "audio");
    info.updateTime = number(json, "update_time");
    info.fileFormat = text(json, "file_format");
    info.url = text(json, "url");
    info.resolution = text(json, "resolution");
    info.finish = boolean(json, "finish");
    info.success = boolean(json, "success");
    return info;
}

Json PreviewPlayInfo::toJson() const {
    Json json = Meta::toJson();
    putIfPresent(json, "audio", audio);
    json["update_time"] = write(updateTime);
    json["file_format"] = write(fileFormat);
    json["url"] = write(url);
    json["resolution"] = write(resolution);
    json["finish"] = write(finish);
    json["success"] = write(success);
    return json;
}

}  // namespace pelk
