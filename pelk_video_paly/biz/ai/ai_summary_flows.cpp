/*
 * Keeps the installed summary flows in one slot; the base class, whose methods do nothing, is also
 * its default.
 */
#include "pelk_video_paly/biz/ai/ai_summary_flows.h"

#include "pelk_video_paly/utils/hook_slot.h"

namespace pelk {

using AISummaryFlowsSlot = HookSlot<AISummaryFlows, AISummaryFlows>;

AISummaryFlows& aiSummaryFlows() {
    return AISummaryFlowsSlot::get();
}

void setAISummaryFlows(std::shared_ptr<AISummaryFlows> flows) {
    AISummaryFlowsSlot::set(std::move(flows));
}

}  // namespace pelk
