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
    AudioData reply;
    static_cast<ReplyEnvelope&>(reply) = ReplyEnvelope::fromJson(json);
    if (reply.code == 0) {
        reply.data = requiredRecord<AudioRequestData>(json, "data");
        reply.metadata = record<Metadata>(json, "metadata").value_or(Metadata{});
    }
    return reply;
}

Json AudioData::toJson() const {
    // A failed reply is written too (data and metadata as null) so that logging it cannot throw.
    Json json = ReplyEnvelope::toJson();
    json["data"] = data ? data->toJson() : Json(nullptr);
    json["metadata"] = metadata ? metadata->toJson() : Json(nullptr);
    return json;
}

}  // namespace pelk
