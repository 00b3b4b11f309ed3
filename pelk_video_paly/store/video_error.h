#pragma once

#include <string>

namespace pelk {

// A playback error as the error view shows it.
struct VideoError {
    int code = 0;

    // The message for the code; "播放失败" for a code without one.
    std::string showMsg() const;
    // "code:message", for logs.
    std::string toString() const;

    bool operator==(const VideoError&) const = default;
};

}  // namespace pelk
