#include "pelk_video_paly/model/file_info_result.h"

#include "pelk_video_paly/model/json_field.h"

namespace pelk {

using namespace json_field;

FileInfoResult FileInfoResult::fromJson(const Json& json) {
    requireObject(json, "FileInfoResult");
    return FileInfoResult{
        .status = integer(json, "status"),
        .code = integer(json, "code"),
        .message = text(json, "message"),
        .timestamp = integer(json, "timestamp"),
        .data = record<FileInfo>(json, "data"),
    };
}

Json FileInfoResult::toJson() const {
    // A reply without data is still written (as null) so that logging a failed reply cannot throw.
    return Json{{"status", write(status)},
                {"code", write(code)},
                {"message", write(message)},
                {"timestamp", write(timestamp)},
                {"data", data ? data->toJson() : Json(nullptr)}};
}

}  // namespace pelk
