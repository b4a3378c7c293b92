/*
 * Takes the desktop location through toBytes for the dialog and shows the picked bytes through qs,
 * so a folder name that is not UTF-8 keeps its exact bytes in the edit.
 */
#include "ui/platform/folderpicker.h"

#include "core/platform/dialogs.h"
#include "ui/platform/pathtext.h"

#include <QLineEdit>
#include <QStandardPaths>

namespace mtl::ui {

bool pickFolderInto(Dialogs& dialogs, const char* title, QLineEdit& edit)
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const auto picked = dialogs.chooseFolder(title, toBytes(desktop));
    if (!picked) return false;
    edit.setText(qs(*picked));
    // The slash is added to what the edit holds after setText, as a second step.
    edit.setText(edit.text() + u'/');
    return true;
}

} // namespace mtl::ui
