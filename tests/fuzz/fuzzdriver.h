// What the fuzzing drivers share: their options (how long or how many inputs, from which
// seed), the stored inputs named on their command line, and a scratch folder of their own,
// removed with everything in it at the end.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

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

inline std::string readWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stored inputs named on the command line (files, and the files directly in folders, in
// name order; missing ones skipped): the seed corpus and the inputs that once made a target
// fail, each replayed as stored before any mutation.
inline std::vector<std::string> storedInputs(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--")) {
            ++i;
            continue;
        }
        std::error_code ec;
        if (fs::is_directory(arg, ec)) {
            std::vector<fs::path> files;
            for (const auto& entry : fs::directory_iterator(arg, ec))
                if (entry.is_regular_file(ec)) files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const auto& file : files) inputs.push_back(readWhole(file));
        } else if (fs::is_regular_file(arg, ec)) {
            inputs.push_back(readWhole(arg));
        }
    }
    return inputs;
}

// "--seeds-to FOLDER": writes `seeds` there as files seed-1, seed-2, ... (a corpus to start from).
inline void writeSeeds(const std::filesystem::path& folder, const std::vector<std::string>& seeds)
{
    std::filesystem::create_directories(folder);
    int n = 0;
    for (const std::string& seed : seeds) {
        std::ofstream out(folder / ("seed-" + std::to_string(++n)), std::ios::binary);
        out.write(seed.data(), std::streamsize(seed.size()));
    }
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
