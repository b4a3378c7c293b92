// What the fuzzing drivers share: their options (how long or how many inputs, from which
// seed) and a scratch folder of their own, removed with everything in it at the end.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace mtl::fuzz {

struct FuzzOptions {
    double seconds = 30;
    long long iterations = -1;  // -1: as many as fit in `seconds`
    std::uint64_t seed = 0;

    // Whether another input is due: the set number of inputs, or the time allowed since `start`.
    bool more(long long done, std::chrono::steady_clock::time_point start) const
    {
        if (iterations >= 0) return done < iterations;
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds;
    }
};

// "--seconds S", "--iterations N" and "--seed K" over the driver's defaults.
inline FuzzOptions parseFuzzOptions(int argc, char** argv, FuzzOptions options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seconds")) options.seconds = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--iterations")) options.iterations = std::atoll(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seed")) options.seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    return options;
}

class ScratchFolder {
public:
    explicit ScratchFolder(const char* prefix)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path root;
};

} // namespace mtl::fuzz
