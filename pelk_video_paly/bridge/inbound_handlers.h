#pragma once

#include <map>
#include <string>

#include "pelk_video_paly/bridge/bridge.h"

namespace pelk {

// The shell's requests and broadcasts to the window, by event name.
std::map<std::string, InboundHandler> inboundHandlers();

}  // namespace pelk
