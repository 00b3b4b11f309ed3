#pragma once

#include <string>

#include "pelk_video_paly/biz/subtitle/ai_subtitle_item.h"
#include "pelk_video_paly/utils/lru_cache.h"
#include "toolkit/async/task.h"

namespace pelk {

// The AI subtitle last used for each of the ten most recent files, kept in the
// preferences under "cloud_subtitleai_history_data" (least recently used first).
class AISubtitleUserHistoryManager {
public:
    // Reads the stored history the first time only. Stops at the first record it cannot
    // read, keeping those before it; records without a file id are skipped.
    [[nodiscard]] toolkit::Task<void> loadCache();
    // The file's item, which becomes the most recently used; none without one.
    AISubtitleItemPtr get(const std::string& fid);
    // Makes the item the file's (the eleventh file forgets the least recently used one)
    // and stores the whole history. A failed write leaves the stored text as it was.
    [[nodiscard]] toolkit::Task<void> update(std::string fid, AISubtitleItemPtr item);

private:
    LruCache<std::string, AISubtitleItemPtr> m_items;
    bool m_needsLoad = true;
};

// The window's one history.
AISubtitleUserHistoryManager& aiSubtitleUserHistory();

}  // namespace pelk
