// The two rules of plain text that the program's formats share. Blanks are the space and the
// tab, and only they are trimmed (profile lines, file specs, counters). Letter case is
// ignored for A-Z alone (registry names, ignore lists, masks), so that names in other
// scripts compare exactly, whatever the locale. Inline: the search engine folds every name.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace mtl {

constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }

constexpr std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Lower-cases A-Z and nothing else.
constexpr char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
constexpr unsigned char foldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

inline std::string foldCase(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded) c = foldAscii(c);
    return folded;
}

constexpr bool equalFoldingCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return foldAscii(x) == foldAscii(y); });
}

} // namespace mtl
