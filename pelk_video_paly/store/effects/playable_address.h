#pragma once

#include <string>

#include "pelk_video_paly/media_source.h"

namespace pelk {

// Whether the engine may open `url` for `source`: an http(s) address, or the local file
// the shell itself named for this window. Addresses from the cloud's replies are
// nothing else: a file, device or generated source named there is never opened.
bool isPlayableAddress(const std::string& url, const MediaSource& source);

// One log line for an address that was not opened (its secrets masked).
void logRefusedAddress(const std::string& url);

}  // namespace pelk
