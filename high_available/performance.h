#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "high_available/data_center.h"
#include "high_available/event_center.h"
#include "high_available/method_channel_high_available.h"
#include "high_available/page_info.h"
#include "high_available/performance_config.h"
#include "high_available/stages.h"

namespace ha {

class DataController;
class PageTimeUploader;

// The in-process monitor: events → recorders → data → processors → upload data →
// uploaders, all synchronous on the UI thread.
class Performance {
public:
    static Performance& instance();
    static bool exists();

    Performance();
    ~Performance();
    Performance(const Performance&) = delete;
    Performance& operator=(const Performance&) = delete;

    // Once, at start-up, after the uploader has been created.
    void init(PerformanceConfig config);
    // Dropped only when the configuration disables monitoring.
    void pushEvent(std::shared_ptr<BaseEvent> event);

    PerformanceEventCenter& eventCenter() { return m_eventCenter; }
    PerformanceDataCenter& dataCenter() { return m_dataCenter; }
    PageInfoCenter& pageInfoCenter() { return m_pages; }
    const std::optional<PerformanceConfig>& config() const { return m_config; }
    double refreshRate() const { return m_refreshRate; }
    std::int64_t frameIntervalUs() const { return m_frameIntervalUs; }
    MethodChannelHighAvailable& channel() { return m_channel; }

private:
    MethodChannelHighAvailable m_channel;
    std::optional<PerformanceConfig> m_config;
    double m_refreshRate = 60.0;
    std::int64_t m_frameIntervalUs = 16666;
    PageInfoCenter m_pages;
    PerformanceEventCenter m_eventCenter{m_pages};
    PerformanceDataCenter m_dataCenter;
    std::vector<std::unique_ptr<BaseRecorder>> m_recorders;
    std::unique_ptr<DataController> m_dataController;
    std::vector<std::unique_ptr<BaseProcessor>> m_processors;
    // After the centres: it leaves them when it goes.
    std::unique_ptr<PageTimeUploader> m_pageTimeUploader;
};

}  // namespace ha
