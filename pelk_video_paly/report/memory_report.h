#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/async/task.h"

namespace pelk {

// Samples the machine's and the process's memory on macOS and reports it as a
// business record; elsewhere it does nothing. Process-wide.
class MemoryReporter {
public:
    static constexpr std::int64_t kDefaultIntervalSeconds = 300;

    // Where the remote switches and the command output come from.
    struct Sources {
        // "player_molvex_memory_enable"; none when the remote configuration lacks it.
        std::function<std::optional<bool>()> enabled;
        // "player_molvex_memory_interval" in seconds.
        std::function<std::optional<std::int64_t>()> intervalSeconds;
        // Runs a program without a shell and answers its standard output; fails when it
        // cannot start.
        std::function<toolkit::Task<std::string>(std::string program, std::vector<std::string> arguments)>
            run;
    };

    static MemoryReporter& instance();
    MemoryReporter();

    void setSources(Sources sources) { m_sources = std::move(sources); }
    [[nodiscard]] toolkit::Task<void> reportMemoryInfo();

private:
    Sources m_sources;
    std::optional<bool> m_enabled;
    std::optional<std::int64_t> m_intervalSeconds;
    std::optional<std::int64_t> m_lastSampleMs;
};

// Callers do not wait; a failure reaches the uncaught-error handler.
[[nodiscard]] toolkit::Task<void> reportMemoryInfo();

// A child process's standard output, once it has exited.
[[nodiscard]] toolkit::Task<std::string> runProcess(std::string program, std::vector<std::string> arguments);

}  // namespace pelk
