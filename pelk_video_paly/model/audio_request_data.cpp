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
    Json json = AudioRequestDataList::toJson();
    json["audio_url"] = write(audioUrl);
    json["event_extra"] = eventExtra.toJson();
    return json;
}

}  // namespace pelk
