/*
 * Turns a signature's publication date into an age in days with its display line, and decides from
 * the user's settings whether that age calls for the update warning.
 */
#include "core/filters/databaseage.h"

#include "core/common/countertext.h"
#include "core/common/timestamp.h"
#include "core/filters/signature.h"

namespace mtl {

std::optional<DatabaseAge> databaseAge(std::string_view publicationDate, const DateTime& now)
{
    const std::optional<Date> date = parseShortDate(publicationDate);
    if (!date) return std::nullopt;
    const long long days = ageInDays(*date, now);
    return DatabaseAge{days, ageLineText(days)};
}

bool ageCallsForUpdate(long long days, bool warningOn, std::string_view threshold)
{
    if (!warningOn) return false;
    // The threshold is parsed on every call, and an age equal to it already counts: 30 days
    // against "30" gives true.
    return days >= parseInteger(threshold);
}

std::string ageMessage(long long days)
{
    return "Wykorzystywane sygnatury opublikowano " + std::to_string(days) +
           " dni temu !\nZostanie teraz sprawdzone, czy jest nowsza baza, ponieważ wymaga ona aktualizacji.";
}

} // namespace mtl
