// The shared entry point of the fuzz targets that are written as one function over one input
// (LLVMFuzzerTestOneInput). Built with clang's -fsanitize=fuzzer, libFuzzer supplies main and
// drives the function itself. Built with any other compiler, this header supplies a
// deterministic main instead:
//
//   <target>_fuzz [--iterations N] [--seconds S] [--seed K] [FILE or FOLDER]...
//   <target>_fuzz --seeds-to FOLDER   (writes the built-in seeds as files, for a corpus)
//
// Every file named, or found directly in a folder named (missing folders are skipped), is
// first replayed once exactly as stored: these are the seed corpus and the inputs that once
// made a target fail, kept as regression cases. Then the files and the target's own built-in
// seeds are mutated by the deterministic byte mutator for the set number of inputs (or
// seconds). A target reports a fault by aborting, so any failure ends the run with the
// sanitizers' or the target's own report.
#pragma once

#include "bytemutator.h"
#include "fuzzdriver.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace mtl::fuzz {

// The target's hand-made seeds, defined next to its LLVMFuzzerTestOneInput.
std::vector<std::string> builtinSeeds();

inline void runOne(std::string_view bytes)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Stops the run with the target's message; the sanitizers' abort_on_error makes a report of it.
[[noreturn]] inline void fail(const char* what, std::string_view detail = {})
{
    std::fprintf(stderr, "fuzz target fault: %s [%.*s]\n", what, int(std::min<std::size_t>(detail.size(), 400)),
                 detail.data());
    std::abort();
}

} // namespace mtl::fuzz

#ifndef MIOTLARZ_LIBFUZZER


int main(int argc, char** argv)
{
    using namespace mtl::fuzz;
    if (argc == 3 && std::string_view(argv[1]) == "--seeds-to") {
        writeSeeds(argv[2], builtinSeeds());
        return 0;
    }
    const FuzzOptions options = parseFuzzOptions(argc, argv, {20, -1, 20261213});
    std::vector<std::string> seeds = storedInputs(argc, argv);
    const std::size_t stored = seeds.size();
    for (const std::string& input : seeds) runOne(input);
    for (std::string& seed : builtinSeeds()) {
        runOne(seed);
        seeds.push_back(std::move(seed));
    }
    if (seeds.empty()) seeds.emplace_back();

    ByteMutator mutator(options.seed);
    const auto start = std::chrono::steady_clock::now();
    long long done = 0;
    while (options.more(done, start)) {
        runOne(mutator.mutate(seeds));
        ++done;
    }
    std::printf("%s: %zu stored inputs replayed, %lld mutated inputs in %.1f s, no fault\n",
                std::filesystem::path(argv[0]).filename().c_str(), stored, done,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}

#endif
