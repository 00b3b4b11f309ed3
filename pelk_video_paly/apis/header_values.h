#pragma once

#include <string_view>

#include "pelk_video_paly/apis/http_types.h"

namespace pelk {

// Whether a header value can go on the wire as one value: no control character but
// the tab (a CR or LF would end the line and start a header of the sender's choosing).
bool isSafeHeaderValue(std::string_view value);

// Leaves out every header whose value is not safe, as if it had no value, with one log
// line naming it. For headers built from outside text: launch arguments, the shell's
// replies, remote configuration.
void dropUnsafeHeaders(HeaderList& headers);

}  // namespace pelk
