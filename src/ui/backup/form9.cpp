/*
 * The advanced restore dialog owns the archive component Backupfile1 and runs both the program's
 * backups and its restores through it. The main window first hands over its hidden controls,
 * compression choice, found list and countdown with attachMainWindow. Button2Click then reads the
 * archive path, stamp and count from those hidden controls, backs up the list in m_backupList and
 * shows the countdown. That list is filled by setBackupList and extended or cleared by Button4 and
 * Button5. Selecting an archive shows its title, counts and identities; Button3 restores it into
 * the original or chosen folder, and cancel stops a running restore.
 */
#include "ui/backup/form9.h"

#include "core/backup/backupcommand.h"
#include "core/platform/dialogs.h"
#include "ui/app/regions/hiddencontrols.h"
#include "ui/backup/form7.h"
#include "ui/platform/folderpicker.h"
#include "ui/platform/guardedconnect.h"
#include "ui/platform/pathtext.h"
#include "ui/widgets/checklistbox.h"
#include "ui/widgets/filelistbox.h"
#include "ui/widgets/radiogroup.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringListModel>

#include <algorithm>
#include <vector>

using namespace mtl;
using namespace mtl::ui;

namespace {

// A radio group's position as the ordinal of an enumeration of `count` values; no choice
// counts as the first.
template <typename Enum>
Enum ordinal(const RadioGroup& group, int count)
{
    // Index -1 (no choice) becomes 0 and an index past the last becomes count-1; itemIndex 5 with
    // count 3 gives value 2.
    return static_cast<Enum>(std::clamp(group.itemIndex(), 0, count - 1));
}

} // namespace

TForm9::TForm9(const Services& services, backup::BackupFileSystem* fileSystem, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Backupfile1(services.pump, &services.dialogs, fileSystem), m_services(services)
{
    setObjectName(QStringLiteral("TForm9"));
    setWindowTitle(QStringLiteral("Zaawansowanego odzyskiwania plików z kopii bezpieczeństwa     "));
    // A single border: the user cannot resize it.
    setFixedSize(582, 486);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Every archive the program makes: all listed files, the archive mark cleared for the
    // stored ones, the identity list, one volume.
    Backupfile1.SetArchiveFlag = true;
    Backupfile1.MaxSize = 0;
    // Only the file name and the percentage reach the progress display; the component and flag
    // arguments are ignored.
    Backupfile1.OnProgress = [this](TBackupFile&, const std::string& filename, TPercentage percent, bool&) {
        Backupfile1Progress(filename, percent);
    };
    setupUi();
    wireReactions();
}

TForm9::~TForm9() = default;

void TForm9::wireReactions()
{
    Dialogs& dialogs = m_services.dialogs;
    const std::pair<QPushButton*, void (TForm9::*)()> buttons[] = {
        {Button3, &TForm9::Button3Click},     {Button6, &TForm9::BtnCancelClick},
        {BtnCancel, &TForm9::BtnCancelClick}, {Button7, &TForm9::Button7Click},
        {WskazFolder, &TForm9::WskazFolderClick}, {Button4, &TForm9::Button4Click},
        {Button5, &TForm9::Button5Click},
    };
    for (const auto& [button, handler] : buttons) connectGuarded(button, &QPushButton::clicked, this, dialogs, handler);
    // Button2 goes through a lambda because its handler returns a BackupOutcome.
    connectGuarded(Button2, &QPushButton::clicked, this, dialogs, [this] { Button2Click(); });
    // Both radios report toggles to one handler, so the enabled state follows whichever changes.
    for (QRadioButton* choice : {rbOrigpath, rbOtherPath})
        connectGuarded(choice, &QRadioButton::toggled, this, dialogs, &TForm9::rbOrigpathClick);
    connectGuarded(FileListBox1, &QListWidget::itemSelectionChanged, this, dialogs, &TForm9::FileListBox1Click);
    // A line edit has no click signal, so presses on Edit2 are caught in eventFilter.
    Edit2->installEventFilter(this);
}

void TForm9::attachMainWindow(MainWindowInputs inputs, TForm7* countdown)
{
    m_main.emplace(inputs);
    m_countdown = countdown;
}

void TForm9::showModally()
{
    if (runModal)
        runModal(*this);
    else
        exec();
}

void TForm9::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    runGuarded(m_services.dialogs, [this] { FormShow(); });
}

