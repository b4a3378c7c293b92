// Starting another program with the exact bytes of its arguments. A path may hold bytes that
// are not UTF-8, and Qt's process and URL classes re-encode arguments through the locale, so
// whatever hands a path to another program goes through here instead.
#pragma once

#include <span>
#include <string>

namespace mtl::ui {

// Starts argv[0] (looked up in PATH when it holds no slash) with exactly these argument
// bytes, in a session of its own and detached: it is not left as a child of this process, so
// nothing has to reap it however long it runs. Returns false when it could not be started
// (no such program, not executable, no process to be had, no such working folder). A
// non-empty `workingFolder` becomes the program's current folder.
bool startDetached(std::span<const std::string> argv, const std::string& workingFolder = {});

} // namespace mtl::ui
