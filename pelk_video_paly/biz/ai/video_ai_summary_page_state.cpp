/*
 * Answers questions about the slice: which tasks it holds and what the manuscript says about the
 * user's rights.
 */
#include "pelk_video_paly/biz/ai/video_ai_summary_page_state.h"

#include <string>

#include "pelk_video_paly/utils/tools.h"

namespace pelk {
namespace {
// The fallback applies without a manuscript only; once one is held, its own number counts.
std::int64_t rightCount(const std::optional<toolkit::Json>& manuscript, const std::string& tier,
                        std::int64_t withoutReply) {
    if (!manuscript) return withoutReply;
    return ToolsExt::getInt(ToolsExt::at(*manuscript, "right_product_detail"), tier);
}
}  // namespace

// A missing view model gives a null entry, so callers must test each one.
std::array<std::shared_ptr<const AITask>, 4> VideoAISummaryPageState::tasks() const {
    return {vmFullTextAbstract ? vmFullTextAbstract->task : nullptr,
            vmSectionSummary ? vmSectionSummary->model : nullptr,
            vmSectionSummary ? vmSectionSummary->mind : nullptr, vmFullText ? vmFullText->task : nullptr};
}

bool VideoAISummaryPageState::hasResult() const {
    for (const auto& task : tasks())
        if (task) return true;
    // A held abstract view model counts even when its task is null.
    return vmFullTextAbstract.has_value();
}

bool VideoAISummaryPageState::isFreeLimit() const {
    return manuscript && ToolsExt::getString(*manuscript, "user_right") == "free_limit";
}

std::int64_t VideoAISummaryPageState::svipCount() const {
    // Shows 200 until a manuscript arrives.
    return rightCount(manuscript, "svip", 200);
}

std::int64_t VideoAISummaryPageState::zvipCount() const {
    return rightCount(manuscript, "zvip", 1000);
}

}  // namespace pelk
