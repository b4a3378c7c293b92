// What every benchmark of the project shares: a steady clock to time with, and the rounds of
// one measure with their best and median (the machines are shared and noisy, so single
// figures say little).
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

using Steady = std::chrono::steady_clock;

inline double secondsSince(Steady::time_point start)
{
    return std::chrono::duration<double>(Steady::now() - start).count();
}

struct Rounds {
    std::vector<double> seconds;
    double best() const { return *std::min_element(seconds.begin(), seconds.end()); }
    double median() const
    {
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
};

} // namespace bench
