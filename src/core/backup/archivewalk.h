// A read-only walk over every record of an archive and its volumes, for tools that look into
// an archive without restoring it. It reports the file records in the order a restore meets
// them, reads the identity list that may open the archive, and either passes over the file
// contents or inflates every chunk to prove them sound. Nothing is written anywhere.
//
// The identity list is only what the writer said it would store; the records are what a
// restore writes. A crafted or damaged archive can make the two differ, so inspecting tools
// list the records and compare the list with them (compareIdentityList).
#pragma once

#include "core/backup/archivereader.h"
#include "core/backup/backupfs.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace mtl::backup {

class ArchiveWalk {
public:
    ArchiveWalk(BackupFileSystem& files, std::string archiveName);

    enum class Content { Pass, Inflate };
    enum class End { Complete, MissingVolume };

    // Calls `onRecord` for every file record (the identity list's record included), before
    // its content is read. Volumes are opened as the continuation records lead to them; a
    // volume that is not there ends the walk with MissingVolume. Throws ArchiveDamage and
    // FileError; volumeName() then names the volume in which it happened.
    End run(Content content, const std::function<void(const ArchiveRecord&)>& onRecord);

    // The volume read last: where damage was found, or the one that is missing.
    const std::string& volumeName() const { return m_volumeName; }
    int volume() const { return m_volume; }
    std::uint64_t fileRecords() const { return m_fileRecords; }
    // Content bytes inflated (Content::Inflate only).
    std::uint64_t contentBytes() const { return m_contentBytes; }
    // The identity list's lines when the archive's first record is one (read whole whatever
    // the content mode), otherwise nothing.
    const std::optional<std::vector<std::string>>& identityList() const { return m_identityList; }

private:
    BackupFileSystem& m_files;
    std::string m_archiveName;
    std::string m_volumeName;
    int m_volume = 1;
    std::uint64_t m_fileRecords = 0;
    std::uint64_t m_contentBytes = 0;
    std::optional<std::vector<std::string>> m_identityList;
};

// Whether a record is the identity list: a restore never writes such a record as a file.
bool isIdentityRecord(std::string_view name);

// The names of the files an archive holds (its identity list left out), read back from the
// archive on the disk: what a restore would write, so what a deletion may take after a
// backup. Nothing when a volume is missing; damage throws as ArchiveWalk::run does.
std::optional<std::unordered_set<std::string>> storedFileNames(BackupFileSystem& files, const std::string& archive);

// The stored path of an identity list line "PATH<TAB>DATE=SIZE" (the path may hold a tab
// itself, so the last one separates); the whole line when it has no tab.
std::string_view identityListPath(std::string_view line);

// How the identity list's paths and the names of the records a restore writes differ,
// counted as multisets (a name stored twice must be listed twice).
struct IdentityListDifference {
    std::size_t listCount = 0;
    std::size_t recordCount = 0;
    std::vector<std::string> onlyInList;     // sorted
    std::vector<std::string> onlyInRecords;  // sorted
    bool any() const { return listCount != recordCount || !onlyInList.empty() || !onlyInRecords.empty(); }
};
IdentityListDifference compareIdentityList(std::span<const std::string> listLines,
                                           std::span<const std::string> recordNames);

} // namespace mtl::backup
