#pragma once

#include <cstdint>

namespace toolkit {

// Measures elapsed microseconds on the current clock's monotonic time, so that a fake
// clock moves it in tests.
class Stopwatch {
public:
    void start();
    void stop();
    // Zero elapsed time; a running stopwatch keeps running from now.
    void reset();
    bool isRunning() const { return m_startedUs >= 0; }
    std::int64_t elapsedMicroseconds() const;
    std::int64_t elapsedMilliseconds() const { return elapsedMicroseconds() / 1000; }

private:
    std::int64_t m_startedUs = -1;  // -1: stopped
    std::int64_t m_accumulatedUs = 0;
};

}  // namespace toolkit
