/*
 * Reads the AI service's reply envelope; each accessor first checks that the body is an object and
 * otherwise gives a fixed answer.
 */
#include "pelk_video_paly/biz/ai/ai_service_reply.h"

#include "pelk_video_paly/utils/tools.h"

namespace pelk {

toolkit::Json decodeAIReplyBody(toolkit::Json body, std::size_t maxBytes) {
    if (!body.is_string()) return body;
    toolkit::JsonLimits limits;
    limits.maxTextBytes = maxBytes;
    auto decoded = toolkit::tryParseJson(body.get_ref<const std::string&>(), limits);
    // Text that does not parse within the limit comes back unchanged as a string, which the
    // envelope then reads as code -1.
    return decoded ? std::move(*decoded) : std::move(body);
}

toolkit::Json AIServiceReply::serverData() const {
    if (!m_body.is_object()) return toolkit::Json::object();
    return ToolsExt::getJsonMap(m_body, "data");
}

const toolkit::Json& AIServiceReply::data() const {
    // Static because the function returns a reference, which must outlive the call.
    static const toolkit::Json none;
    if (!m_body.is_object()) return Tools::parseMap(none);
    return Tools::parseMap(ToolsExt::at(m_body, "data"));
}

std::int64_t AIServiceReply::bizErrCode() const {
    if (!m_body.is_object()) return -1;
    return ToolsExt::getInt(m_body, "code");
}

std::string AIServiceReply::msg() const {
    if (!m_body.is_object()) return "未知错误";
    return ToolsExt::getString(m_body, "msg");
}

}  // namespace pelk
