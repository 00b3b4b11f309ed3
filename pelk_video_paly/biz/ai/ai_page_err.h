#pragma once

#include <string>

namespace pelk {

enum class AIPageErrCode { docDefaultErr, networkErr, bizErr };

// The error shown on the AI summary page.
struct AIPageErr {
    std::string msg;
    AIPageErrCode code = AIPageErrCode::docDefaultErr;
    bool canRetry = true;

    static AIPageErr defaultErr();
    static AIPageErr netErr();
    // The service's own refusal: retrying would be refused again. Without a message
    // there is nothing to explain, so the generic retryable error is shown instead.
    static AIPageErr bizErr(const std::string& message);

    bool operator==(const AIPageErr&) const = default;
};

}  // namespace pelk
