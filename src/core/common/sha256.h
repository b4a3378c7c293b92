// SHA-256 (FIPS 180-4), for checking that a downloaded program is the one its announcement
// names. Fed in pieces of any size; the digest comes as 64 lower-case hexadecimal digits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace mtl {

class Sha256 {
public:
    Sha256();
    void update(const void* data, std::size_t size);
    void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }
    // The digest of everything fed so far; the object is spent afterwards.
    std::array<std::uint8_t, 32> finish();
    std::string finishHex();

private:
    void block(const std::uint8_t* data);

    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, 64> m_buffer{};
    std::size_t m_buffered = 0;
    std::uint64_t m_length = 0;  // bytes fed
};

std::string sha256Hex(std::string_view bytes);

// Reads through a descriptor already open for reading, from its current offset to the end.
// Throws FileError (naming `nameForErrors`) when a read fails.
std::string sha256HexOfFd(int fd, const std::filesystem::path& nameForErrors);

} // namespace mtl
