#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pelk_video_paly/biz/subtitle/ai_subtitle_item.h"

namespace pelk {

// What the AI subtitle service offers for the current video and what the user chose
// of it. Held by the subtitle slice; only `lastSelect` changes in place.
struct AISubtitleData {
    // The speech language the service proposes; emptied when the file has a history.
    std::optional<std::string> serverDefaultLang;
    std::vector<std::string> supportLangs;
    std::vector<std::string> supportTranslate;  // target languages of translation
    std::string userRight = "svip";
    AISubtitleItemPtr defaultItem;
    AISubtitleItemPtr transItem;
    AISubtitleItemPtr lastSelect;
    std::optional<std::string> historyDefaultLang;
    std::optional<std::string> historyTransLang;
    bool enableBilingual = false;

    // A copy with the given ones of the three changed; the items stay shared.
    struct Changes {
        std::optional<bool> enableBilingual;
        std::optional<AISubtitleItemPtr> lastSelect;
        std::optional<AISubtitleItemPtr> transItem;
    };
    std::shared_ptr<AISubtitleData> copyWith(const Changes& changes) const;
    // In place: the panel shows no AI choice without a store update (a choice that
    // needs payment).
    void resetLastSelect() { lastSelect.reset(); }

    std::optional<std::string> defaultLang() const;
    std::optional<std::string> transLang() const;
    // The plain language the panel proposes: the chosen one, else the file's history,
    // else the service's.
    std::optional<std::string> curDefaultLang() const;
    bool hasServerDefault() const { return serverDefaultLang && !serverDefaultLang->empty(); }
    bool hasHistoryDefault() const { return historyDefaultLang && !historyDefaultLang->empty(); }
    bool isFreeLimit() const { return userRight == "free_limit"; }
    // The translation targets other than the current plain language.
    std::vector<std::string> currentTransList() const;
    // The label of the panel's AI row while the engine shows track `index`.
    std::string displayLabel(std::int64_t index) const;
};

using AISubtitleDataPtr = std::shared_ptr<AISubtitleData>;

}  // namespace pelk
