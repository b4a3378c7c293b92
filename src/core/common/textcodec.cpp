/*
 * Converts between Windows-1250 bytes and UTF-8 through one table of code points for bytes 0x80 to
 * 0xFF. Decoding indexes the table by byte minus 0x80, and encoding scans it for the code point,
 * so both directions use the same mapping. The two encoders differ only in what they do with text
 * the code page cannot hold: one writes a character reference or passes the byte through, and the
 * other gives up.
 */
#include "core/common/textcodec.h"

#include <array>
#include <cstdint>
#include <optional>

namespace mtl {
namespace {

// Code points of Windows-1250 bytes 0x80..0xFF. Bytes the code page leaves unassigned map to
// the C1 control of the same value, as the system's own conversion does.
constexpr std::array<char16_t, 128> kCp1250High = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// The Windows-1250 byte of a code point above 0x7F, or -1 when the code page has none.
int cp1250Byte(char32_t cp)
{
    // Table position i stands for byte 0x80 + i.
    for (int i = 0; i < 128; ++i) {
        if (kCp1250High[i] == cp) return 0x80 + i;
    }
    return -1;
}

} // namespace

std::string cp1250ToUtf8(std::string_view bytes)
{
    std::string out;
    // Leaves room for one extra byte in eight, since each high byte grows into two or three UTF-8
    // bytes.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) out += c;
        else appendUtf8(out, kCp1250High[b - 0x80]);
    }
    return out;
}

std::string decodeText(std::string_view bytes)
{
    // Text that is valid UTF-8 is kept as UTF-8, even if it was written as Windows-1250; pure
    // ASCII passes unchanged either way.
    return isValidUtf8(bytes) ? std::string(bytes) : cp1250ToUtf8(bytes);
}

std::string utf8ToCp1250Html(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp;
        const std::size_t len = decodeUtf8(text, pos, cp);
        if (len == 0) {  // not UTF-8: keep the byte as it is
            out += text[pos++];
            continue;
        }
        pos += len;
        if (cp < 0x80) {
            out += char(cp);
            continue;
        }
        const int byte = cp1250Byte(cp);
        if (byte >= 0) out += char(byte);
        else out += "&#" + std::to_string(static_cast<std::uint32_t>(cp)) + ';';
    }
    return out;
}

std::optional<std::string> utf8ToCp1250Exact(std::string_view text, char32_t& missing)
{
    std::string out;
    out.reserve(text.size());
    missing = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp;
        const std::size_t len = decodeUtf8(text, pos, cp);
        if (len == 0) return std::nullopt;
        pos += len;
        // ASCII code points map to themselves, and the first invalid byte or unmappable character
        // ends the whole conversion.
        const int byte = cp < 0x80 ? int(cp) : cp1250Byte(cp);
        if (byte < 0) {
            missing = cp;
            return std::nullopt;
        }
        out += char(byte);
    }
    return out;
}

} // namespace mtl
