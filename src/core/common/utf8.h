// The one UTF-8 sequence rule of the program: which bytes form a character, and how a code
// point is written back. Names on disk are arbitrary bytes, so every reader of text (the
// encodings of the program's files, the masks, the file specs, the path text of the windows)
// decides with these functions alone where a character ends and what is not UTF-8 at all.
// Inline, because the search engine decodes every name of a walk.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mtl {

// Length (1 to 4) and code point of the valid UTF-8 sequence that starts at `bytes[pos]`, or
// 0 when none starts there: a continuation byte, a byte that never starts one (C0, C1,
// F5..FF), an overlong form, an encoded surrogate U+D800..U+DFFF, a value above U+10FFFF and
// a sequence cut off by the end of the text are all refused. `codePoint` is only set on
// success. `pos` must be inside the text.
constexpr std::size_t decodeUtf8(std::string_view bytes, std::size_t pos, char32_t& codePoint)
{
    const auto b0 = static_cast<unsigned char>(bytes[pos]);
    if (b0 < 0x80) {
        codePoint = b0;
        return 1;
    }
    std::size_t length = 0;
    char32_t value = 0;
    // The bounds of the second byte carry every rule about the value: E0 and F0 would start
    // overlong forms below A0 and 90, ED reaches the surrogates from A0 on, F4 passes
    // U+10FFFF from 90 on. C0 and C1 can only start overlong two-byte forms.
    unsigned char low = 0x80, high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        value = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        value = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        value = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (bytes.size() - pos < length) return 0;
    const auto b1 = static_cast<unsigned char>(bytes[pos + 1]);
    if (b1 < low || b1 > high) return 0;
    value = (value << 6) | (b1 & 0x3F);
    for (std::size_t i = 2; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[pos + i]);
        if ((b & 0xC0) != 0x80) return 0;
        value = (value << 6) | (b & 0x3F);
    }
    codePoint = value;
    return length;
}

// Length of the valid UTF-8 sequence that starts at `pos`, 0 when none starts there.
constexpr std::size_t utf8SequenceLength(std::string_view bytes, std::size_t pos)
{
    char32_t ignored = 0;
    return decodeUtf8(bytes, pos, ignored);
}

// Whether the whole text is valid UTF-8.
constexpr bool isValidUtf8(std::string_view bytes)
{
    for (std::size_t pos = 0; pos < bytes.size();) {
        // Plain ASCII runs are by far the most common: skip them byte by byte cheaply.
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t length = utf8SequenceLength(bytes, pos);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

// Bytes of a code point in UTF-8 (the caller passes a scalar value, at most U+10FFFF).
constexpr std::size_t utf8Length(char32_t codePoint)
{
    if (codePoint < 0x80) return 1;
    if (codePoint < 0x800) return 2;
    return codePoint < 0x10000 ? 3 : 4;
}

inline void appendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        out += char(0xC0 | (codePoint >> 6));
        out += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += char(0xE0 | (codePoint >> 12));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    } else {
        out += char(0xF0 | (codePoint >> 18));
        out += char(0x80 | ((codePoint >> 12) & 0x3F));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
}

} // namespace mtl
