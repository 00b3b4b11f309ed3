#include "pelk_video_paly/model/video_list.h"

#include "pelk_video_paly/model/json_field.h"

namespace pelk {

using namespace json_field;

VideoList VideoList::fromJson(const Json& json) {
    requireObject(json, "VideoList");
    return VideoList{
        .resolution = text(json, "resolution"),
        .videoInfo = record<VideoInfo>(json, "video_info"),
        .right = text(json, "right"),
        .memberRight = text(json, "member_right"),
        .transStatus = text(json, "trans_status"),
        .accessable = boolean(json, "accessable"),
        .supportsFormat = text(json, "supports_format"),
    };
}

Json VideoList::toJson() const {
    Json json{{"resolution", write(resolution)}};
    putIfPresent(json, "video_info", videoInfo);
    json["right"] = write(right);
    json["member_right"] = write(memberRight);
    json["trans_status"] = write(transStatus);
    json["accessable"] = write(accessable);
    json["supports_format"] = write(supportsFormat);
    return json;
}

}  // namespace pelk
