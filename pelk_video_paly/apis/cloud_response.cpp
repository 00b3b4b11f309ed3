/*
 * Turns an HTTP reply into the envelope that callers test and print. A fresh envelope already
 * counts as failed, with status and code at -1, and becomes a success only when a JSON object body
 * supplies values that pass isFail().
 */
#include "pelk_video_paly/apis/cloud_response.h"

#include "pelk_video_paly/utils/tools.h"

namespace pelk {

Metadata Metadata::fromJson(const Json& json) {
    Metadata m;
    m.size = ToolsExt::getInt(json, "_size");
    m.page = ToolsExt::getInt(json, "_page");
    m.count = ToolsExt::getInt(json, "_count");
    m.total = ToolsExt::getInt(json, "_total");
    m.imgTotal = ToolsExt::getInt(json, "_img_total");
    m.way = ToolsExt::getString(json, "way");
    m.tqGap = ToolsExt::getInt(json, "tq_gap");
    return m;
}

Json Metadata::toJson() const {
    return Json{{"_size", size}, {"_page", page},          {"_count", count}, {"_total", total},
                {"way", way},    {"_img_total", imgTotal}, {"tq_gap", tqGap}};
}

CloudResponse CloudResponse::fromReply(const HttpReply& reply) {
    CloudResponse out;
    out.response = reply;
    const auto& body = reply.data;
    // Status and code stay at -1 here, so isFail() holds even when the HTTP status was 200.
    if (!body.is_object()) {
        out.message = "resp.data is not Map";
        return out;
    }
    // The body's own status wins over the HTTP status, and 200 stands in when neither exists:
    // {"code":0} arriving with statusCode 0 gives status 200 and code 0, a success.
    out.status = body.contains("status") ? ToolsExt::getInt(body, "status")
                                         : (reply.statusCode != 0 ? reply.statusCode : 200);
    out.code = ToolsExt::getInt(body, "code");
    out.message = ToolsExt::getString(body, "message");
    out.timestamp = ToolsExt::getInt(body, "timestamp");
    out.data = ToolsExt::getJsonMap(body, "data");
    out.metadata = Metadata::fromJson(ToolsExt::getJsonMap(body, "metadata"));
    return out;
}

CloudResponse CloudResponse::unknow() {
    CloudResponse out;
    out.message = "unknow";
    return out;
}

std::string CloudResponse::toString() const {
    if (isFail()) return std::to_string(status) + ":" + std::to_string(code) + ":" + message;
    return "data:" + data.dump();
}

}  // namespace pelk
