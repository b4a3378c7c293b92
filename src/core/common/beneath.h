// Opening an entry below an open folder without ever following a link and without ever
// leaving that folder, whatever the names on the way are changed into meanwhile. Everything
// that acts on a user's tree below the folder the user chose opens through here: a folder
// exchanged for a link to somewhere else is then refused (ELOOP) instead of entered.
//
// Relative paths of any length are accepted: a path longer than the kernel takes at once is
// opened a part at a time, each part below the folder the previous part opened.
#pragma once

#include "core/common/uniquefd.h"

#include <string_view>

namespace mtl {

// Opens `relative` ("a/b/c", names joined by single '/'; empty names the base itself) below
// the folder `baseFd` with `flags` (O_CLOEXEC and O_NOFOLLOW are always added), refusing a
// link anywhere on the way, the last part included, and any ".." that would lead out.
// Empty, with `error` set to the errno, when it cannot be opened.
// Uses openat2 (RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS) and falls
// back to openComponentsBeneath where the kernel lacks it.
UniqueFd openBeneath(int baseFd, std::string_view relative, int flags, int& error);

// The same one name at a time with openat(O_NOFOLLOW), the folders on the way opened as
// O_PATH | O_DIRECTORY; "." is skipped and ".." refused (EXDEV). The fallback of
// openBeneath, public so that it is tested on kernels that have openat2.
UniqueFd openComponentsBeneath(int baseFd, std::string_view relative, int flags, int& error);

// Opens the folder `path` itself (absolute or relative to the working folder) without
// following a link anywhere on it, the way it was given: "/a/b" refuses a link at /a as at
// /a/b. For paths that came out of a walk, when the walk's own descriptors are gone.
UniqueFd openFolderNoLinks(std::string_view path, int& error);

} // namespace mtl
