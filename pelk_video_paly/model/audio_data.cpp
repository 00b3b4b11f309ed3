#include "pelk_video_paly/model/audio_data.h"

#include "pelk_video_paly/model/json_record.h"

namespace pelk {

using namespace json_record;

namespace {

// A failed reply is read for its envelope only, and written too (data and metadata as
// null) so that logging it cannot throw.
const Table<AudioData>& audioDataTable() {
    static const Table<AudioData> table{
        "AudioData",
        {
            base<ReplyEnvelope>(),
            field("data", &AudioData::data).required().onlyIf(&ReplyEnvelope::succeeded).nullWhenAbsent(),
            field("metadata", &AudioData::metadata)
                .orDefault()
                .onlyIf(&ReplyEnvelope::succeeded)
                .nullWhenAbsent(),
        },
    };
    return table;
}

}  // namespace

AudioData::Metadata AudioData::Metadata::fromJson(const Json& json) {
    json_field::requireObject(json, "Metadata");
    return {};
}

AudioData AudioData::fromJson(const Json& json) {
    return readRecord(json, audioDataTable());
}

Json AudioData::toJson() const {
    return writeRecord(*this, audioDataTable());
}

}  // namespace pelk
