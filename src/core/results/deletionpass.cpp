/*
 * Runs the deletion pass over a PassList from its last row to its first, removing each selected
 * entry's file through an EntryRemover and taking the entry off the list. The full variant also
 * builds a DeletionRecord from the details taken just before and adds it to DeletionRecords; the
 * fast variant only removes. Refused removals are collected in the result and leave their rows in
 * place.
 */
#include "core/results/deletionpass.h"

namespace mtl {

bool deleteFully(PassList& list, std::size_t row, const std::optional<FileDetails>& details, EntryRemover& remover,
                 DeletionRecords& records, const PassOptions& options, PassResult& result)
{
    const std::string path = list.path(row);
    const RemoveResult removal = remover.remove(path);
    if (removal.outcome == RemoveOutcome::Refused) {
        result.refused.push_back({path, removal.error});
        return false;
    }
    // Details of another file (a display left from an earlier click) never go into this
    // file's record; a file that was already gone adds no bytes.
    const bool own = removal.outcome == RemoveOutcome::Removed && details && details->path == path;
    DeletionRecord record = pathOnlyRecord(path);
    std::optional<std::int64_t> bytes;
    if (own) {
        record = {path, details->name, details->type, details->size, details->level, details->modified};
        bytes = details->bytes;
    }
    records.add(std::move(record), bytes, options.log, options.html);
    // The list receives the outcome so that it can tell a file removed now from one that was
    // already missing; a Refused outcome never gets this far.
    list.remove(row, removal.outcome);
    ++result.removed;
    return true;
}

bool deleteFast(PassList& list, std::size_t row, EntryRemover& remover, PassResult& result)
{
    const std::string path = list.path(row);
    const RemoveResult removal = remover.remove(path);
    if (removal.outcome == RemoveOutcome::Refused) {
        result.refused.push_back({path, removal.error});
        return false;
    }
    list.remove(row, removal.outcome);
    ++result.removed;
    return true;
}

PassResult runDeletionPass(PassList& list, EntryRemover& remover, DeletionRecords& records, const PassOptions& options)
{
    PassResult result;
    // row-- > 0 visits size-1 down to 0 and stops before the unsigned counter wraps; on an empty
    // list the body never runs.
    for (std::size_t row = list.size(); row-- > 0;) {
        // What ran after the previous entry may have shortened the list.
        if (row >= list.size() || !list.isSelected(row)) continue;
        if (options.kind == PassKind::Full) {
            const std::string path = list.path(row);
            // The details are taken before the removal, while the file still exists to be
            // described.
            deleteFully(list, row, list.details(row, path), remover, records, options, result);
        } else {
            deleteFast(list, row, remover, result);
        }
        list.afterEntry();
    }
    return result;
}

} // namespace mtl
