#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/json/json.h"
#include "toolkit/json/json_parse.h"

namespace pelk {

// A reply body the transport kept as text (the service did not label it as JSON) is
// the JSON it spells, read within `maxBytes`; anything else stays as it is.
toolkit::Json decodeAIReplyBody(toolkit::Json body,
                                std::size_t maxBytes = toolkit::JsonLimits{}.maxTextBytes);

// The AI service's reply envelope {code, msg, data}. A body that is not an object
// reads as a failure with code -1.
class AIServiceReply {
public:
    explicit AIServiceReply(toolkit::Json body) : m_body(decodeAIReplyBody(std::move(body))) {}

    // "data" as an object; empty when missing.
    toolkit::Json serverData() const;
    // "data" without a copy.
    const toolkit::Json& data() const;
    // "code", 0 when missing.
    std::int64_t bizErrCode() const;
    std::string msg() const;
    bool isSuccess() const { return bizErrCode() == 0; }
    bool isFail() const { return !isSuccess(); }
    // The body, for a reader that takes its parts over.
    toolkit::Json& body() { return m_body; }

private:
    toolkit::Json m_body;
};

}  // namespace pelk
