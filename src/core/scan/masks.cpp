#include "core/scan/masks.h"

namespace mtl {

namespace {

constexpr int maxStars = 30;

void setAsciiBit(MaskCharSet& set, char32_t c) { set.ascii[c >> 6] |= std::uint64_t(1) << (c & 63); }

// Adds low..high; an ASCII letter brings its other case along, so that a folded name
// character finds the set whichever case the mask wrote. A reversed range adds nothing.
void addRange(MaskCharSet& set, char32_t low, char32_t high)
{
    if (low > high) return;
    for (char32_t c = low; c <= high && c < 128; ++c) {
        setAsciiBit(set, c);
        if (c >= 'a' && c <= 'z') setAsciiBit(set, c - 32);
        if (c >= 'A' && c <= 'Z') setAsciiBit(set, c + 32);
    }
    if (high >= 128) {
        set.ranges.emplace_back(low < 128 ? char32_t(128) : low, high);
        set.asciiOnly = false;
    }
}

} // namespace

InvalidMaskError::InvalidMaskError(std::string mask, int position)
    : Error("'" + mask + "' is an invalid mask at (" + std::to_string(position) + ")"),
      m_mask(std::move(mask)),
      m_position(position)
{
}

Mask::Mask(std::string_view text) : m_text(text) { parse(); }

void Mask::parse()
{
    std::vector<char32_t> chars(m_text.size());
    chars.resize(decodeFolded(m_text, chars.data()));
    const std::size_t n = chars.size();
    // Positions in errors are 1-based character positions; one past the end when the text
    // ran out inside a set.
    auto fail = [this](std::size_t index) {
        m_errorPosition = int(index + 1);
        m_tokens.clear();
        m_sets.clear();
    };

    int stars = 0;
    bool afterStar = false;  // the previous character of the text was a '*'
    std::size_t i = 0;
    while (i < n) {
        const char32_t c = chars[i];
        if (c == '*') {
            if (++stars > maxStars) return fail(i);
            if (m_tokens.empty() || m_tokens.back().kind != MaskToken::Kind::Star)
                m_tokens.push_back({MaskToken::Kind::Star});
            afterStar = true;
            ++i;
            continue;
        }
        if (c == '?') {
            if (!afterStar) m_tokens.push_back({MaskToken::Kind::AnyChar});
            afterStar = false;
            ++i;
            continue;
        }
        afterStar = false;
        if (c != '[') {
            m_tokens.push_back({MaskToken::Kind::Char, false, c});
            ++i;
            continue;
        }
        MaskToken token{MaskToken::Kind::Set};
        MaskCharSet set;
        ++i;
        if (i < n && chars[i] == '!') {
            token.negated = true;
            ++i;
        }
        if (i >= n) return fail(n);
        if (chars[i] == ']' || chars[i] == '-') return fail(i);
        for (;;) {
            if (i >= n) return fail(n);
            const char32_t member = chars[i];
            if (member == ']') {
                ++i;
                break;
            }
            // "x-y" is a range unless the hyphen is the last member ("[a-]" holds a and -).
            if (i + 2 < n && chars[i + 1] == '-' && chars[i + 2] != ']') {
                addRange(set, member, chars[i + 2]);
                i += 3;
            } else {
                addRange(set, member, member);
                ++i;
            }
        }
        token.set = std::uint32_t(m_sets.size());
        m_sets.push_back(std::move(set));
        m_tokens.push_back(token);
    }
}

void Mask::raiseInvalid() const { throw InvalidMaskError(m_text, m_errorPosition); }

bool Mask::matches(std::string_view name) const
{
    if (!valid()) raiseInvalid();
    return matchWildcard(m_tokens, m_sets, name);
}

bool Mask::matchesFolded(std::span<const char32_t> name) const { return matchWildcard(m_tokens, m_sets, name); }

} // namespace mtl
