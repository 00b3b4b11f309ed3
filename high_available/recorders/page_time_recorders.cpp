/*
 * Turns route pushes and rendered frames into the time data of a page. A push yields two start
 * times: one read from the clock at once, and one asked of the native side that arrives later
 * through a detached coroutine. The two paint recorders instead arm a waiting flag on a push and
 * clear it at the frame that answers them, so they depend on the push reaching them before its
 * frames. Results go to the data center together with the page they belong to.
 */
#include "high_available/recorders/page_time_recorders.h"

#include <charconv>

#include "high_available/frame/scroll_sampler.h"
#include "high_available/page_time/page_time_data.h"
#include "high_available/performance.h"
#include "toolkit/async/task.h"
#include "toolkit/time/clock.h"
#include "toolkit/ui/widget_tree.h"

namespace ha {
namespace {

// The page a route push brings, or none for any other event.
std::shared_ptr<PageInfoData> pushedPage(const BaseEvent& event) {
    const auto* route = dynamic_cast<const RouterEvent*>(&event);
    if (!route || route->kind != RouterEventType::push) return nullptr;
    return route->page;
}

// The result points into `event` and is valid only as long as the event is.
const RenderEvent* endFrame(const BaseEvent& event) {
    const auto* render = dynamic_cast<const RenderEvent*>(&event);
    return render && render->kind == RenderEventType::endFrame ? render : nullptr;
}

void push(std::shared_ptr<BaseData> item) {
    Performance::instance().dataCenter().push(item);
}

// A start time in epoch milliseconds: a whole number above 0, nothing else.
std::optional<std::int64_t> parseStart(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that does not fit, so "12.5" and "12 " leave ptr
    // before the end and are refused; empty text and a number too large for 64 bits set ec.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value <= 0) return std::nullopt;
    return value;
}

// Both pointers are taken by value: the coroutine outlives the call that starts it, and its frame
// must own them.
toolkit::Task<void> askNativeStart(std::shared_ptr<PageInfoData> page, std::shared_ptr<bool> alive) {
    std::string answer;
    try {
        answer = co_await Performance::instance().channel().getStartTime();
    } catch (...) {
        // Without the native start the page keeps the toolkit's.
        co_return;
    }
    // The recorder may have been destroyed during the wait. The shared flag outlives it, so
    // reading it here is valid.
    if (!*alive) co_return;
    const auto start = parseStart(answer);
    if (!start) co_return;
    push(std::make_shared<StartTimeData>(page, *start, true));
}

}  // namespace

StartTimeRecorder::StartTimeRecorder() : BaseRecorder({typeid(RouterEvent)}) {}

void StartTimeRecorder::onReceivedEvent(const std::shared_ptr<BaseEvent>& event) {
    if (auto page = pushedPage(*event))
        push(std::make_shared<StartTimeData>(page, toolkit::Clock::nowMs(), false));
}

NativeStartTimeRecorder::NativeStartTimeRecorder() : BaseRecorder({typeid(RouterEvent)}) {}

void NativeStartTimeRecorder::onReceivedEvent(const std::shared_ptr<BaseEvent>& event) {
    if (auto page = pushedPage(*event)) toolkit::detach(askNativeStart(page, m_alive));
}

FirstPaintTimeRecorder::FirstPaintTimeRecorder() : BaseRecorder({typeid(RouterEvent), typeid(RenderEvent)}) {}

void FirstPaintTimeRecorder::onReceivedEvent(const std::shared_ptr<BaseEvent>& event) {
    if (const auto* route = dynamic_cast<const RouterEvent*>(event.get())) {
        // Every route event replaces the page, but only a push starts a wait. A pop between a push
        // and its frame therefore gives that frame's time to the page the pop names.
        m_page = route->page;
        if (route->kind == RouterEventType::push) m_waiting = true;
        return;
    }
    const auto* render = dynamic_cast<const RenderEvent*>(event.get());
    if (!render || !m_waiting) return;
    if (render->kind == RenderEventType::beginFrame) {
        // This flag is not reset, so the render event goes out once in the recorder's life, at the
        // first awaited frame.
        if (!m_renderAnnounced) {
            m_renderAnnounced = true;
            Performance::instance().pushEvent(std::make_shared<PageRenderEvent>());
        }
        return;
    }
    m_waiting = false;
    if (m_page) push(std::make_shared<FirstPaintTimeData>(m_page, toolkit::Clock::nowMs()));
}

FirstContentfulPaintTimeRecorder::FirstContentfulPaintTimeRecorder()
    : BaseRecorder({typeid(RouterEvent), typeid(RenderEvent)}) {}

void FirstContentfulPaintTimeRecorder::onReceivedEvent(const std::shared_ptr<BaseEvent>& event) {
    if (auto page = pushedPage(*event)) {
        m_page = page;
        m_waiting = true;
        return;
    }
    const auto* render = endFrame(*event);
    if (!render || !m_waiting) return;
    QWidget* root = rootWidgetOf(*render);
    // A frame without content leaves the wait on: if frames end at 40, 90 and 150 ms and content
    // first shows in the third, 150 is recorded. The widget tree is examined only during a wait.
    if (!root || !toolkit::widget_tree::showsContent(root)) return;
    m_waiting = false;
    push(std::make_shared<FirstContentfulPaintData>(m_page, toolkit::Clock::nowMs()));
}

CustomEndTimeRecorder::CustomEndTimeRecorder()
    : BaseRecorder({typeid(RouterEvent), typeid(CustomEndTimeEvent)}) {}

void CustomEndTimeRecorder::onReceivedEvent(const std::shared_ptr<BaseEvent>& event) {
    if (dynamic_cast<const RouterEvent*>(event.get())) m_lastRoute = event;
}

}  // namespace ha
