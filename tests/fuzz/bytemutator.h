// The deterministic byte mutator of the database file fuzzers: bit flips, interesting values
// where a length or count may stand, truncations, splices between seeds, duplicated and
// removed ranges and inserted noise. The same seed gives the same inputs on every machine.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace mtl::fuzz {

class ByteMutator {
public:
    explicit ByteMutator(std::uint64_t seed) : m_random(seed) {}

    std::string mutate(const std::vector<std::string>& seeds)
    {
        std::string bytes = seeds[pick(seeds.size())];
        const int rounds = 1 + int(pick(4));
        for (int r = 0; r < rounds; ++r) {
            const std::string& other = seeds[pick(seeds.size())];
            switch (pick(8)) {
            case 0:  // bit flips
                for (int k = 0, n = 1 + int(pick(8)); k < n && !bytes.empty(); ++k)
                    bytes[pick(bytes.size())] ^= char(1 << pick(8));
                break;
            case 1: {  // an interesting 32-bit little-endian value
                static const std::uint32_t values[] = {0, 0xFFFFFFFFu, 1, 2, 4, 255, 256, 0x7FFFFFFFu, 0x80000000u,
                                                       0xFFFFu, 0x10000u, 1u << 20, 0xFFFFFFF9u};
                if (bytes.size() < 4) break;
                const std::uint32_t value = values[pick(std::size(values))];
                const std::size_t at = pick(bytes.size() - 3);
                for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
                break;
            }
            case 2:  // an interesting byte: a length, a type or a text's special character
            {
                static const unsigned char values[] = {0, 1, 0x7F, 0x80, 0xFF, 10, 13, '[', ']', '=', '"', '\'', ' '};
                if (!bytes.empty()) bytes[pick(bytes.size())] = char(values[pick(std::size(values))]);
                break;
            }
            case 3:  // truncation
                bytes.resize(pick(bytes.size() + 1));
                break;
            case 4: {  // a piece of another seed over this one
                if (other.empty() || bytes.empty()) break;
                const std::size_t from = pick(other.size());
                const std::size_t length = 1 + pick(std::min<std::size_t>(other.size() - from, 64));
                const std::size_t at = pick(bytes.size());
                bytes.replace(at, std::min(length, bytes.size() - at), other, from, length);
                break;
            }
            case 5: {  // a range duplicated
                if (bytes.empty()) break;
                const std::size_t from = pick(bytes.size());
                const std::size_t length = 1 + pick(std::min<std::size_t>(bytes.size() - from, 200));
                bytes.insert(pick(bytes.size() + 1), bytes.substr(from, length));
                break;
            }
            case 6: {  // noise inserted
                std::string noise(1 + pick(16), '\0');
                for (char& c : noise) c = char(m_random());
                bytes.insert(pick(bytes.size() + 1), noise);
                break;
            }
            case 7:  // a range removed
                if (!bytes.empty()) {
                    const std::size_t at = pick(bytes.size());
                    bytes.erase(at, 1 + pick(std::min<std::size_t>(bytes.size() - at, 100)));
                }
                break;
            }
        }
        return bytes;
    }

private:
    std::size_t pick(std::size_t count) { return count == 0 ? 0 : std::size_t(m_random() % count); }
    std::mt19937_64 m_random;
};

} // namespace mtl::fuzz
