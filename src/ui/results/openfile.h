// Opening a found file with the desktop's default handler, which may start a program or a
// script: for such a file the user is asked first, and No opens nothing.
#pragma once

#include <string>

namespace mtl {
class Dialogs;
class Shell;
}

namespace mtl::ui {

// True when the file was handed to the desktop.
bool openFoundFile(Shell& shell, Dialogs& dialogs, const std::string& path);

} // namespace mtl::ui
