#pragma once

#include <QPointF>
#include <QPointer>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/json/json.h"

class QObject;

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

// What a pointer event was, kept as a value: the toolkit's event object is gone by the
// time the monitor sees it, since the event is pushed after it was dispatched.
struct PointerEvent {
    enum class Kind { down, move, up, cancel, scroll, other };
    Kind kind = Kind::other;
    QPointF position;          // in the window, logical pixels
    int buttons = 0;           // the buttons held, as the toolkit numbers them
    bool transformed = false;  // delivered to a child in its own coordinates
};

struct UserInputEvent : BaseEvent {
    explicit UserInputEvent(PointerEvent pointer_) : pointer(pointer_) {}
    PointerEvent pointer;
};

struct RenderEvent : BaseEvent {
    explicit RenderEvent(RenderEventType kind_, QPointer<QObject> root_ = nullptr)
        : kind(kind_), root(std::move(root_)) {}
    RenderEventType kind;
    // endFrame: the window whose frame was drawn.
    QPointer<QObject> root;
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
