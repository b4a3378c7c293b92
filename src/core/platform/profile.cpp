/*
 * Reads INI-style profile files: section names in brackets and key=value lines, with section and
 * key names trimmed and case-folded so that lookups ignore case and surrounding blanks. load
 * decodes a file's bytes and parses them, giving an empty profile when the file cannot be read.
 * readString and hasSection then answer from the parsed sections, and each stored value is cut to
 * kProfileValueLimit characters.
 */
#include "core/platform/profile.h"

#include "core/common/asciitext.h"
#include "core/common/errors.h"
#include "core/common/fileio.h"
#include "core/common/textcodec.h"

#include <algorithm>

namespace mtl {
namespace {

// Cuts to at most `limit` characters without splitting a UTF-8 sequence (a stray byte counts
// as one character).
std::string cutToCharacters(std::string_view text, std::size_t limit)
{
    // Each step moves over one whole sequence, and at least one byte, so the loop always advances;
    // with limit 2 on "żab", where ż takes two bytes, pos ends at 3 and the result is "ża".
    std::size_t pos = 0;
    for (std::size_t count = 0; count < limit && pos < text.size(); ++count)
        pos += std::max<std::size_t>(1, utf8SequenceLength(text, pos));
    return std::string(text.substr(0, pos));
}

} // namespace

ProfileFile ProfileFile::load(const std::filesystem::path& file)
{
    try {
        return parse(decodeText(readFileBytes(file)));
    } catch (const FileError&) {
        return {};
    }
}

ProfileFile ProfileFile::parse(std::string_view text)
{
    ProfileFile profile;
    Section* current = nullptr;
    std::size_t start = 0;
    while (start < text.size()) {
        // A line ends at either CR or LF, so a CRLF pair leaves an empty line, which is skipped.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trimBlanks(text.substr(start, end - start));
        start = end + 1;
        if (line.empty()) continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            // A header with no closing bracket takes the rest of the line as its name.
            const std::string name = foldCase(trimBlanks(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
            current = nullptr;
            for (auto& section : profile.m_sections) {
                if (section.name == name) current = &section;  // a repeated section adds to the first
            }
            if (!current) current = &profile.m_sections.emplace_back(Section{name, {}});
            continue;
        }
        // Lines before the first section header are ignored.
        if (!current) continue;
        const auto equals = line.find('=');
        const std::string key = foldCase(trimBlanks(line.substr(0, equals)));
        // A line without '=' becomes a key with an empty value.
        std::string_view value = equals == std::string_view::npos ? std::string_view() : trimBlanks(line.substr(equals + 1));
        // One pair of matching quotes, single or double, is removed; a lone quote is kept.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        current->entries.push_back(Entry{key, cutToCharacters(value, kProfileValueLimit)});
    }
    return profile;
}

std::string ProfileFile::readString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    const std::string sectionName = foldCase(trimBlanks(section));
    const std::string keyName = foldCase(trimBlanks(key));
    for (const auto& s : m_sections) {
        if (s.name != sectionName) continue;
        for (const auto& entry : s.entries) {
            // When a key is repeated, its first entry wins.
            if (entry.key == keyName) return entry.value;
        }
        // parse merged repeated sections into the first one, so no later section can have this
        // name.
        break;
    }
    return std::string(defaultValue);
}

bool ProfileFile::hasSection(std::string_view section) const
{
    const std::string name = foldCase(trimBlanks(section));
    for (const auto& s : m_sections) {
        if (s.name == name) return true;
    }
    return false;
}

} // namespace mtl
