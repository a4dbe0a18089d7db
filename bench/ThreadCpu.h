#pragma once

#include <algorithm>
#include <ctime>
#include <vector>

// How the benchmarks that time one call at a time read the clock: the CPU
// time of the calling thread, so that other threads and waits do not count,
// and the median of a set of such timings.
struct ThreadCpu {
    static double ms() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return 1000.0 * static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e6;
    }

    static double median(std::vector<double> values) {
        std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2),
                         values.end());
        return values[values.size() / 2];
    }
};
