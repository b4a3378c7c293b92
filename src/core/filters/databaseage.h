// The age of the installed database set: how many whole days ago its signature says it was
// published, the line that tells the user, and whether the user asked to hear about a set
// that old. The window runs this once, when it is first shown.
#pragma once

#include "core/platform/clock.h"

#include <optional>
#include <string>
#include <string_view>

namespace mtl {

struct DatabaseAge {
    long long days = 0;  // never negative: a date in the future counts as far ahead as it lies
    std::string line;    // the age line of the tab "Info i Pomoc"
};

// The age of a publication date written in the short date format, against `now`. Nothing when
// the text is not a valid date (as the "( ! )" of damaged databases): there is no age to tell.
// This build runs on the one system family whose dates need no trimming.
std::optional<DatabaseAge> databaseAge(std::string_view publicationDate, const DateTime& now);

// Whether the age warning applies: the warning is on and the age reaches the threshold. The
// threshold is read only when the warning is on; a text that is not a whole number throws
// ConversionError then.
bool ageCallsForUpdate(long long days, bool warningOn, std::string_view threshold);

// "Wykorzystywane sygnatury opublikowano N dni temu !" and why the update check follows.
std::string ageMessage(long long days);

} // namespace mtl
