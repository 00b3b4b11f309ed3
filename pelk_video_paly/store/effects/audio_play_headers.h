#pragma once

#include <string>

#include "pelk_video_paly/store/effects/kestel_options.h"

namespace pelk {

// The request headers the engine sends with an audio file: the login cookies scoped
// to that address (never the shell's whole cookie text) and the web app as referer.
KestelOptions audioPlayHeaders(const std::string& url);

// The engine options of an audio source.
KestelOptions audioKestelOptions(const MediaSource& source);

}  // namespace pelk
