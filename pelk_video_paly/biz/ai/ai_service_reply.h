#pragma once

#include <cstdint>
#include <string>

#include "toolkit/json/json.h"

namespace pelk {

// The AI service's reply envelope {code, msg, data}. A body that is not an object
// reads as a failure with code -1.
class AIServiceReply {
public:
    explicit AIServiceReply(toolkit::Json body) : m_body(std::move(body)) {}

    // "data" as an object; empty when missing.
    toolkit::Json serverData() const;
    // "code", 0 when missing.
    std::int64_t bizErrCode() const;
    std::string msg() const;
    bool isSuccess() const { return bizErrCode() == 0; }
    bool isFail() const { return !isSuccess(); }

private:
    toolkit::Json m_body;
};

}  // namespace pelk
