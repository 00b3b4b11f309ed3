/*
 * Reads and writes the record of the audio file being played by extending the play-list entry's
 * fields with an address and a progress block. The shared fields are described once, with the
 * entry, and only the extras and the key order are given here.
 */
#include "pelk_video_paly/model/audio_request_data.h"

#include "pelk_video_paly/model/json_record.h"

namespace pelk {

using namespace json_record;

namespace {

const Table<EventExtra>& eventExtraTable() {
    static const Table<EventExtra> table{"EventExtra", {field("play_progress", &EventExtra::playProgress)}};
    return table;
}

const Table<AudioRequestData>& audioRequestDataTable() {
    // The order list names 30 keys: the entry's 28 plus audio_url and event_extra. It must be kept
    // in step with the entry's table when a field is added or renamed there. For example, the
    // entry lists backup_source before offline_source, and this record has them the other way
    // round.
    static const Table<AudioRequestData> table{
        "AudioRequestData",
        {
            base<AudioRequestDataList>(),
            field("audio_url", &AudioRequestData::audioUrl),
            field("event_extra", &AudioRequestData::eventExtra),
        },
        // The file record keeps the service's own key order, which differs from the entry's
        // in more than the two extras: the entry's fields are written once and reordered.
        {"fid",
         "file_name",
         "pdir_fid",
         "category",
         "file_type",
         "size",
         "format_type",
         "status",
         "tags",
         "l_created_at",
         "l_updated_at",
         "name_space",
         "audio_url",
         "risk_type",
         "backup_sign",
         "obj_category",
         "duration",
         "last_play_info",
         "event_extra",
         "file_source",
         "ban",
         "raw_name_space",
         "cur_version_or_default",
         "offline_source",
         "backup_source",
         "file",
         "created_at",
         "updated_at",
         "_extra",
         "_private_extra"},
    };
    return table;
}

}  // namespace

EventExtra EventExtra::fromJson(const Json& json) {
    return readRecord(json, eventExtraTable());
}

Json EventExtra::toJson() const {
    return writeRecord(*this, eventExtraTable());
}

AudioRequestData AudioRequestData::fromJson(const Json& json) {
    return readRecord(json, audioRequestDataTable());
}

// Hides the entry's toJson rather than overriding it, as neither is virtual: a call through a
// reference to the base writes the entry without the two extras.
Json AudioRequestData::toJson() const {
    return writeRecord(*this, audioRequestDataTable());
}

}  // namespace pelk
