/*
 * Gathers time points per page and pushes them to the data center as one line when the page is
 * left or the app disappears. upload files each point under its page's key and remembers that key;
 * onReceivedEvent picks the page to close, and flush removes its points and builds the line.
 * Routes are handled on AfterEvent, when the page stack has already changed.
 */
#include "high_available/page_time/page_time_uploader.h"

#include <algorithm>

#include "high_available/performance.h"
#include "high_available/upload_data.h"

namespace ha {

PageTimeUploader::PageTimeUploader() : BaseUploader({typeid(PageTimePointUploadData)}) {
    Performance::instance().eventCenter().subscribe(this, {typeid(AfterEvent), typeid(AppStatusEvent)});
}

std::string PageTimeUploader::pageKey(const PageInfoData& page) {
    return page.name + "&" + page.identifier;
}

void PageTimeUploader::upload(const std::shared_ptr<BaseUploadData>& item) {
    const auto* point = dynamic_cast<const PageTimePointUploadData*>(item.get());
    if (!point) return;
    const std::string key = pageKey(*point->page);
    // A later point of the same name replaces the earlier one.
    m_points[key][point->name] = Point{point->valueMs, point->page->identifier};
    m_lastKey = key;
}

void PageTimeUploader::onReceivedEvent(const std::shared_ptr<BaseEvent>& event) {
    if (const auto* status = dynamic_cast<const AppStatusEvent*>(event.get())) {
        // The last key stays set after a flush, but its points are gone, so a second disappear
        // without new points sends nothing.
        if (status->kind != AppStatusEventType::disappear || m_lastKey.empty()) return;
        auto current = Performance::instance().pageInfoCenter().getCurPageInfo();
        flush(m_lastKey, current ? current : makeDefaultPage(), true);
        return;
    }
    const auto* after = dynamic_cast<const AfterEvent*>(event.get());
    const auto* route = after ? dynamic_cast<const RouterEvent*>(after->event.get()) : nullptr;
    if (!route) return;
    // A push leaves the page below the new top; a pop leaves the popped one.
    auto left = route->kind == RouterEventType::push
                    ? Performance::instance().pageInfoCenter().getLastPageInfo()
                    : route->page;
    if (left) flush(pageKey(*left), left, false);
}

void PageTimeUploader::flush(const std::string& key, const std::shared_ptr<PageInfoData>& page,
                             bool byLastKey) {
    const auto found = m_points.find(key);
    if (found == m_points.end()) return;
    const auto points = std::move(found->second);
    // Moved out first, since erasing ends the life of the map entry. The points are removed even
    // when the page check below then discards them.
    m_points.erase(found);
    // Keys can coincide: name "a" with identifier "b&c" and name "a&b" with identifier "c" both
    // give "a&b&c". Comparing the identifiers keeps one page's points from being sent as
    // another's.
    const bool samePage = byLastKey || std::all_of(points.begin(), points.end(), [&](const auto& p) {
                              return p.second.pageId == page->identifier;
                          });
    if (!samePage) return;
    auto line = std::make_shared<PageTimeLineUploadData>(page);
    for (const auto& [name, point] : points) line->timePoints[name] = point.valueMs;
    // Only the first line pushed in the life of this uploader carries the flag as true.
    line->firstStart = m_firstStart;
    m_firstStart = false;
    Performance::instance().dataCenter().push(line);
}

}  // namespace ha
