/*
 * Works out what the AI subtitle state means for display: the language in effect, the translations
 * on offer and the label of a track. Updates go through copyWith, which leaves the original
 * untouched.
 */
#include "pelk_video_paly/biz/subtitle/ai_subtitle_data.h"

#include <algorithm>

namespace pelk {

namespace {

std::int64_t trackIndex(const AISubtitleItemPtr& item) {
    return item ? item->subtitleInfo->index : -1;
}

bool isShowable(const AISubtitleItem& item) {
    return item.status == kAITaskGenerating || item.status == kAITaskComplete;
}

}  // namespace

// An unset change keeps the old value, while a set one holding a null pointer clears the item. The
// copy shares its items with the original.
std::shared_ptr<AISubtitleData> AISubtitleData::copyWith(const Changes& changes) const {
    auto copy = std::make_shared<AISubtitleData>(*this);
    if (changes.enableBilingual) copy->enableBilingual = *changes.enableBilingual;
    if (changes.lastSelect) copy->lastSelect = *changes.lastSelect;
    if (changes.transItem) copy->transItem = *changes.transItem;
    return copy;
}

std::optional<std::string> AISubtitleData::defaultLang() const {
    return defaultItem ? std::optional(defaultItem->lang) : std::nullopt;
}

std::optional<std::string> AISubtitleData::transLang() const {
    return transItem ? std::optional(transItem->lang) : std::nullopt;
}

std::optional<std::string> AISubtitleData::curDefaultLang() const {
    if (auto chosen = defaultLang()) return chosen;
    if (historyDefaultLang) return historyDefaultLang;
    return serverDefaultLang;
}

std::vector<std::string> AISubtitleData::currentTransList() const {
    std::vector<std::string> list = supportTranslate;
    // The language in effect is no translation target: cn, en, ja with en current leaves cn, ja.
    if (const auto current = curDefaultLang()) std::erase(list, *current);
    return list;
}

std::string AISubtitleData::displayLabel(std::int64_t index) const {
    if (index == 1 || !lastSelect) return {};
    // A generating or complete last selection wins whatever the index; otherwise the index is
    // matched, translation first.
    if (isShowable(*lastSelect)) return lastSelect->entryDisplayName();
    if (transItem && trackIndex(transItem) == index) return transItem->entryDisplayName();
    if (defaultItem && trackIndex(defaultItem) == index) return defaultItem->entryDisplayName();
    return {};
}

}  // namespace pelk
