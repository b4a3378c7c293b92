/*
 * Opens a found file through the shell; when looksRunnable flags it, the user is asked first, and
 * any answer but Yes returns false without opening.
 */
#include "ui/results/openfile.h"

#include "core/platform/dialogs.h"
#include "core/platform/shell.h"
#include "core/results/fileactions.h"

namespace mtl::ui {

bool openFoundFile(Shell& shell, Dialogs& dialogs, const std::string& path)
{
    if (looksRunnable(path)) {
        const MessageAnswer answer =
            dialogs.message({"Ten plik jest programem lub skryptem.\nCzy na pewno chcesz go uruchomić ?", "Uwaga      ",
                             MessageIcon::Warning, MessageButtons::YesNo});
        if (answer != MessageAnswer::Yes) return false;
    }
    shell.open(path);
    return true;
}

} // namespace mtl::ui
