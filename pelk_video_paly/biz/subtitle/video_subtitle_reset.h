#pragma once

namespace pelk {

// Another video starts: the AI items stop polling, work still waiting for the old
// video writes nothing, and the subtitle slice starts empty.
void resetVideoSubtitleState();

}  // namespace pelk
