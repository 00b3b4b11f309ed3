#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "high_available/page_time/page_time_data.h"
#include "high_available/stages.h"

namespace ha {

// Turns a page's moments into time points from the page's start: the earlier of the
// toolkit's and the native start of that page.
class PageTimeProcessor : public BaseProcessor {
public:
    // `pointName`: "fp", "fcp" or "tti"; `momentType`: the moments this one converts.
    PageTimeProcessor(std::string pointName, std::type_index momentType);
    void process(const std::shared_ptr<BaseData>& item) override;

    // The page's start in epoch ms, when one is known.
    std::optional<std::int64_t> getStartTime(const std::string& pageId) const;

private:
    std::string m_pointName;
    std::shared_ptr<StartTimeData> m_toolkitStart;
    std::shared_ptr<StartTimeData> m_nativeStart;
};

class FirstContentfulPaintProcessor : public PageTimeProcessor {
public:
    FirstContentfulPaintProcessor() : PageTimeProcessor("fcp", typeid(FirstContentfulPaintData)) {}
};

class FirstPaintTimeProcessor : public PageTimeProcessor {
public:
    FirstPaintTimeProcessor() : PageTimeProcessor("fp", typeid(FirstPaintTimeData)) {}
};

class InteractionTimeProcessor : public PageTimeProcessor {
public:
    InteractionTimeProcessor() : PageTimeProcessor("tti", typeid(InteractionTimeData)) {}
};

// Keeps the latest start; no custom end moment arises in this app.
class CustomEndTimeProcessor : public PageTimeProcessor {
public:
    CustomEndTimeProcessor() : PageTimeProcessor("custom", typeid(CustomEndTimeData)) {}
};

}  // namespace ha
