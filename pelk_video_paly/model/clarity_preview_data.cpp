#include "pelk_video_paly/model/clarity_preview_data.h"

#include "pelk_video_paly/model/json_field.h"

namespace pelk {

using namespace json_field;

PreviewMetadata PreviewMetadata::fromJson(const Json& json) {
    requireObject(json, "PreviewMetadata");
    return {.tGroup = text(json, "_t_group")};
}

Json PreviewMetadata::toJson() const {
    return Json{{"_t_group", write(tGroup)}};
}

PreviewVideoData PreviewVideoData::fromJson(const Json& json) {
    requireObject(json, "PreviewVideoData");
    return PreviewVideoData{
        .duration = number(json, "duration"),
        .previewUrl = text(json, "preview_url"),
        .playInfo = record<PreviewPlayInfo>(json, "play_info"),
        .accessable = boolean(json, "accessable"),
        .right = text(json, "right"),
        .transStatus = text(json, "trans_status"),
        .cookies = std::nullopt,
    };
}

Json PreviewVideoData::toJson() const {
    Json json{{"duration", write(duration)}, {"preview_url", write(previewUrl)}};
    putIfPresent(json, "play_info", playInfo);
    json["accessable"] = write(accessable);
    json["right"] = write(right);
    json["trans_status"] = write(transStatus);
    return json;
}

ClarityPreviewData ClarityPreviewData::fromJson(const Json& json) {
    requireObject(json, "ClarityPreviewData");
    return ClarityPreviewData{
        .status = number(json, "status"),
        .code = integer(json, "code"),
        .message = text(json, "message"),
        .timestamp = number(json, "timestamp"),
        .data = record<PreviewVideoData>(json, "data"),
        .metadata = record<PreviewMetadata>(json, "metadata"),
    };
}

Json ClarityPreviewData::toJson() const {
    Json json{{"status", write(status)},
              {"code", write(code)},
              {"message", write(message)},
              {"timestamp", write(timestamp)}};
    putIfPresent(json, "data", data);
    putIfPresent(json, "metadata", metadata);
    return json;
}

std::optional<VideoList> ClarityPreviewData::getVideoList() const {
    if (!data || !data->playInfo) return std::nullopt;
    if (!data->accessable) throwMissing("accessable", "boolean");
    // Through the wire form, so the stream is read by the same rule as any clarity's.
    return VideoList{
        .resolution = data->playInfo->resolution,
        .videoInfo = VideoInfo::fromJson(data->playInfo->toJson()),
        .right = data->right,
        .memberRight = std::nullopt,
        .transStatus = data->transStatus,
        .accessable = data->accessable,
        .supportsFormat = std::nullopt,
    };
}

}  // namespace pelk
