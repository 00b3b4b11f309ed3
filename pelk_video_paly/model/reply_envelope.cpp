#include "pelk_video_paly/model/reply_envelope.h"

#include "pelk_video_paly/model/json_field.h"

namespace pelk {

using namespace json_field;

ReplyEnvelope ReplyEnvelope::fromJson(const toolkit::Json& json) {
    return ReplyEnvelope{
        .status = integer(json, "status"),
        .code = integer(json, "code"),
        .message = text(json, "message"),
        .timestamp = integer(json, "timestamp"),
    };
}

toolkit::Json ReplyEnvelope::toJson() const {
    return toolkit::Json{{"status", write(status)},
                         {"code", write(code)},
                         {"message", write(message)},
                         {"timestamp", write(timestamp)}};
}

}  // namespace pelk
