// Wildcard masks of file names, as the search engine, the ignore masks and the mask lists use
// them: reading a mask into its parts and the check that it is well formed (with the position
// of the first offending character). The match of the parts against a name is the shared one
// of wildcard.h.
//
// The rules: a mask must cover the whole name. `*` matches any run of characters, the empty
// run included, and a `?` written directly after a `*` adds nothing; `?` matches exactly one
// character; `[set]` matches one character of the set, `[!set]` one character not in it,
// `a-z` inside a set is the range between the two; every other character matches itself.
// Letters a-z and A-Z match without regard to case, everything else only exactly (also
// inside sets). There is no escape character. Characters are the code points of the UTF-8
// text; a byte that does not begin a valid sequence counts as one character of its own.
// Invalid: more than 30 `*`, a set without its closing `]`, an empty set, a set whose first
// character is `-`.
#pragma once

#include "core/common/errors.h"
#include "core/common/wildcard.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mtl {

// "'%s' is an invalid mask at (%d)": the mask and the 1-based position of the character
// where it goes wrong (one past the end for a set that is never closed).
class InvalidMaskError : public Error {
public:
    InvalidMaskError(std::string mask, int position);
    const std::string& mask() const { return m_mask; }
    int position() const { return m_position; }

private:
    std::string m_mask;
    int m_position;
};

class Mask {
public:
    // Never throws: a malformed mask remembers where it goes wrong, and says so when used.
    explicit Mask(std::string_view text);

    const std::string& text() const { return m_text; }
    bool valid() const { return m_errorPosition == 0; }
    int errorPosition() const { return m_errorPosition; }
    [[noreturn]] void raiseInvalid() const;

    // Whether the mask covers the whole name. Throws InvalidMaskError for a malformed mask.
    bool matches(std::string_view name) const;
    // The same over a name already decoded with decodeFolded (the mask must be valid).
    bool matchesFolded(std::span<const char32_t> name) const;

    // The parts, with consecutive stars joined into one (a run of stars matches what one does).
    const std::vector<MaskToken>& tokens() const { return m_tokens; }
    const std::vector<MaskCharSet>& sets() const { return m_sets; }

private:
    void parse();

    std::string m_text;
    int m_errorPosition = 0;
    std::vector<MaskToken> m_tokens;
    std::vector<MaskCharSet> m_sets;
};

} // namespace mtl
