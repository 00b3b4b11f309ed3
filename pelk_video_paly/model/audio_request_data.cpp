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
    // Spelled out rather than built on the entry's JSON: the file record keeps the
    // service's own key order, which differs from the entry's in more than the two extras.
    return Json{{"fid", write(fid)},
                {"file_name", write(fileName)},
                {"pdir_fid", write(pdirFid)},
                {"category", write(category)},
                {"file_type", write(fileType)},
                {"size", write(size)},
                {"format_type", write(formatType)},
                {"status", write(status)},
                {"tags", write(tags)},
                {"l_created_at", write(lCreatedAt)},
                {"l_updated_at", write(lUpdatedAt)},
                {"name_space", write(nameSpace)},
                {"audio_url", write(audioUrl)},
                {"risk_type", write(riskType)},
                {"backup_sign", write(backupSign)},
                {"obj_category", write(objCategory)},
                {"duration", write(duration)},
                {"last_play_info", lastPlayInfo.toJson()},
                {"event_extra", eventExtra.toJson()},
                {"file_source", write(fileSource)},
                {"ban", write(ban)},
                {"raw_name_space", write(rawNameSpace)},
                {"cur_version_or_default", write(curVersionOrDefault)},
                {"offline_source", write(offlineSource)},
                {"backup_source", write(backupSource)},
                {"file", write(file)},
                {"created_at", write(createdAt)},
                {"updated_at", write(updatedAt)},
                {"_extra", extra.toJson()},
                {"_private_extra", privateExtra.toJson()}};
}

}  // namespace pelk
