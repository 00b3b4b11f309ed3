#pragma once

#include <map>
#include <string>

#include "pelk_video_paly/media_source.h"

namespace pelk {

// Engine options: text keys with text values; switches are "1" and "0".
using KestelOptions = std::map<std::string, std::string>;

// "b_type=…&b_stype=…&b_from=…&b_module=8&ks_enable_copy_out_buf=1" for a source.
std::string kestelStatText(const MediaSource& source);

// The option map of a video source. The two remote texts ("kestel_str" and the audio
// renderer name) travel as opaque values: the engine keeps them for its own
// statistics and never applies them as options or commands, so a remote text
// cannot change how the engine behaves.
KestelOptions kestelOptions(const MediaSource& source);

// The statistics text after a clarity change, when the play reply listed formats.
std::string clarityStatText(const std::string& supportsFormat, const std::string& clarity);

}  // namespace pelk
