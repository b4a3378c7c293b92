/*
 * Saves the found list to a chosen file with ".mff" appended, loads such a file back into the
 * found list, and removes entries whose files no longer exist. The loaded lines are also handed to
 * the backup control. The constructor connects two settings-tab buttons and three menu actions
 * through connectGuarded, giving it the dialogs service. The two menu commands run the matching
 * button handler, then set the status line and reset the alert whether or not a file was chosen.
 */
#include "ui/results/listfiles.h"

#include "core/common/linelist.h"
#include "core/platform/dialogs.h"
#include "core/platform/eventpump.h"
#include "ui/app/regions/components.h"
#include "ui/app/regions/counters.h"
#include "ui/app/regions/leftcolumn.h"
#include "ui/app/regions/menus.h"
#include "ui/app/regions/scantab.h"
#include "ui/app/regions/settingstab.h"
#include "ui/backup/backupcommands.h"
#include "ui/platform/guardedconnect.h"
#include "ui/platform/pathtext.h"
#include "ui/widgets/checklistbox.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include <sys/stat.h>

namespace mtl::ui {

namespace {

// Whether a file (not a folder) stands at the path, through links as a file open would go.
bool fileExists(const QString& path)
{
    // stat follows links, so a link to a removed file fails and counts as absent; a path that
    // gives no bytes, a failed stat or a folder all give false.
    struct stat status {};
    const std::string bytes = toBytes(path);
    return !bytes.empty() && ::stat(bytes.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

} // namespace

ListFilesControl::ListFilesControl(const Services& services, Regions regions, BackupControl& backup, QObject* parent)
    : QObject(parent), m_services(services), m_ui(regions), m_backup(backup)
{
    Dialogs& dialogs = m_services.dialogs;
    connectGuarded(m_ui.settingsTab.SpeedButton2, &QPushButton::clicked, this, dialogs,
                   &ListFilesControl::SpeedButton2Click);
    connectGuarded(m_ui.settingsTab.SpeedButton3, &QPushButton::clicked, this, dialogs,
                   &ListFilesControl::SpeedButton3Click);
    // Each menu action is paired with its member handler, so all three are wired the same guarded
    // way by the loop below.
    const std::pair<QAction*, void (ListFilesControl::*)()> commands[] = {
        {m_ui.menus.Zapiszlist1, &ListFilesControl::Zapiszlist1Click},
        {m_ui.menus.Wczytajlist1, &ListFilesControl::Wczytajlist1Click},
        {m_ui.menus.Naprawbdnewpisylisty1, &ListFilesControl::Naprawbdnewpisylisty1Click},
    };
    for (const auto& [action, handler] : commands) connectGuarded(action, &QAction::triggered, this, dialogs, handler);
}

void ListFilesControl::SpeedButton2Click()
{
    const auto chosen = m_services.dialogs.saveFile(m_ui.components.Zapisz);
    // A cancelled dialog writes nothing.
    if (!chosen) return;
    // The extension goes on whatever the name already ends with.
    writeLineList(*chosen + ".mff", toStdStrings(m_ui.scanTab.ListBox1->lines()));
}

void ListFilesControl::Zapiszlist1Click()
{
    SpeedButton2Click();
    m_ui.left.Label12->setText(QStringLiteral("Zapisano listę plików"));
    m_ui.left.resetAlert();
}

void ListFilesControl::SpeedButton3Click()
{
    const auto chosen = m_services.dialogs.openFile(m_ui.components.Otworz);
    if (!chosen) return;
    // Read whole before anything changes: a file that cannot be read leaves the list as it was.
    const QStringList lines = toQStringList(readLineList(*chosen, LineText::Bytes));
    // setLines replaces the whole list with the file's lines.
    m_ui.scanTab.ListBox1->setLines(lines);
    m_ui.counters.Label11->setText(QStringLiteral("Wczytanych: "));
    // The counter takes the list's count after the lines are set.
    m_ui.counters.Label50.set(m_ui.scanTab.ListBox1->count());
    // The backup control receives the same lines the found list now shows.
    m_backup.takeLoadedList(lines);
}

void ListFilesControl::Wczytajlist1Click()
{
    SpeedButton3Click();
    m_ui.left.Label12->setText(QStringLiteral("Wczytano listę plików"));
    m_ui.left.resetAlert();
}

void ListFilesControl::Naprawbdnewpisylisty1Click()
{
    CheckListBox& list = *m_ui.scanTab.ListBox1;
    // An empty list only gets a warning; the status line and counters stay as they were.
    if (list.count() == 0) {
        m_services.dialogs.message({"Nie ma żadnych ścieżek plików wymagających naprawienia !", "Błąd      ",
                                    MessageIcon::Warning, MessageButtons::Ok});
        return;
    }
    m_ui.left.Label12->setText(QStringLiteral("Trwa naprawa wpisów..."));
    // Lets the status text paint before the loop, which runs stat on every entry and may take
    // long.
    m_services.pump.processPending();
    int removed = 0;
    // Walking from the last row down keeps the rows still to visit in place. For example, with 5
    // lines, removing row 3 leaves rows 0 to 2 where they were.
    for (int row = list.count() - 1; row >= 0; --row) {
        // An entry whose file exists is kept; any other is removed and counted.
        if (row >= list.count() || fileExists(list.line(row))) continue;
        list.removeLine(row);
        ++removed;
    }
    m_ui.counters.Label11->setText(QStringLiteral("Znalazłem: "));
    m_ui.left.Label12->setText(QStringLiteral("Gotowe..."));
    m_ui.counters.Label50.set(list.count());
    // The summary gives both numbers. For example, 10 lines with 3 files gone reports 3 removed
    // and 7 remaining.
    m_services.dialogs.message({"Usunięto błędnych odwołań do plików:  " + std::to_string(removed)
                                    + "\nPozostało dobrych wpisów:                    " + std::to_string(list.count()),
                                kApplicationTitle, MessageIcon::None, MessageButtons::Ok});
}

} // namespace mtl::ui
