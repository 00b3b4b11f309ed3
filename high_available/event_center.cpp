#include "high_available/event_center.h"

#include <algorithm>

#include "high_available/page_info.h"

namespace ha {

void PerformanceEventCenter::subscribe(EventSubscriber* subscriber,
                                       const std::vector<std::type_index>& types) {
    for (const auto& type : types) {
        auto& list = m_subscribers[type];
        if (std::find(list.begin(), list.end(), subscriber) == list.end()) list.push_back(subscriber);
    }
}

void PerformanceEventCenter::dispatchEvent(const std::shared_ptr<BaseEvent>& event) {
    if (!event) return;
    if (auto* route = dynamic_cast<RouterEvent*>(event.get())) {
        if (route->kind == RouterEventType::push) {
            m_pages.push(route->page);
            // A page the stack made up is the one recorders must see.
            if (!route->page) route->page = m_pages.getCurPageInfo();
        } else {
            route->page = m_pages.pop();
        }
    }
    deliver(event);
    if (typeid(*event) != typeid(AfterEvent)) deliver(std::make_shared<AfterEvent>(event));
}

void PerformanceEventCenter::deliver(const std::shared_ptr<BaseEvent>& event) {
    const auto found = m_subscribers.find(std::type_index(typeid(*event)));
    if (found == m_subscribers.end()) return;
    // A subscriber may subscribe others while it runs; they see the next event.
    const auto subscribers = found->second;
    for (auto* subscriber : subscribers) subscriber->onReceivedEvent(event);
}

}  // namespace ha
