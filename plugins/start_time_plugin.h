#pragma once

#include <optional>
#include <string_view>

namespace plugins {

// The monitor's native side: answers "getStartTime" on "high_available" with the
// process start time in epoch milliseconds, as text.
class StartTimePlugin {
public:
    static constexpr const char* kChannel = "high_available";

    StartTimePlugin();
    ~StartTimePlugin();
    StartTimePlugin(const StartTimePlugin&) = delete;
    StartTimePlugin& operator=(const StartTimePlugin&) = delete;

    // The process's own start time, read from /proc; none where that cannot be read.
    static std::optional<long long> processStartMs();
};

// The start time in clock ticks after boot: field 22 of a /proc/<pid>/stat line.
// The command name (field 2) may hold spaces and parentheses, so fields are counted
// from its last ")".
std::optional<long long> startTicksFromStat(std::string_view statLine);
// The boot time in epoch seconds: the "btime" line of /proc/stat.
std::optional<long long> bootTimeFromProcStat(std::string_view procStat);

}  // namespace plugins
