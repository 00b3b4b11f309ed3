#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "high_available/base_data.h"
#include "high_available/page_info.h"

namespace ha {

// A moment of one page: its start, its first paint, its first contentful paint or the
// moment it became interactive. The page record goes along so that its points are
// filed under the page they belong to.
struct PageMomentData : BaseData {
    PageMomentData(std::shared_ptr<PageInfoData> page_, std::int64_t momentMs_)
        : page(std::move(page_)), momentMs(momentMs_) {}
    const std::string& pageId() const { return page->identifier; }
    std::shared_ptr<PageInfoData> page;
    std::int64_t momentMs;
};

struct StartTimeData : PageMomentData {
    StartTimeData(std::shared_ptr<PageInfoData> page_, std::int64_t startMs, bool native_)
        : PageMomentData(std::move(page_), startMs), native(native_) {}
    // Reported by the native side rather than taken at the route push.
    bool native;
};

struct FirstPaintTimeData : PageMomentData {
    using PageMomentData::PageMomentData;
};

struct FirstContentfulPaintData : PageMomentData {
    using PageMomentData::PageMomentData;
};

struct InteractionTimeData : PageMomentData {
    using PageMomentData::PageMomentData;
};

// Nothing in this app ends a page's measurement by hand.
struct CustomEndTimeData : PageMomentData {
    using PageMomentData::PageMomentData;
};

}  // namespace ha
