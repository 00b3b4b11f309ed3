/*
 * Forwards records to one process-wide sink; setting another replaces it, and while it is empty
 * records are dropped silently.
 */
#include "pelk_video_paly/apis/monitor_record.h"

namespace pelk {

namespace {
MonitorSink& sink() {
    static MonitorSink current;
    return current;
}
}  // namespace

void reportMonitor(const MonitorRecord& record) {
    if (sink()) sink()(record);
}

void setMonitorSink(MonitorSink next) {
    sink() = std::move(next);
}

}  // namespace pelk
