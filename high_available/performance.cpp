#include "high_available/performance.h"

#include "high_available/recorders/custom_recorder.h"
#include "high_available/recorders/data_controller.h"
#include "high_available/recorders/exception_recorder.h"
#include "high_available/recorders/page_recorder.h"
#include "toolkit/core/singletons.h"

namespace ha {

Performance& Performance::instance() {
    return toolkit::Singleton<Performance>::instance();
}

bool Performance::exists() {
    return toolkit::Singleton<Performance>::exists();
}

Performance::Performance() = default;
Performance::~Performance() = default;

void Performance::init(PerformanceConfig config) {
    if (!m_recorders.empty()) return;
    m_config = config;
    m_refreshRate = m_channel.getRefreshRate();
    m_frameIntervalUs = static_cast<std::int64_t>(1000.0 / m_refreshRate * 1000.0);

    // Subscribers of one type are called in the order they were created, which the
    // recorders and processors below rely on. The frame, page-time, request and
    // blank-page monitors take their places here as the views they watch arrive:
    // frame-rate, frame-timing and new frame-timing recorders come first.
    m_recorders.push_back(std::make_unique<ExceptionRecorder>());
    m_recorders.push_back(std::make_unique<PageRecorder>());
    // Then the request recorder, the page-time recorders and the blank-page recorder.
    m_recorders.push_back(std::make_unique<CustomRecorder>());

    m_dataController = std::make_unique<DataController>();
    // Processors follow, in their order: frame rate, page times, frame timing, jank,
    // scroll, frame data and page scroll.
}

void Performance::pushEvent(std::shared_ptr<BaseEvent> event) {
    if (m_config && m_config->isDisabled()) return;
    m_eventCenter.dispatchEvent(event);
}

}  // namespace ha
