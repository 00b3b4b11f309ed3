/*
 * Builds the page errors: the generic and network ones offer a retry, a service message does not
 * unless it is empty.
 */
#include "pelk_video_paly/biz/ai/ai_page_err.h"

namespace pelk {

AIPageErr AIPageErr::defaultErr() {
    return {"生成总结失败", AIPageErrCode::docDefaultErr, true};
}

AIPageErr AIPageErr::netErr() {
    return {"AI服务需联网才能使用，请检查网络状况", AIPageErrCode::networkErr, true};
}

AIPageErr AIPageErr::bizErr(const std::string& message) {
    if (message.empty()) return defaultErr();
    return {message, AIPageErrCode::bizErr, false};
}

}  // namespace pelk
