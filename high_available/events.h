#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/json/json.h"

namespace ha {

struct PageInfoData;

// A monitor event; subscribers receive it by its exact type.
struct BaseEvent {
    virtual ~BaseEvent() = default;
};

enum class RouterEventType { pop = 0, push = 1 };
enum class RenderEventType { beginFrame = 0, endFrame = 1 };
enum class AppStatusEventType { disappear = 0, appear = 1 };

struct RouterEvent : BaseEvent {
    RouterEvent(RouterEventType kind_, std::shared_ptr<PageInfoData> page_ = nullptr)
        : kind(kind_), page(std::move(page_)) {}
    RouterEventType kind;
    // push: the new page; pop: the popped page once the page stack has seen the event.
    std::shared_ptr<PageInfoData> page;
};

struct AppStatusEvent : BaseEvent {
    explicit AppStatusEvent(AppStatusEventType kind_) : kind(kind_) {}
    AppStatusEventType kind;
};

struct ExceptionEvent : BaseEvent {
    ExceptionEvent(std::string message_, std::string stack_, std::string type_)
        : message(std::move(message_)), stack(std::move(stack_)), type(std::move(type_)) {}
    std::string message;
    std::string stack;
    std::string type;
};

// Five free dimensions of a business record; a null value is an absent one.
using CustomDimensions = std::array<toolkit::Json, 5>;
using CustomValues = std::map<std::string, std::string>;

struct CustomEvent : BaseEvent {
    std::string message;
    int category = 0;
    std::optional<double> cost;
    bool success = false;
    CustomDimensions dimensions;
    std::optional<CustomValues> data;
};

struct PageLifecycleEvent : BaseEvent {};
struct PageRenderEvent : BaseEvent {};

// Follows every other event, once all its direct subscribers have seen it.
struct AfterEvent : BaseEvent {
    explicit AfterEvent(std::shared_ptr<BaseEvent> event_) : event(std::move(event_)) {}
    std::shared_ptr<BaseEvent> event;
};

// Subscribed to by recorders but produced by nothing in this app.
struct PageEvent : BaseEvent {};
struct CustomEndTimeEvent : BaseEvent {};
struct ContainerEvent : BaseEvent {};
struct ContainerLifeCycleEvent : BaseEvent {};

}  // namespace ha
