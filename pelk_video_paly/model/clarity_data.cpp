#include "pelk_video_paly/model/clarity_data.h"

#include "pelk_video_paly/model/json_field.h"
#include "pelk_video_paly/utils/tools.h"

namespace pelk {

using namespace json_field;

V2PlayMetaData V2PlayMetaData::fromJson(const Json& json) {
    return {.tqGap = ToolsExt::getInt(json, "tq_gap")};
}

VideoLastPlayInfo VideoLastPlayInfo::fromJson(const Json& json) {
    return {.time = ToolsExt::getInt(json, "time")};
}

Json VideoLastPlayInfo::toJson() const {
    return Json{{"time", time}};
}

V2PlayData V2PlayData::fromJson(const Json& json) {
    requireObject(json, "V2PlayData");
    const Json seekPreview = ToolsExt::getJsonMap(json, "seek_preview_data");
    return V2PlayData{
        .defaultResolution = text(json, "default_resolution"),
        .originDefaultResolution = text(json, "origin_default_resolution"),
        .videoList = recordList<VideoList>(json, "video_list"),
        .fileName = text(json, "file_name"),
        .nameSpace = number(json, "name_space"),
        .size = number(json, "size"),
        .thumbnail = text(json, "thumbnail"),
        .objKey = text(json, "obj_key"),
        .meta = record<Meta>(json, "meta"),
        .lastPlayInfo = VideoLastPlayInfo::fromJson(ToolsExt::getJsonMap(json, "last_play_info")),
        .seekPreviewData =
            seekPreview.empty() ? std::nullopt : std::optional(SeekPreviewData::fromJson(seekPreview)),
        .cookies = std::nullopt,
    };
}

Json V2PlayData::toJson() const {
    Json json{{"default_resolution", write(defaultResolution)},
              {"origin_default_resolution", write(originDefaultResolution)}};
    putIfPresent(json, "video_list", videoList);
    json["file_name"] = write(fileName);
    json["name_space"] = write(nameSpace);
    json["size"] = write(size);
    json["thumbnail"] = write(thumbnail);
    json["obj_key"] = write(objKey);
    putIfPresent(json, "meta", meta);
    json["last_play_info"] = lastPlayInfo.toJson();
    putIfPresent(json, "seek_preview_data", seekPreviewData);
    return json;
}

ClarityData ClarityData::fromJson(const Json& json) {
    requireObject(json, "ClarityData");
    ClarityData reply;
    static_cast<ReplyEnvelope&>(reply) = ReplyEnvelope::fromJson(json);
    reply.data = record<V2PlayData>(json, "data");
    reply.metaData = V2PlayMetaData::fromJson(Tools::parseJsonMap(ToolsExt::at(json, "metadata")));
    return reply;
}

Json ClarityData::toJson() const {
    // A reply without data is still written (as null) so that logging a failed reply cannot throw.
    Json json = ReplyEnvelope::toJson();
    json["data"] = data ? data->toJson() : Json(nullptr);
    return json;
}

}  // namespace pelk
