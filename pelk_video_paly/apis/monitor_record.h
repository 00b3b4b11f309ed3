#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace pelk {

enum class MonitorCode { apiRequest, videoPolling };

// One business-monitoring record of the cloud services. The telemetry facade
// installs the sink that sends it on to the monitoring SDK; until then records go
// nowhere.
struct MonitorRecord {
    std::string msg;
    MonitorCode code = MonitorCode::apiRequest;
    double cost = 0.0;
    std::optional<std::string> c1, c2, c3, c4, c5;
    std::map<std::string, std::string> data;
};

using MonitorSink = std::function<void(const MonitorRecord&)>;

// Reports a record as a success-kind record.
void reportMonitor(const MonitorRecord& record);
void setMonitorSink(MonitorSink sink);

}  // namespace pelk
