#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "pelk_video_paly/model/subtitle_data/subtitle_info.h"
#include "toolkit/json/json.h"

namespace pelk {

// Status of an AI subtitle task, as the service sends it.
enum class AISubtitleStatus : std::int64_t { notSubmitted = 0, generating = 1, complete = 2, failed = 3 };

// One language pair the user asked an AI subtitle for (or one restored from the
// history). Shared and changed in place by the flow that submits and polls it.
class AISubtitleItem {
public:
    AISubtitleItem(std::string sourceLang, std::string lang);

    // A record of the stored history; missing texts read as empty, a missing status as
    // 0 and a missing auto-use flag as false.
    static std::shared_ptr<AISubtitleItem> fromLocalJSON(const toolkit::Json& json);

    const std::string sourceLang;  // language of the speech
    const std::string lang;        // language of the subtitle; sourceLang when not translated
    std::string fid;
    std::optional<std::string> taskId;
    std::int64_t status = 0;                  // AISubtitleStatus
    std::optional<std::int64_t> predictTime;  // ms
    std::optional<std::int64_t> tqGap;        // ms
    std::int64_t progress = 0;                // percent
    std::optional<std::string> showType;      // "hand" or "replay_auto"
    bool enableAutoUse = true;
    const SubtitleInfoPtr subtitleInfo;
    const std::int64_t taskCreateTime;  // epoch ms
    const bool isTranslate;

    bool enableBilingual() const { return m_enableBilingual; }
    // The engine must see the bilingual and the single-language text of a translation
    // as different subtitles, so the track's id follows the flag.
    void setEnableBilingual(bool enable);

private:
    bool m_enableBilingual = false;
};

using AISubtitleItemPtr = std::shared_ptr<AISubtitleItem>;

}  // namespace pelk
