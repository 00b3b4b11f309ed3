#pragma once

#include "toolkit/json/json.h"

namespace pelk {

// Why the AI subtitle service refused a request.
enum class AISutitleErrType { unknow, noAISubtitleRight, noExportRight, noCloudSpace, noSubtitleFile };

// Reads the code of an AI subtitle reply.
class SubtitleAPIErrCodeHandle {
public:
    // Any value: a code that is not an integer is unknown.
    explicit SubtitleAPIErrCodeHandle(const toolkit::Json& code);

    AISutitleErrType errType() const { return m_type; }
    // The user can buy what is missing.
    bool shouldPay() const;

private:
    AISutitleErrType m_type = AISutitleErrType::unknow;
};

}  // namespace pelk
