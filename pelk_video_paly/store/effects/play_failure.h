#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "pelk_video_paly/brel/brel_code.h"

namespace pelk {

// What a failed play-information step stores and reports.
struct PlayFailure {
    // The error body's "code" of a request failure, 40200 when the server gave none;
    // -1 for any other failure.
    std::int64_t code = -1;
    std::string message;
};

PlayFailure playFailureOf(std::exception_ptr error);

// The monitoring record of a caught failure (cost counted from `startMs`).
void reportPlayFailure(const std::string& message, BrelCode code, std::int64_t startMs,
                       const std::string& fid, const PlayFailure& failure);

}  // namespace pelk
