/*
 * Sorts the integer code of an AI subtitle reply into a reason once, at construction, and answers
 * from that stored reason whether paying would help.
 */
#include "pelk_video_paly/biz/subtitle/subtitle_api_err_code.h"

namespace pelk {

SubtitleAPIErrCodeHandle::SubtitleAPIErrCodeHandle(const toolkit::Json& code) {
    if (!code.is_number_integer()) return;
    switch (code.get<std::int64_t>()) {
        case 95009:
            m_type = AISutitleErrType::noCloudSpace;
            break;
        case 100000:
            m_type = AISutitleErrType::noAISubtitleRight;
            break;
        case 100001:
            m_type = AISutitleErrType::noExportRight;
            break;
        case 100006:
            m_type = AISutitleErrType::noSubtitleFile;
            break;
        // Codes without a case, 0 included, leave m_type at unknow, so shouldPay() is false for
        // them.
        default:
            break;
    }
}

bool SubtitleAPIErrCodeHandle::shouldPay() const {
    return m_type == AISutitleErrType::noAISubtitleRight || m_type == AISutitleErrType::noExportRight ||
           m_type == AISutitleErrType::noCloudSpace;
}

}  // namespace pelk
