#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "high_available/event_center.h"
#include "high_available/frame/frame_data.h"
#include "high_available/stages.h"

namespace ha {

// Touched frames in which a scrollable moved become scroll data. A frame whose set of
// tracked scrollables changed size (a new walk of the tree) does not count as one.
class ScrollProcessor : public BaseProcessor {
public:
    ScrollProcessor();
    void process(const std::shared_ptr<BaseData>& item) override;

private:
    std::optional<ScrollOffsets> m_previous;
};

// Adds up each page's scroll and jank time and hands the totals on when the page is
// left (or the app goes to the background); a page with neither sends nothing.
class PageScrollDataProcessor : public BaseProcessor, public EventSubscriber {
public:
    PageScrollDataProcessor();
    void process(const std::shared_ptr<BaseData>& item) override;
    void onReceivedEvent(const std::shared_ptr<BaseEvent>& event) override;

private:
    void report(std::shared_ptr<PageInfoData> page);

    std::int64_t m_scrollUs = 0;
    std::int64_t m_jankUs = 0;
};

}  // namespace ha
