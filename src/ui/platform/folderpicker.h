// The folder pickers of the program: the system folder browser started at the desktop, its
// choice written into an edit followed by the separator, so that file names join straight to
// it (a picked root therefore reads "//"). A cancelled browser changes nothing.
#pragma once

class QLineEdit;

namespace mtl {
class Dialogs;
}

namespace mtl::ui {

// True when a folder was picked.
bool pickFolderInto(Dialogs& dialogs, const char* title, QLineEdit& edit);

} // namespace mtl::ui
