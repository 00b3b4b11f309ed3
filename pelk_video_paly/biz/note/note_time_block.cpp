/*
 * Turns the note page's block list into progress bar marks, and hashes a mark.
 */
#include "pelk_video_paly/biz/note/note_time_block.h"

#include <QString>
#include <functional>
#include <set>

#include "pelk_video_paly/utils/tools.h"
#include "toolkit/json/json.h"

namespace pelk {

std::size_t NoteTimeBlock::hashCode() const {
    // Uses the same two fields that equality compares, so equal blocks hash alike.
    return std::hash<std::int64_t>{}(time) ^ std::hash<std::string>{}(text);
}

std::vector<NoteTimeBlock> noteTimeBlocksFromPage(const toolkit::Json& blockList) {
    std::vector<NoteTimeBlock> kept;
    std::set<std::int64_t> times;
    for (const auto& element : Tools::parseList(blockList)) {
        const std::int64_t time = ToolsExt::getInt(element, "time");
        std::string text = ToolsExt::getString(element, "content");
        // A blank block is skipped before its time is recorded: 5 " ", 5 "a", 5 "b" keeps only
        // "a".
        if (QString::fromStdString(text).trimmed().isEmpty() || times.contains(time)) continue;
        times.insert(time);
        kept.push_back({time, std::move(text)});
    }
    return kept;
}

}  // namespace pelk
