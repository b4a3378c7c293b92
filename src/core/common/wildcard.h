// Wildcard matching of file names, the one rule behind the search engine's masks
// (scan/masks.h) and the backup's file specs (backup/filespec.h): the characters of a name,
// the parts a mask is read into and the match of those parts against a name. Each reader
// keeps its own syntax (only the engine's masks have sets, for instance); what a part
// matches, and how stars share out the name, is decided here alone.
//
// Characters are the code points of the UTF-8 name (utf8.h); a byte that does not begin a
// valid sequence counts as one character of its own that equals only the same byte. Letters
// A-Z and a-z match without regard to case, everything else only exactly: names and masks
// are both folded as they are decoded. Inline, because the engine matches every name of a
// walk.
#pragma once

#include "core/common/asciitext.h"
#include "core/common/utf8.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace mtl {

// Characters of a name: a code point, or for a byte outside any valid UTF-8 sequence this
// base plus the byte, so such a byte only ever equals the same byte.
inline constexpr char32_t invalidByteBase = 0x110000;

// Decodes `bytes` into `out` (which must hold at least bytes.size() characters), folding
// A-Z to lower case; returns the number of characters.
inline std::size_t decodeFolded(std::string_view bytes, char32_t* out)
{
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {  // the common case, kept out of the sequence decoder
            out[count++] = foldAscii(byte);
            ++i;
            continue;
        }
        char32_t value = 0;
        const std::size_t length = decodeUtf8(bytes, i, value);
        if (length == 0) {
            out[count++] = invalidByteBase + byte;
            ++i;
        } else {
            out[count++] = value;
            i += length;
        }
    }
    return count;
}

struct MaskToken {
    enum class Kind : std::uint8_t { Char, AnyChar, Star, Set };
    Kind kind = Kind::Char;
    bool negated = false;     // Set: `[!...]`
    char32_t ch = 0;          // Char: the character, folded
    std::uint32_t set = 0;    // Set: index into the mask's sets
};

// The members of one set: ASCII as a bitmap holding both cases of every letter, the rest as
// ranges of code points.
struct MaskCharSet {
    std::uint64_t ascii[2] = {0, 0};
    std::vector<std::pair<char32_t, char32_t>> ranges;  // inclusive, code points from 128 on
    bool asciiOnly = true;                              // no member outside ASCII

    bool contains(char32_t folded) const
    {
        if (folded < 128) return (ascii[folded >> 6] >> (folded & 63)) & 1u;
        for (const auto& [low, high] : ranges)
            if (folded >= low && folded <= high) return true;
        return false;
    }
};

// Whether the tokens cover the whole name, given as characters from decodeFolded.
inline bool matchWildcard(std::span<const MaskToken> tokens, std::span<const MaskCharSet> sets,
                          std::span<const char32_t> name)
{
    const auto tokenMatches = [&](const MaskToken& token, char32_t folded) {
        switch (token.kind) {
        case MaskToken::Kind::Char: return token.ch == folded;
        case MaskToken::Kind::AnyChar: return true;
        case MaskToken::Kind::Set: return sets[token.set].contains(folded) != token.negated;
        case MaskToken::Kind::Star: break;
        }
        return false;
    };
    // Every token but the star takes exactly one character, so going back to the last star
    // and letting it take one character more is enough: no earlier star ever needs to give
    // back what it took.
    constexpr std::size_t none = std::size_t(-1);
    const std::size_t tokenCount = tokens.size();
    std::size_t t = 0, c = 0;
    std::size_t resumeToken = none, resumeChar = 0;
    while (c < name.size()) {
        if (t < tokenCount) {
            const MaskToken& token = tokens[t];
            if (token.kind == MaskToken::Kind::Star) {
                resumeToken = ++t;
                resumeChar = c;
                continue;
            }
            if (tokenMatches(token, name[c])) {
                ++t;
                ++c;
                continue;
            }
        }
        if (resumeToken == none) return false;
        t = resumeToken;
        c = ++resumeChar;
    }
    while (t < tokenCount && tokens[t].kind == MaskToken::Kind::Star) ++t;
    return t == tokenCount;
}

// The same for a name still in bytes: decoded on the stack when it fits a Linux name.
inline bool matchWildcard(std::span<const MaskToken> tokens, std::span<const MaskCharSet> sets,
                          std::string_view name)
{
    std::array<char32_t, 256> buffer;
    if (name.size() <= buffer.size())
        return matchWildcard(tokens, sets, std::span<const char32_t>(buffer.data(), decodeFolded(name, buffer.data())));
    std::vector<char32_t> chars(name.size());
    return matchWildcard(tokens, sets, std::span<const char32_t>(chars.data(), decodeFolded(name, chars.data())));
}

} // namespace mtl
