/*
 * Remembers the AI subtitle item of each recent file in an LRU cache and mirrors the whole cache
 * to a single preferences string. Loading has to come before the first update, because an update
 * overwrites the stored text with what the cache holds at that moment.
 */
#include "pelk_video_paly/biz/subtitle/ai_subtitle_user_history.h"

#include "pelk_video_paly/utils/tools.h"
#include "toolkit/core/errors.h"
#include "toolkit/core/singletons.h"
#include "toolkit/json/json_parse.h"
#include "toolkit/prefs/preferences.h"

namespace pelk {

namespace {
constexpr const char* kHistoryKey = "cloud_subtitleai_history_data";
}

toolkit::Task<void> AISubtitleUserHistoryManager::loadCache() {
    if (!m_needsLoad) co_return;
    // Cleared before the first await, so a second call does not read the text again; a failed read
    // is not repeated either.
    m_needsLoad = false;
    try {
        auto prefs = co_await toolkit::Preferences::getInstance();
        const auto text = prefs->getString(kHistoryKey);
        if (!text || text->empty()) co_return;
        const toolkit::Json records = toolkit::parseJson(*text);
        if (!records.is_array()) throw toolkit::TypeError("the AI subtitle history is not a list");
        for (const auto& record : records) {
            if (!record.is_object()) throw toolkit::TypeError("an AI subtitle history record is not a map");
            auto item = AISubtitleItem::fromLocalJSON(record);
            // Putting a record makes it the most recent, so reading A, B, C in stored order leaves
            // C the newest, as it was when saved.
            if (!item->fid.empty()) m_items.put(item->fid, item);
        }
    } catch (const std::exception& e) {
        toolkit::detach(DovrConsole::error(std::string("AI subtitle history: ") + e.what()));
    }
}

AISubtitleItemPtr AISubtitleUserHistoryManager::get(const std::string& fid) {
    return m_items.get(fid).value_or(nullptr);
}

toolkit::Task<void> AISubtitleUserHistoryManager::update(std::string fid, AISubtitleItemPtr item) {
    item->fid = fid;
    m_items.put(fid, item);
    // The list is built before the first await, so it describes the cache as of this call.
    toolkit::Json records = toolkit::Json::array();
    m_items.forEach(
        [&](const std::string&, const AISubtitleItemPtr& each) { records.push_back(each->toJSON()); });
    try {
        auto prefs = co_await toolkit::Preferences::getInstance();
        std::string key = kHistoryKey;
        std::string text = records.dump();
        co_await prefs->setString(key, std::move(text));
    } catch (const std::exception& e) {
        // The cache keeps the change when the write fails, and the next update writes everything
        // again.
        toolkit::detach(DovrConsole::error(std::string("AI subtitle history: ") + e.what()));
    }
}

AISubtitleUserHistoryManager& aiSubtitleUserHistory() {
    return toolkit::Singleton<AISubtitleUserHistoryManager>::instance();
}

}  // namespace pelk
