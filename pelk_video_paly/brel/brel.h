#pragma once

#include <string>

#include "pelk_video_paly/brel/monitor.h"

namespace pelk {

// Business monitoring for feature code: records go to the performance monitor, which
// hands them to the monitoring uploader. Never fails towards the caller.
struct Brel {
    static void success(const Monitor& monitor);
    static void fail(const Monitor& monitor);
    static void event(bool success, const Monitor& monitor);
    static void logError(const std::string& message, const std::string& stack, const std::string& type);
};

}  // namespace pelk
