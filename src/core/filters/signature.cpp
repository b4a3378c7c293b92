/*
 * Reads the fields of the database signature file, checks its key against the built-in one and
 * turns the database's age in whole days into the text of the age line. readSignature only loads
 * the file and passes it to signatureFrom, which reads a profile already loaded.
 */
#include "core/filters/signature.h"

#include "core/platform/profile.h"

namespace mtl {

Signature readSignature(const std::filesystem::path& file) { return signatureFrom(ProfileFile::load(file)); }

Signature signatureFrom(const ProfileFile& profile)
{
    Signature s;
    s.code = profile.readString("vers", "code");
    s.mode = profile.readString("vers", "mode");
    s.date = profile.readString("sygn", "data");
    s.key = profile.readString("sygn", "key");
    s.used = profile.readString("base", "sygn_uz");
    s.all = profile.readString("base", "sygn_ws");
    s.spyware = profile.readString("base", "sygn_sp");
    s.pornware = profile.readString("base", "sygn_po");
    return s;
}

// The comparison is exact: a key differing only in letter case, or with a blank added, does not
// match.
bool signatureKeyMatches(std::string_view key) { return key == kDatabaseKey; }

std::string ageLineText(long long days)
{
    if (days == 0) return ">> Aktualna:             opublikowana dzisiaj";
    if (days == 1) return ">> Aktualna:             opublikowana wczoraj";
    // Ages from 2 to 30 days count as current: 30 gives "opublikowana 30 dni temu", while 31 falls
    // through to the out-of-date line.
    if (days <= 30) return ">> Aktualna:             opublikowana " + std::to_string(days) + " dni temu";
    return ">> Nie aktualna !:      opublikowana " + std::to_string(days) + " dni temu";
}

} // namespace mtl
