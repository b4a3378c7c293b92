/*
 * Wires the main window's backup menu items and restore-tab buttons to handlers that work through
 * the restore dialog held in m_form9. The two backup commands collect file specs from the found
 * list, and backUp writes the stamp, the count text and a free archive path into the hidden
 * controls. It then puts the specs on the dialog's list and lets the dialog's Button2Click run the
 * backup and the countdown. Quick restore reuses the dialog's component and destination choice
 * with the archive selected on the tab. setDialogs must run first: until then every command is
 * refused as busy.
 */
#include "ui/backup/backupcommands.h"

#include "core/backup/archivewalk.h"
#include "core/backup/backupcommand.h"
#include "core/common/timestamp.h"
#include "core/platform/dialogs.h"
#include "core/platform/eventpump.h"
#include "core/platform/sounds.h"
#include "ui/app/regions/hiddencontrols.h"
#include "ui/app/regions/leftcolumn.h"
#include "ui/app/regions/menus.h"
#include "ui/app/regions/restoretab.h"
#include "ui/app/regions/scantab.h"
#include "ui/app/regions/settingstab.h"
#include "ui/backup/form7.h"
#include "ui/platform/guardedconnect.h"
#include "ui/platform/pathtext.h"
#include "ui/widgets/checklistbox.h"
#include "ui/widgets/filelistbox.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace mtl::ui {

namespace {

void showError(Dialogs& dialogs, const char* text, const char* title)
{
    dialogs.message({text, title, MessageIcon::Error, MessageButtons::Ok});
}

} // namespace

// The backup menu items go through lambdas because their handlers return a BackupOutcome; the
// restore items and buttons bind the void members directly.
BackupControl::BackupControl(const Services& services, Regions regions, QObject* parent)
    : QObject(parent), m_services(services), m_ui(regions)
{
    Dialogs& dialogs = m_services.dialogs;
    connectGuarded(m_ui.menus.Utwrzkopizapasowpliku1, &QAction::triggered, this, dialogs,
                   [this] { Utwrzkopizapasowpliku1Click(); });
    connectGuarded(m_ui.menus.Utwrzkopiwszystkichplikw1, &QAction::triggered, this, dialogs,
                   [this] { Utwrzkopiwszystkichplikw1Click(); });
    connectGuarded(m_ui.menus.Odzyskajplikizkopiizapas1, &QAction::triggered, this, dialogs,
                   &BackupControl::Odzyskajplikizkopiizapas1Click);
    connectGuarded(m_ui.restoreTab.Button3, &QPushButton::clicked, this, dialogs, &BackupControl::Button3Click);
    connectGuarded(m_ui.restoreTab.Button2, &QPushButton::clicked, this, dialogs, &BackupControl::Button2Click);
}

// The dialog keeps references to the hidden controls, the compression choice and the found list,
// and its backup step reads them later; a null dialog leaves every command refused.
void BackupControl::setDialogs(TForm9* restoreDialog, TForm7* countdown)
{
    m_form9 = restoreDialog;
    if (m_form9)
        m_form9->attachMainWindow({m_ui.hidden, *m_ui.settingsTab.rgCompressionLevel, *m_ui.scanTab.ListBox1},
                                  countdown);
}

// A missing dialog counts as busy, so each command returns early until setDialogs hands one over.
bool BackupControl::componentBusy() const { return !m_form9 || m_form9->Backupfile1.Busy(); }

BackupOutcome BackupControl::Utwrzkopizapasowpliku1Click()
{
    // The window stays live while an archive is written; a second command then waits.
    if (componentBusy()) return BackupOutcome::Failed;
    const CheckListBox& list = *m_ui.scanTab.ListBox1;
    const int row = list.currentRow();
    // With entries but none current there is no file to back up either.
    if (list.count() == 0 || row < 0) {
        showError(m_services.dialogs, "Brak pliku do utworzenia kopii zapasowej !", "Brak pliku      ");
        return BackupOutcome::Failed;
    }
    // The count text "1" ends up in the hidden Zaznaczone field and later in the countdown's
    // label.
    return backUp({list.line(row)}, QStringLiteral("1"));
}

BackupOutcome BackupControl::Utwrzkopiwszystkichplikw1Click()
{
    if (componentBusy()) return BackupOutcome::Failed;
    const CheckListBox& list = *m_ui.scanTab.ListBox1;
    if (list.count() == 0) {
        showError(m_services.dialogs, "Brak plików do utworzenia kopii zapasowej !", "Brak pliku      ");
        return BackupOutcome::Failed;
    }
    // Pending events run before the list is read, so lines() and count() see the list as those
    // events leave it.
    m_services.pump.processPending();
    // Every line, ticked or not: the backup keeps what a deletion might take.
    return backUp(list.lines(), QString::number(list.count()));
}

