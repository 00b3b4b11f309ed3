/*
 * Sets up the monitor and is the entry point for its events. init stores the configuration,
 * derives the frame interval, then creates the page time uploader, the recorders, the data
 * controller and the processors, in that order. From then on pushEvent hands events to the event
 * center, which delivers them to the subscribers. The parts reach each other through instance(),
 * so they share this one object.
 */
#include "high_available/performance.h"

#include "high_available/page_time/page_time_uploader.h"
#include "high_available/processors/frame_processors.h"
#include "high_available/processors/page_time_processors.h"
#include "high_available/processors/scroll_processors.h"
#include "high_available/recorders/blank_recorder.h"
#include "high_available/recorders/custom_recorder.h"
#include "high_available/recorders/data_controller.h"
#include "high_available/recorders/exception_recorder.h"
#include "high_available/recorders/fps_recorder.h"
#include "high_available/recorders/frame_fps_new_recorder.h"
#include "high_available/recorders/frame_fps_recorder.h"
#include "high_available/recorders/interaction_time_recorder.h"
#include "high_available/recorders/page_recorder.h"
#include "high_available/recorders/page_time_recorders.h"
#include "high_available/recorders/request_recorder.h"
#include "toolkit/core/singletons.h"

namespace ha {

Performance& Performance::instance() {
    return toolkit::Singleton<Performance>::instance();
}

bool Performance::exists() {
    return toolkit::Singleton<Performance>::exists();
}

// Defined here, where the headers of the parts are included, because destroying an object through
// unique_ptr needs its complete type.
Performance::Performance() = default;
Performance::~Performance() = default;

void Performance::init(PerformanceConfig config) {
    // The recorder list doubles as the initialized mark: a second call returns at once and its
    // configuration is ignored. Without this, every part would be created and subscribed twice.
    if (!m_recorders.empty()) return;
    m_config = config;
    m_refreshRate = m_channel.getRefreshRate();
    // Microseconds per frame, cut to a whole number: 1000 / 60 * 1000 = 16666.67 becomes 16666.
    // droppedFrames takes an interval of this unit.
    m_frameIntervalUs = static_cast<std::int64_t>(1000.0 / m_refreshRate * 1000.0);

    // The page stack exists with the monitor; the page time uploader comes right after it.
    m_pageTimeUploader = std::make_unique<PageTimeUploader>();

    // Subscribers of one type are called in the order they were created, which the
    // recorders and processors below rely on.
    m_recorders.push_back(std::make_unique<FpsRecorder>());
    m_recorders.push_back(std::make_unique<FrameFpsRecorder>());
    m_recorders.push_back(std::make_unique<FrameFpsNewRecorder>());
    m_recorders.push_back(std::make_unique<ExceptionRecorder>());
    m_recorders.push_back(std::make_unique<PageRecorder>());
    m_recorders.push_back(std::make_unique<RequestRecorder>());
    m_recorders.push_back(std::make_unique<FirstContentfulPaintTimeRecorder>());
    m_recorders.push_back(std::make_unique<FirstPaintTimeRecorder>());
    m_recorders.push_back(std::make_unique<StartTimeRecorder>());
    // Reads the stored configuration, so m_config must be set before this point.
    m_recorders.push_back(std::make_unique<InteractionTimeRecorder>(m_config->interactionQuietMs));
    m_recorders.push_back(std::make_unique<NativeStartTimeRecorder>());
    m_recorders.push_back(std::make_unique<CustomEndTimeRecorder>());
    m_recorders.push_back(std::make_unique<BlankRecorder>());
    m_recorders.push_back(std::make_unique<CustomRecorder>());

    // Created after all recorders and before all processors; keep that place when adding either,
    // since creation order decides the order of calls.
    m_dataController = std::make_unique<DataController>();

    m_processors.push_back(std::make_unique<FpsProcessor>());
    m_processors.push_back(std::make_unique<FirstContentfulPaintProcessor>());
    m_processors.push_back(std::make_unique<FirstPaintTimeProcessor>());
    m_processors.push_back(std::make_unique<InteractionTimeProcessor>());
    m_processors.push_back(std::make_unique<CustomEndTimeProcessor>());
    m_processors.push_back(std::make_unique<FrameFpsProcessor>());
    m_processors.push_back(std::make_unique<FrameFpsNewProcessor>());
    m_processors.push_back(std::make_unique<JankProcessor>());
    m_processors.push_back(std::make_unique<ScrollProcessor>());
    m_processors.push_back(std::make_unique<FrameDataProcessor>());
    m_processors.push_back(std::make_unique<PageScrollDataProcessor>());
}

void Performance::pushEvent(std::shared_ptr<BaseEvent> event) {
    // Before init there is no configuration and events pass through. A disabled configuration
    // stops them here, including the page stack's lifecycle announcements, although init still
    // creates all the parts.
    if (m_config && m_config->isDisabled()) return;
    m_eventCenter.dispatchEvent(event);
}

}  // namespace ha
