#include "pelk_video_paly/model/audio_data.h"

#include "pelk_video_paly/model/json_field.h"

namespace pelk {

using namespace json_field;

AudioData::Metadata AudioData::Metadata::fromJson(const Json& json) {
    requireObject(json, "Metadata");
    return {};
}

AudioData AudioData::fromJson(const Json& json) {
    requireObject(json, "AudioData");
    AudioData reply{
        .status = integer(json, "status"),
        .code = integer(json, "code"),
        .message = text(json, "message"),
        .timestamp = integer(json, "timestamp"),
        .data = std::nullopt,
        .metadata = std::nullopt,
    };
    if (reply.code == 0) {
        reply.data = requiredRecord<AudioRequestData>(json, "data");
        reply.metadata = record<Metadata>(json, "metadata").value_or(Metadata{});
    }
    return reply;
}

Json AudioData::toJson() const {
    // A failed reply is written too (data and metadata as null) so that logging it cannot throw.
    return Json{{"status", write(status)},
                {"code", write(code)},
                {"message", write(message)},
                {"timestamp", write(timestamp)},
                {"data", data ? data->toJson() : Json(nullptr)},
                {"metadata", metadata ? metadata->toJson() : Json(nullptr)}};
}

}  // namespace pelk
