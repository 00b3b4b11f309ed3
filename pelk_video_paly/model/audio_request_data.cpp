#include "pelk_video_paly/model/audio_request_data.h"

#include "pelk_video_paly/model/json_field.h"

namespace pelk {

using namespace json_field;

EventExtra EventExtra::fromJson(const Json& json) {
    requireObject(json, "EventExtra");
    return {.playProgress = integer(json, "play_progress")};
}

Json EventExtra::toJson() const {
    return Json{{"play_progress", write(playProgress)}};
}

AudioRequestData AudioRequestData::fromJson(const Json& json) {
    requireObject(json, "AudioRequestData");
    AudioRequestData data;
    static_cast<AudioRequestDataList&>(data) = AudioRequestDataList::fromJson(json);
    data.audioUrl = text(json, "audio_url");
    data.eventExtra = requiredRecord<EventExtra>(json, "event_extra");
    return data;
}

Json AudioRequestData::toJson() const {
    // The file record keeps the service's own key order, which differs from the entry's
    // in more than the two extras: the entry's fields are written once and reordered.
    static const char* const keyOrder[] = {"fid",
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
                                           "_private_extra"};
    Json fields = AudioRequestDataList::toJson();
    fields["audio_url"] = write(audioUrl);
    fields["event_extra"] = eventExtra.toJson();
    Json json = Json::object();
    for (const char* key : keyOrder) json[key] = std::move(fields[key]);
    return json;
}

}  // namespace pelk
