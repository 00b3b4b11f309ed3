#include "pelk_video_paly/biz/note/note_time_block.h"

#include <functional>

namespace pelk {

std::size_t NoteTimeBlock::hashCode() const {
    return std::hash<std::int64_t>{}(time) ^ std::hash<std::string>{}(text);
}

}  // namespace pelk
