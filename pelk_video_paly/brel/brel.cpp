/*
 * Turns a filled Monitor record, or an error's message and stack, into an event object and pushes
 * it to the performance monitor. Success and failure share one path and differ in a single flag.
 */
#include "pelk_video_paly/brel/brel.h"

#include "high_available/performance.h"

namespace pelk {

void Brel::success(const Monitor& monitor) {
    event(true, monitor);
}

void Brel::fail(const Monitor& monitor) {
    event(false, monitor);
}

// The record is only read, so the caller keeps it.
void Brel::event(bool success, const Monitor& monitor) {
    auto custom = std::make_shared<ha::CustomEvent>();
    custom->message = monitor.msg;
    custom->category = MolvexExt::codeValue(monitor.code);
    custom->cost = monitor.cost;
    custom->success = success;
    custom->dimensions = {monitor.c1, monitor.c2, monitor.c3, monitor.c4, monitor.c5};
    custom->data = monitor.data;
    ha::Performance::instance().pushEvent(std::move(custom));
}

void Brel::logError(const std::string& message, const std::string& stack, const std::string& type) {
    ha::Performance::instance().pushEvent(std::make_shared<ha::ExceptionEvent>(message, stack, type));
}

}  // namespace pelk
