// What the descriptions database (Filtry/filtr_descript.dat) says about one found file, as the
// details dialog shows it: the lookup by the file's name, then by its type, then the texts of
// the unlisted file; the frequency bar's value and the category picture of a looked-up entry;
// and the e-mail report about an unlisted file with the mailto address that carries it.
#pragma once

#include "core/platform/profile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mtl {

// The section of the unlisted file, whose key of the same name holds its description.
inline constexpr std::string_view kUnlistedSection = "Brak danych";

struct TypeDescription {
    std::string description;  // "Label17"
    std::string signature;    // "Label21"
    std::string frequency;    // "pos", a whole number 0..100 as text (not checked here)
    std::string category;     // "typ", a single digit
    bool unlisted = false;    // known neither by name nor by type
};

// Looks up `name` (the file's full name) and, when its section has no description or only
// "?", `type` (the extension with its dot). A file known by neither gets the texts of the
// section "Brak danych" with category "0". Section and key names ignore letter case; an
// empty type (a file without an extension) is known by no section.
TypeDescription lookUpTypeDescription(const ProfileFile& database, std::string_view name, std::string_view type);

// The bar's value for a "pos" text: nothing when the number lies outside 0..100 (the bar then
// keeps its value). Throws ConversionError when the text is not a whole number, empty included.
std::optional<int> frequencyBarValue(std::string_view frequency);

// The category picture of a "typ" code: 0 hides all nine, 1..9 show one; nothing for any
// other text, which leaves the pictures as they were.
std::optional<int> categoryPictureCode(std::string_view category);

// The fields of the e-mail report about an unlisted file.
struct UnlistedFileReport {
    std::string name;
    std::string size;
    std::string path;
    std::string signature;
    std::string databaseVersion;
    std::string databaseDate;
    std::vector<std::string> foundList;  // every line of the found list
};

// The report's body: the fields between "<" and ">" after their tags, "#LISTA#" and every line
// of the found list followed by CR LF, with every blank replaced by "*".
std::string unlistedFileReportBody(const UnlistedFileReport& report);

inline constexpr std::string_view kReportAddress = "pomoc@kestrava.pl";
inline constexpr std::string_view kReportSubject = "Nowy_typ_pliku";

// A mailto URI (RFC 6068) with the subject and body percent-encoded as UTF-8, so that any
// character of a path ("&", "?", "#", "%", a line break) stays part of the body.
std::string mailtoUri(std::string_view address, std::string_view subject, std::string_view body);

// Percent-encodes everything but the unreserved characters and "*" (which the body uses for
// blanks and which a mailto value may hold as it is).
std::string percentEncode(std::string_view text);

} // namespace mtl
