/*
 * Answers what the descriptions database knows about one found file. It tries the section named
 * after the file, then the section of its type, then the unlisted section. It also turns an
 * entry's texts into the frequency bar's value and the category picture, and builds the
 * percent-encoded mailto report about an unlisted file.
 */
#include "core/filters/typedetails.h"

#include "core/common/countertext.h"

#include <algorithm>

namespace mtl {
namespace {

// Replaces all four texts of `into`, so a fallback to the type section never mixes its values with
// those of the name section.
void readSection(const ProfileFile& database, std::string_view section, TypeDescription& into)
{
    // A nameless section would be the file without an extension; no entry describes it.
    if (section.empty()) {
        into = TypeDescription{};
        return;
    }
    // The description sits under a key named like its section, for example key ".txt" in section
    // ".txt".
    into.description = database.readString(section, section);
    into.signature = database.readString(section, "sygnatura");
    into.frequency = database.readString(section, "pos");
    into.category = database.readString(section, "typ");
}

} // namespace

TypeDescription lookUpTypeDescription(const ProfileFile& database, std::string_view name, std::string_view type)
{
    TypeDescription found;
    readSection(database, name, found);
    // Turning an empty description into "?" lets the next line handle a missing entry and an
    // explicit "?" alike.
    if (found.description.empty()) found.description = "?";
    // A description of "?" under the name defers to the type as a missing one does.
    if (found.description == "?") readSection(database, type, found);
    // Empty here only when the type's section gave no description as well; a type section that
    // holds "?" keeps it and is not treated as unlisted.
    if (found.description.empty()) {
        found.description = database.readString(kUnlistedSection, kUnlistedSection);
        found.signature = database.readString(kUnlistedSection, "sygnatura");
        found.frequency = database.readString(kUnlistedSection, "pos");
        found.category = "0";
        found.unlisted = true;
    }
    return found;
}

std::optional<int> frequencyBarValue(std::string_view frequency)
{
    // Text that is not a whole number throws out of parseInteger; a number such as 150 or -1 gives
    // nothing rather than a clamped value.
    const std::int64_t value = parseInteger(frequency);
    if (value < 0 || value > 100) return std::nullopt;
    return int(value);
}

std::optional<int> categoryPictureCode(std::string_view category)
{
    // Only a single digit counts: "7" gives 7, while "07" and "" give nothing.
    if (category.size() != 1 || category[0] < '0' || category[0] > '9') return std::nullopt;
    return category[0] - '0';
}

std::string unlistedFileReportBody(const UnlistedFileReport& report)
{
    std::string body = "Plik=<" + report.name + ">_Rozm=<" + report.size + ">_Path=<" + report.path + ">_Sygn=<" +
                       report.signature + ">_BazWER=<" + report.databaseVersion + ">_BazaDAT=<" +
                       report.databaseDate + ">#LISTA#";
    for (const std::string& line : report.foundList) body += line + "\r\n";
    // The replacement runs after the list is appended, so blanks inside the found list's lines
    // become "*" too; CR LF are kept.
    std::replace(body.begin(), body.end(), ' ', '*');
    return body;
}

std::string percentEncode(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // Works byte by byte, so a two-byte UTF-8 character comes out as two %XX groups.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~' || byte == '*';
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            // The high four bits come first: CR LF become "%0D%0A".
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string mailtoUri(std::string_view address, std::string_view subject, std::string_view body)
{
    // The address holds only characters an addr-spec allows as they are ("@" among them).
    return "mailto:" + std::string(address) + "?Subject=" + percentEncode(subject) + "&Body=" + percentEncode(body);
}

} // namespace mtl
