#include "pelk_video_paly/model/file_info_result.h"

#include "pelk_video_paly/model/json_field.h"

namespace pelk {

using namespace json_field;

FileInfoResult FileInfoResult::fromJson(const Json& json) {
    requireObject(json, "FileInfoResult");
    FileInfoResult reply;
    static_cast<ReplyEnvelope&>(reply) = ReplyEnvelope::fromJson(json);
    reply.data = record<FileInfo>(json, "data");
    return reply;
}

Json FileInfoResult::toJson() const {
    // A reply without data is still written (as null) so that logging a failed reply cannot throw.
    Json json = ReplyEnvelope::toJson();
    json["data"] = data ? data->toJson() : Json(nullptr);
    return json;
}

}  // namespace pelk
