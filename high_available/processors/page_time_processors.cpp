/*
 * Keeps the latest toolkit and native start and measures later page moments against them. A moment
 * with a page yields a timestamp point, and also a duration point if a start with the same page id
 * is held. The start must therefore arrive before the moment, and a newer start replaces the held
 * one of its kind.
 */
#include "high_available/processors/page_time_processors.h"

#include <algorithm>

#include "high_available/performance.h"
#include "high_available/upload_data.h"

namespace ha {

PageTimeProcessor::PageTimeProcessor(std::string pointName, std::type_index momentType)
    : BaseProcessor({typeid(StartTimeData), momentType}), m_pointName(std::move(pointName)) {}

void PageTimeProcessor::process(const std::shared_ptr<BaseData>& item) {
    if (auto start = std::dynamic_pointer_cast<StartTimeData>(item)) {
        (start->native ? m_nativeStart : m_toolkitStart) = start;
        return;
    }
    auto moment = std::dynamic_pointer_cast<PageMomentData>(item);
    if (!moment || !moment->page) return;
    auto& data = Performance::instance().dataCenter();
    data.push(std::make_shared<PageTimeStampPointUploadData>(moment->momentMs, moment->page));
    if (const auto start = getStartTime(moment->pageId()))
        data.push(
            std::make_shared<PageTimePointUploadData>(m_pointName, moment->momentMs - *start, moment->page));
}

std::optional<std::int64_t> PageTimeProcessor::getStartTime(const std::string& pageId) const {
    std::optional<std::int64_t> start;
    for (const auto& candidate : {m_toolkitStart, m_nativeStart}) {
        if (!candidate || candidate->pageId() != pageId) continue;
        // Starts at 1200 and 1000 give 1000, so a moment at 1500 becomes a duration of 500.
        start = start ? std::min(*start, candidate->momentMs) : candidate->momentMs;
    }
    return start;
}

}  // namespace ha
