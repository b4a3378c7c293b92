// The deletion pass shared by the window and the command-line cleaner: over a list of found
// entries from the last to the first, each selected entry's file is removed and the entry
// taken off the list. The full deletion first takes the file's details and records it for
// the counters, the log and the report; the fast deletion (speed mode) only removes. A file
// that cannot be removed keeps its entry and is neither counted nor recorded.
#pragma once

#include "core/results/deletion.h"
#include "core/results/filedetails.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace mtl {

// The list a pass works on: the window's found list, or the command line's hits.
class PassList {
public:
    virtual ~PassList() = default;
    virtual std::size_t size() const = 0;
    virtual bool isSelected(std::size_t row) const = 0;
    virtual std::string path(std::size_t row) const = 0;
    // The details of the entry about to go (the window shows them as a click does); nothing
    // when its file is not there.
    virtual std::optional<FileDetails> details(std::size_t row, const std::string& path) = 0;
    // Takes the entry off the list once its file is gone: removed now, or already missing.
    virtual void remove(std::size_t row, RemoveOutcome how) = 0;
    // After each entry dealt with (the window lets pending messages run; the list may have
    // changed meanwhile, which the pass allows for).
    virtual void afterEntry() {}
};

enum class PassKind { Full, Fast };

struct PassOptions {
    PassKind kind = PassKind::Full;
    bool log = false;   // keep each file's log block
    bool html = false;  // keep each file's report table
};

struct RefusedEntry {
    std::string path;
    int error = 0;
};

struct PassResult {
    std::int64_t removed = 0;  // entries taken off the list (their files gone)
    std::vector<RefusedEntry> refused;
};

// The full deletion of one entry with the details already taken (a gone file is recorded by
// its path alone). True when the entry left the list.
bool deleteFully(PassList& list, std::size_t row, const std::optional<FileDetails>& details, EntryRemover& remover,
                 DeletionRecords& records, const PassOptions& options, PassResult& result);
// The fast deletion of one entry. True when the entry left the list.
bool deleteFast(PassList& list, std::size_t row, EntryRemover& remover, PassResult& result);

// Every selected entry, from the last to the first, so that the rows still to be visited
// keep their numbers.
PassResult runDeletionPass(PassList& list, EntryRemover& remover, DeletionRecords& records, const PassOptions& options);

} // namespace mtl