bool TForm9::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit2) {
        // A double click arrives after a press, so Panel3 is first hidden and then shown again.
        if (event->type() == QEvent::MouseButtonPress) runGuarded(m_services.dialogs, [this] { Edit2Click(); });
        if (event->type() == QEvent::MouseButtonDblClick) runGuarded(m_services.dialogs, [this] { Edit2DblClick(); });
    }
    return QDialog::eventFilter(watched, event);
}

void TForm9::setBackupList(const QStringList& fileSpecs) { m_backupList->setStringList(fileSpecs); }

QStringList TForm9::backupList() const { return m_backupList->stringList(); }

std::string TForm9::selectedArchive() const
{
    const int row = FileListBox1->selectedCurrentRow();
    // No selected row gives an empty path, which GetArchiveInfo and Restore receive unchanged.
    return row < 0 ? std::string() : toBytes(FileListBox1->filePath(row));
}

std::optional<RestoreTarget> TForm9::destination() const
{
    RestoreTarget target;
    // With the original path chosen, the folder stays empty.
    if (!rbOrigpath->isChecked()) {
        target.folder = toBytes(EdPath->text());
        // A blank other-folder text gives nothing, and both restore handlers then return without a
        // message.
        if (backup::isBlank(target.folder)) return std::nullopt;
    }
    // Full paths count only while the box is enabled, which is only with the other folder chosen.
    target.fullPath = CbFullPath->isEnabled() && CbFullPath->isChecked();
    return target;
}

void TForm9::FormShow() { FileListBox1->refresh(); }

void TForm9::FileListBox1Click()
{
    // The component does one thing at a time; a click while it restores waits for the next.
    if (Backupfile1.Busy()) return;
    MeFiles->clear();
    std::vector<std::string> identities;
    std::string title;
    // Fills the identity lines and the title, and sets the counts that FileCount and TotalSize
    // report.
    Backupfile1.GetArchiveInfo(selectedArchive(), &identities, title);
    Edit2->setText(qs(title));
    // An empty title means no readable archive: the counts are cleared and the memo stays empty.
    if (Edit2->text().isEmpty()) {
        Edit1->clear();
        return;
    }
    Edit1->setText(qs(backup::archiveCountsLine(Backupfile1.FileCount(), Backupfile1.TotalSize())));
    // The memo takes its whole text at once: one layout, however long the list.
    QStringList lines;
    lines.reserve(qsizetype(identities.size()));
    for (const std::string& line : identities) lines.append(qs(backup::identityLineText(line)));
    if (lines.isEmpty()) lines.append(QStringLiteral("Brak informacji o tej kopii zapasowej"));
    MeFiles->setPlainText(lines.join(u'\n'));
}

void TForm9::Button3Click()
{
    if (Backupfile1.Busy()) return;
    // Mode ordinals run from 0 to rmExistingNewer, so a missing choice restores in the first mode.
    Backupfile1.RestoreMode = ordinal<TRestoreMode>(*rgRestoreMode, rmExistingNewer + 1);
    const auto target = destination();
    if (!target) return;
    Backupfile1.RestoreFullPath = target->fullPath;
    if (Backupfile1.Restore(selectedArchive(), target->folder)) {
        m_services.dialogs.message({"Odzyskanie plików z kopii zapasowej zakończone sukcesem.\rOdzyskano: "
                                        + std::to_string(Backupfile1.FilesDone()) + " pliki (plików)  z: "
                                        + std::to_string(Backupfile1.FileCount()) + " dostępnych w kopii.",
                                    kApplicationTitle, MessageIcon::None, MessageButtons::Ok});
    } else {
        m_services.dialogs.message({"Błąd odzyskiwania z kopii zapasowej lub anulowano !\nByć może pliki nie moga "
                                    "być nadpisane. Wybierz inny tryb odzyskiwania !",
                                    "Błąd      ", MessageIcon::Error, MessageButtons::Ok});
    }
}

