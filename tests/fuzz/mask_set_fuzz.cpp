// Fuzzing the mask compiler and the compiled mask list matcher. An input is a mask list as
// the program reads it (a line list, decoded), then after a NUL byte the names to try,
// separated by NUL or '/' bytes; every mask's own text is tried as a name too. For every
// name the compiled list (MaskSet) must give exactly the answer of trying the masks one by
// one in list order (Mask::matches, stopping at the first match or the first malformed mask),
// and each single mask's match must agree with a plain table match over its parts.
// Any difference aborts.
//
//   mask_set_fuzz [--iterations N] [--seconds S] [--seed K] [FILE or FOLDER]...  (fuzzmain.h)
#include "fuzzmain.h"

#include "core/common/linelist.h"
#include "core/scan/masks.h"
#include "core/scan/maskset.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using mtl::fuzz::fail;

// Every name is tried against every mask twice (the mask's own match and the table), so the
// cost of an input grows with masks x names; these bounds keep an input to a few hundred
// pairs, enough for the list order to matter, and the run fast enough for millions of inputs.
constexpr std::size_t kMaxMasks = 16;
constexpr std::size_t kMaxNames = 12;
constexpr std::size_t kMaxMaskNames = 8;  // mask texts also tried as names
// The table match costs mask length x name length; longer texts are cut to this many bytes.
constexpr std::size_t kMaxText = 96;

// Whether the parts cover the whole name: the table of "the first t parts cover the first c
// characters", filled row by row, with no shortcut to get wrong.
bool tableMatch(const mtl::Mask& mask, std::string_view name)
{
    // Kept from call to call: the table runs for every mask and name of every input.
    static std::vector<char32_t> chars;
    static std::vector<char> row, next;
    chars.resize(name.size());
    chars.resize(mtl::decodeFolded(name, chars.data()));
    const auto& tokens = mask.tokens();
    const std::size_t n = chars.size();
    row.assign(n + 1, 0);
    next.assign(n + 1, 0);
    row[0] = 1;
    for (const mtl::MaskToken& token : tokens) {
        std::fill(next.begin(), next.end(), 0);
        for (std::size_t c = 0; c <= n; ++c) {
            if (token.kind == mtl::MaskToken::Kind::Star) {
                next[c] = row[c] || (c > 0 && next[c - 1]);
                continue;
            }
            if (c == 0 || !row[c - 1]) continue;
            const char32_t ch = chars[c - 1];
            bool one = false;
            switch (token.kind) {
            case mtl::MaskToken::Kind::Char: one = token.ch == ch; break;
            case mtl::MaskToken::Kind::AnyChar: one = true; break;
            case mtl::MaskToken::Kind::Set: one = mask.sets()[token.set].contains(ch) != token.negated; break;
            case mtl::MaskToken::Kind::Star: break;
            }
            next[c] = one;
        }
        row.swap(next);
    }
    return row[n];
}

// The list-order answer: the position of the first mask that covers the name, or npos with
// `invalid` set when a malformed mask comes first.
std::size_t listOrder(const std::vector<mtl::Mask>& masks, std::string_view name, bool& invalid)
{
    invalid = false;
    for (std::size_t i = 0; i < masks.size(); ++i) {
        if (!masks[i].valid()) {
            invalid = true;
            return mtl::MaskSet::npos;
        }
        if (masks[i].matches(name)) return i;
    }
    return mtl::MaskSet::npos;
}

std::vector<std::string> splitNames(std::string_view bytes)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= bytes.size() && names.size() < kMaxNames; ++i) {
        if (i == bytes.size() || bytes[i] == '\0' || bytes[i] == '/') {
            names.emplace_back(bytes.substr(start, std::min(i - start, kMaxText)));
            start = i + 1;
        }
    }
    return names;
}

} // namespace

namespace mtl::fuzz {

std::vector<std::string> builtinSeeds()
{
    using namespace std::string_literals;
    return {
        "*.tmp\r\n*.bak\r\n~*.*\r\nindex.dat\r\n*~\r\n.nfs*\r\ncore.[0-9][0-9][0-9]\r\n"s
        "\0a.TMP\0plik.bak\0~$x.doc\0INDEX.DAT\0notes~\0.nfs000123\0core.042\0core.4x2"s,
        "hs_err_pid*.log\r\n*-debug-[0-9].log\r\n*.log.[0-9]\r\n[0-9A-F]*.chk\r\n*(1)*.*\r\n"s
        "\0hs_err_pid77.log\0app-debug-7.log\0x.log.3\0A0.chk\0g0.chk\0plik (1).txt"s,
        "*.[!a-c]\r\n[b-a]x\r\n[\r\n[-a]\r\n*?\r\n**\r\n"s
        "\0q.d\0q.a\0bx\0x"s,
        "za\xC5\xBC\xC3\xB3\xC5\x82*.[\xC4\x85-\xC4\x99]\r\n*.\xE6\r\n?\xB9*\r\n"s
        "\0za\xC5\xBC\xC3\xB3\xC5\x82""ek.\xC4\x87\0x.\xE6\0a\xB9\xB9"s,
        "a*b*c*d*e*f*g*h*i*j*k*l*m*n*o*p*q*r*s*t*u*v*w*x*y*z*0*1*2*3*4\r\n*.txt\r\n"s
        "\0abcdefghijklmnopqrstuvwxyz01234\0plik.txt"s,
    };
}

} // namespace mtl::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = bytes.find('\0');
    std::vector<std::string> texts = mtl::parseLineList(bytes.substr(0, nul));
    if (texts.size() > kMaxMasks) texts.resize(kMaxMasks);
    for (std::string& text : texts)
        if (text.size() > kMaxText) text.resize(kMaxText);
    std::vector<std::string> names =
        nul == std::string_view::npos ? std::vector<std::string>() : splitNames(bytes.substr(nul + 1));
    for (std::size_t i = 0; i < texts.size() && i < kMaxMaskNames; ++i) names.push_back(texts[i]);

    std::vector<mtl::Mask> masks;
    masks.reserve(texts.size());
    for (const std::string& text : texts) masks.emplace_back(text);
    const mtl::MaskSet set(texts);
    if (set.size() != texts.size()) fail("compiled list has another size", bytes);

    for (const std::string& name : names) {
        for (const mtl::Mask& mask : masks) {
            if (!mask.valid()) {
                try {
                    (void)mask.matches(name);
                    fail("malformed mask matched without its error", mask.text());
                } catch (const mtl::InvalidMaskError& error) {
                    if (error.position() != mask.errorPosition()) fail("error position differs", mask.text());
                }
                continue;
            }
            if (mask.matches(name) != tableMatch(mask, name)) fail("mask match differs from the table match", mask.text() + "\n" + name);
        }

        bool invalid = false;
        const std::size_t expected = listOrder(masks, name, invalid);
        const std::size_t found = set.firstMatch(name);
        if (found != expected) fail("compiled first match differs from the list order", bytes);
        const mtl::MaskSet::Outcome outcome = set.test(name);
        const mtl::MaskSet::Outcome wanted = expected != mtl::MaskSet::npos ? mtl::MaskSet::Outcome::Match
                                             : invalid                      ? mtl::MaskSet::Outcome::Invalid
                                                                            : mtl::MaskSet::Outcome::NoMatch;
        if (outcome != wanted) fail("compiled outcome differs from the list order", bytes);
        if (outcome == mtl::MaskSet::Outcome::Invalid) {
            try {
                set.raiseInvalid();
            } catch (const mtl::InvalidMaskError&) {
            }
        }
    }
    return 0;
}