// The status line, the stamp and the count are written before the folder check, so they change
// even when the command fails for a missing folder.
BackupOutcome BackupControl::backUp(const QStringList& fileSpecs, const QString& count)
{
    HiddenControls& hidden = m_ui.hidden;
    m_ui.left.Label12->setText(QStringLiteral("CZEKAJ - TWORZĘ KOPIĘ !"));
    const std::string stamp = timeStamp(m_services.clock.now());
    hidden.DataSystemowa = qs(stamp);
    hidden.Zaznaczone = count;
    // An empty folder text and the root folder alone both count as no folder set.
    if (hidden.LabelBAK_Katalog.isEmpty() || hidden.LabelBAK_Katalog == QLatin1String("/")) {
        showError(m_services.dialogs,
                  "Katalog na kopie zapasowe plików nie jest ustawiony !\nWskaż folder w ustawieniach i spróbuj "
                  "ponownie.",
                  "Brak folderu      ");
        return BackupOutcome::Failed;
    }
    // A second backup within the same second gets a name of its own.
    const std::string archive = backup::freeArchivePath(toBytes(hidden.LabelBAK_Katalog), stamp);
    // With no free name, Kopiuj_Do still gets the plain stamped path, but no backup runs and the
    // outcome stays Failed.
    hidden.Kopiuj_Do = qs(archive.empty() ? backup::archivePath(toBytes(hidden.LabelBAK_Katalog), stamp) : archive);
    BackupOutcome outcome = BackupOutcome::Failed;
    if (!archive.empty()) {
        // The dialog backs up its own list, so the specs go there first; its Button2Click reads
        // Kopiuj_Do, DataSystemowa and Zaznaczone as set above.
        m_form9->setBackupList(fileSpecs);
        outcome = m_form9->Button2Click();
    }
    // Every outcome but Ready shows the failure status and is returned unchanged to the caller.
    if (outcome != BackupOutcome::Ready) {
        m_ui.left.Label12->setText(QStringLiteral("Kopia zapasowa nie powiodła się !"));
        return outcome;
    }
    // The sound plays only with the sounds switch on, from the program folder.
    if (m_ui.settingsTab.CheckBoxDzwieki->isChecked())
        m_services.sounds.play((m_services.programFolder / "gotowe.wav").string());
    m_ui.left.Label12->setText(QStringLiteral("Kopia zapasowa gotowa..."));
    return outcome;
}

// Reads back Kopiuj_Do, the path of the latest backUp attempt, through the component's file
// system; any std::exception while reading gives nothing.
std::optional<std::unordered_set<std::string>> BackupControl::filesInLastArchive() const
{
    try {
        return backup::storedFileNames(m_form9->Backupfile1.fileSystem(), toBytes(m_ui.hidden.Kopiuj_Do));
    } catch (const std::exception&) {
        return std::nullopt;  // damaged on the disk since it was written: it keeps nothing for sure
    }
}

// The bar shows 30 on entry and 50 once a destination exists; an empty other-folder text returns
// at 30. With no archive row selected an empty path goes to Restore. The restore mode is not set
// here, so the component keeps the mode it already holds.
void BackupControl::Button3Click()
{
    if (componentBusy()) return;
    QProgressBar& bar = *m_ui.restoreTab.ProgressBar2;
    bar.setValue(30);
    const auto target = m_form9->destination();
    if (!target) return;
    bar.setValue(50);
    TBackupFile& component = m_form9->Backupfile1;
    component.RestoreFullPath = target->fullPath;
    const FileListBox& archives = *m_ui.restoreTab.FileListBox1;
    const int row = archives.selectedCurrentRow();
    const std::string archive = row < 0 ? std::string() : toBytes(archives.filePath(row));
    // A failure the component passes up leaves the bar at 50 and goes to the error report.
    if (component.Restore(archive, target->folder)) {
        bar.setValue(m_form9->ProgressBar1->value());
        m_services.dialogs.message({"Odzyskanie plików z kopii zapasowej zakończone sukcesem.\nOdzyskano: "
                                        + std::to_string(component.FilesDone()) + "pliki (plików)  z: "
                                        + std::to_string(component.FileCount()) + " dostępnych w kopii.",
                                    kApplicationTitle, MessageIcon::None, MessageButtons::Ok});
    } else {
        showError(m_services.dialogs,
                  "Nieznany błąd odzyskiwania z kopii zapasowej !\nByć może używane pliki nie mogą być nadpisane.\n"
                  "Skorzystaj z odzyskiwania zaawansowanego.",
                  "Przywracanie anulowane      ");
    }
    // Reached after either result, so the bar always ends at 0 once a restore was attempted.
    bar.setValue(0);
}

// The dialog's archive list is pointed at the folder the tab shows before the modal show, whose
// showEvent refreshes it.
void BackupControl::openRestoreDialog()
{
    if (!m_form9) return;
    m_form9->FileListBox1->setDirectory(m_ui.restoreTab.FileListBox1->directory());
    m_form9->showModally();
}

void BackupControl::Button2Click() { openRestoreDialog(); }

void BackupControl::Odzyskajplikizkopiizapas1Click() { openRestoreDialog(); }

// Before setDialogs the loaded list is dropped.
void BackupControl::takeLoadedList(const QStringList& lines)
{
    if (m_form9) m_form9->setBackupList(lines);
}

} // namespace mtl::ui
