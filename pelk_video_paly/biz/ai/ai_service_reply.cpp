#include "pelk_video_paly/biz/ai/ai_service_reply.h"

#include "pelk_video_paly/utils/tools.h"

namespace pelk {

toolkit::Json AIServiceReply::serverData() const {
    if (!m_body.is_object()) return toolkit::Json::object();
    return ToolsExt::getJsonMap(m_body, "data");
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
