#pragma once

#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "high_available/events.h"

namespace ha {

class EventSubscriber {
public:
    virtual ~EventSubscriber() = default;
    virtual void onReceivedEvent(const std::shared_ptr<BaseEvent>& event) = 0;
};

class PageInfoCenter;

class PerformanceEventCenter {
public:
    explicit PerformanceEventCenter(PageInfoCenter& pages) : m_pages(pages) {}

    // Subscribing again to a type it already has changes nothing.
    void subscribe(EventSubscriber* subscriber, const std::vector<std::type_index>& types);
    // Re-entrant: events pushed by a subscriber are delivered before this one goes on.
    void dispatchEvent(const std::shared_ptr<BaseEvent>& event);

private:
    void deliver(const std::shared_ptr<BaseEvent>& event);

    PageInfoCenter& m_pages;
    std::map<std::type_index, std::vector<EventSubscriber*>> m_subscribers;
};

}  // namespace ha
