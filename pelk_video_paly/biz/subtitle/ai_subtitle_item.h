#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "pelk_video_paly/model/subtitle_data/subtitle_info.h"
#include "toolkit/json/json.h"
#include "toolkit/time/clock.h"

namespace pelk {

// Status of an AI subtitle task, as the service sends it.
enum class AISubtitleStatus : std::int64_t { notSubmitted = 0, generating = 1, complete = 2, failed = 3 };
// The same, as the item's `status` holds them.
inline constexpr auto kAITaskGenerating = static_cast<std::int64_t>(AISubtitleStatus::generating);
inline constexpr auto kAITaskComplete = static_cast<std::int64_t>(AISubtitleStatus::complete);
inline constexpr auto kAITaskFailed = static_cast<std::int64_t>(AISubtitleStatus::failed);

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

    // The label of the subtitle ("中文", or "英文 > 中文" for a translation); empty when a
    // language has no label.
    std::string entryDisplayName() const;
    // The history record.
    toolkit::Json toJSON() const;

    // One pending poll of the task's result at a time: arming replaces the pending one.
    void startPoll(std::int64_t delayMs, std::function<void()> poll);
    void cancelPoll() { m_pollTimer.cancel(); }
    bool isPolling() const { return m_pollTimer.isActive(); }
    // Stops the polling for good: a poll already on its way sees the count move and
    // does not arm another.
    void discard();
    std::uint64_t pollEpoch() const { return m_pollEpoch; }

private:
    bool m_enableBilingual = false;
    toolkit::ScopedTimer m_pollTimer;
    std::uint64_t m_pollEpoch = 0;
};

using AISubtitleItemPtr = std::shared_ptr<AISubtitleItem>;

}  // namespace pelk
