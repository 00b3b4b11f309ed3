#include "high_available/base_data.h"

#include "high_available/page_info.h"
#include "high_available/performance.h"
#include "toolkit/time/clock.h"

namespace ha {

// Stamps upload data with its creation time and picks its page; the checks read the member because
// page_ was moved from.
BaseUploadData::BaseUploadData(std::shared_ptr<PageInfoData> page_)
    : creationTime(toolkit::Clock::nowMs()), page(std::move(page_)) {
    if (!page) page = Performance::instance().pageInfoCenter().getCurPageInfo();
    if (!page) page = makeDefaultPage();
}

}  // namespace ha