void TForm9::BtnCancelClick()
{
    // When nothing runs, cancel just closes the dialog as rejected.
    if (!Backupfile1.Busy()) {
        reject();
        return;
    }
    const MessageAnswer answer = m_services.dialogs.message({"Czy chcesz przerwać odzyskiwanie plików z kopii zapasowej ",
                                                             "Potwierdzenie", MessageIcon::Question,
                                                             MessageButtons::YesNo});
    // The restore may have ended while the question was open; stopping then changes nothing.
    if (answer == MessageAnswer::Yes) Backupfile1.Stop();
}

void TForm9::Button7Click() { reject(); }

void TForm9::rbOrigpathClick()
{
    const bool other = rbOtherPath->isChecked();
    EdPath->setEnabled(other);
    CbFullPath->setEnabled(other);
}

void TForm9::WskazFolderClick() { pickFolderInto(m_services.dialogs, "Wskaż dowolny folder", *EdPath); }

void TForm9::Edit2Click() { Panel3->setVisible(false); }

void TForm9::Edit2DblClick() { Panel3->setVisible(true); }

void TForm9::Button4Click()
{
    // The suggested mask is every file in the program folder.
    const std::string initial = (m_services.programFolder / "*.*").string();
    const auto answer = m_services.dialogs.input("Add files with wildcards", "Enter path + file mask", initial);
    // A cancelled prompt leaves the list as it was; an answer is appended as one more spec.
    if (!answer) return;
    QStringList list = backupList();
    list.append(qs(*answer));
    setBackupList(list);
}

void TForm9::Button5Click() { setBackupList({}); }

BackupOutcome TForm9::Button2Click()
{
    // A backup is not started over a running operation, nor without the main window's state.
    if (Backupfile1.Busy() || !m_main) return BackupOutcome::Failed;
    const HiddenControls& hidden = m_main->hidden;
    // The title carries the stamp that the main window's backUp wrote into DataSystemowa.
    Backupfile1.BackupTitle = "Plik z: " + toBytes(hidden.DataSystemowa);
    Backupfile1.SetBackupMode(ordinal<TBackupMode>(*rgBackupMode, bmIncremental + 1));
    Backupfile1.CompressionLevel = ordinal<TCompressionLevel>(m_main->rgCompressionLevel, clMax + 1);
    Backupfile1.SaveFileID = CbSaveFileID->isChecked();
    const std::vector<std::string> fileSpecs = toStdStrings(backupList());
    const std::string archive = toBytes(hidden.Kopiuj_Do);
    const bool stored = Backupfile1.Backup(fileSpecs, archive);
    // The component has already shown its own error; a backup it could not finish, or one
    // that left a file out, is not presented as made.
    if (!stored || Backupfile1.ErrorCode() != 0) return BackupOutcome::Failed;

    if (m_countdown) {
        // The archive's own name: what follows the folder text in the path.
        const QString folder = hidden.LabelBAK_Katalog;
        // With folder "/b/" and archive "/b/x.bak" the name is "x.bak"; a path outside the folder
        // text falls back to the file name taken from the path.
        const QString name = hidden.Kopiuj_Do.startsWith(folder) ? hidden.Kopiuj_Do.mid(folder.size())
                                                                  : qs(backup::archiveFileName(archive));
        m_countdown->Label2->setText(QStringLiteral("Plik kopii:      \"") + name + u'"');
        m_countdown->Label3->setText(QStringLiteral("Lokalizacja:  ") + folder);
        // The countdown gets the count text and the found list's current size, read when it shows.
        m_countdown->prepareCountdown(hidden.Zaznaczone, m_main->foundList.count());
        m_countdown->showModally();
    }
    return BackupOutcome::Ready;
}

void TForm9::Backupfile1Progress(const std::string& filename, TPercentage percent)
{
    // Below 100 the bar shows the file being processed; at 100 the bar hides and the label clears.
    const bool running = percent < 100;
    ProgressBar1->setVisible(running);
    ProgressBar1->setValue(percent);
    if (running)
        Label1->setText(qs(filename));
    else
        Label1->clear();
}
