// The full-list window: every found path at full width, for paths too long for the main
// window's list. Created once at start-up and shown modally from the main window; its list is
// a copy of the found list that the scan refreshes, so it keeps showing what the last scan
// found after entries are deleted or thrown out of the found list. Its menu opens the
// selected file or its folder through the desktop and sorts the list (for the rest of the
// run, without touching the found list).
#pragma once

#include <QDialog>

#include <functional>

class QAction;
class QMenu;

namespace mtl {
class Dialogs;
class Shell;
}

namespace mtl::ui {
class CheckListBox;
}

class TForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // What opens files and folders and asks before a program is opened; without them the two
    // commands open nothing.
    void setPlatform(mtl::Shell* shell, mtl::Dialogs* dialogs)
    {
        m_shell = shell;
        m_dialogs = dialogs;
    }

    // Shows the window modally and returns when it is closed. Tests replace the modal loop
    // through `runModal`, which then runs instead of it (with the window not shown).
    void showModally();
    std::function<void(TForm1&)> runModal;

    void Otwrzplik1Click();
    void Iddolokalizacjipliku1Click();
    void Sortujalfabetycznielist1Click();

    // The copied paths: one line each, single selection, no check boxes.
    mtl::ui::CheckListBox* ListBox2;
    QMenu* PelnaLista;
    QAction* Otwrzplik1;
    QAction* Iddolokalizacjipliku1;
    QAction* Sortujalfabetycznielist1;

private:
    // The selected entry's path; empty when none is selected.
    QString selectedPath() const;

    mtl::Shell* m_shell = nullptr;
    mtl::Dialogs* m_dialogs = nullptr;
};
