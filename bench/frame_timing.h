#pragma once

#include <algorithm>
#include <ctime>
#include <vector>

namespace bench {

// The calling thread's own CPU time in microseconds: on a shared machine the wall clock
// also counts the time other processes hold the core.
inline double threadCpuUs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// The value at quantile q (0..1) of per-frame figures; 0 for none.
inline double quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

}  // namespace bench
