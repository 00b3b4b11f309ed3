#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "high_available/event_center.h"
#include "high_available/page_info.h"
#include "high_available/stages.h"

namespace ha {

// Collects each page's time points and, when the page is left, hands them on as one
// time line (sent only when all three points are there).
class PageTimeUploader : public BaseUploader, public EventSubscriber {
public:
    PageTimeUploader();
    void upload(const std::shared_ptr<BaseUploadData>& item) override;
    void onReceivedEvent(const std::shared_ptr<BaseEvent>& event) override;

    static std::string pageKey(const PageInfoData& page);

private:
    struct Point {
        std::int64_t valueMs;
        std::string pageId;
    };
    // By the last key the points are the current page's, whatever page they came from.
    void flush(const std::string& key, const std::shared_ptr<PageInfoData>& page, bool byLastKey);

    std::map<std::string, std::map<std::string, Point>> m_points;
    std::string m_lastKey;
    bool m_firstStart = true;
};

}  // namespace ha
