#include "pelk_video_paly/model/audio_list_data.h"

#include "pelk_video_paly/model/json_field.h"

namespace pelk {

using namespace json_field;

AudioListData::Metadata AudioListData::Metadata::fromJson(const Json& json) {
    requireObject(json, "Metadata");
    return {.size = integer(json, "_size"), .count = integer(json, "_count")};
}

Json AudioListData::Metadata::toJson() const {
    return Json{{"_size", write(size)}, {"_count", write(count)}};
}

AudioListData AudioListData::fromJson(const Json& json) {
    requireObject(json, "AudioListData");
    AudioListData reply;
    static_cast<ReplyEnvelope&>(reply) = ReplyEnvelope::fromJson(json);
    if (reply.code == 0) {
        reply.data = recordList<AudioRequestDataList>(json, "data");
        if (!reply.data) throwMissing("data", "array");
        reply.metadata = requiredRecord<Metadata>(json, "metadata");
    }
    return reply;
}

Json AudioListData::toJson() const {
    // A failed reply is written too (data and metadata as null) so that logging it cannot throw.
    Json json = ReplyEnvelope::toJson();
    json["data"] = data ? writeList(*data) : Json(nullptr);
    json["metadata"] = metadata ? metadata->toJson() : Json(nullptr);
    return json;
}

}  // namespace pelk
