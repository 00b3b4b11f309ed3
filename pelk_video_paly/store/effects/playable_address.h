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

// Whether the engine may load the add-subtitle request `request` (its JSON text): the
// subtitle's own text, or a file directly inside the player's subtitle cache, where
// downloads land under safe names. Any other address (another local file, file://,
// av://, lavfi://, edl://, memory://, a web address) is never handed to the engine,
// which would open it as readily; a refusal is logged once.
bool isLoadableSubtitle(const std::string& request);

}  // namespace pelk
