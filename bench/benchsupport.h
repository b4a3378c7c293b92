// What the project's benchmarks share: a steady clock to time with, the rounds of one measure
// with their best and median (the machines are shared and noisy, so single figures say
// little), and the failure and file opening of the benchmarks that build scratch trees.
#pragma once

#include "core/common/uniquefd.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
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

// Thrown rather than exiting, so the scratch trees are removed on the way out.
[[noreturn]] inline void fail(const std::string& what) { throw std::runtime_error(what); }

// `name` below the folder `at`, never through a link.
inline mtl::UniqueFd openIn(int at, const std::string& name, int flags)
{
    mtl::UniqueFd fd(::openat(at, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd) fail("cannot open " + name + ": " + std::strerror(errno));
    return fd;
}

inline mtl::UniqueFd openFolder(int at, const std::string& name) { return openIn(at, name, O_RDONLY | O_DIRECTORY); }

} // namespace bench
