#include "ui/backup/backupfolders.h"

#include "core/common/fileio.h"
#include "core/platform/dialogs.h"
#include "core/platform/eventpump.h"
#include "core/platform/shell.h"
#include "ui/app/regions/pagecontrol.h"
#include "ui/app/regions/restoretab.h"
#include "ui/app/regions/settingstab.h"
#include "ui/platform/folderpicker.h"
#include "ui/platform/guardedconnect.h"
#include "ui/platform/pathtext.h"
#include "ui/widgets/filelistbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <utility>

namespace mtl::ui {

namespace {

// A name the list may hand to unlinkat: one entry of the listed folder itself, never a path
// leading elsewhere.
bool isPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

} // namespace

BackupFoldersControl::BackupFoldersControl(const Services& services, Regions regions, QObject* parent)
    : QObject(parent), m_services(services), m_ui(regions)
{
    Dialogs& dialogs = m_services.dialogs;
    const std::pair<QPushButton*, void (BackupFoldersControl::*)()> buttons[] = {
        {m_ui.restoreTab.Button23, &BackupFoldersControl::Button23Click},
        {m_ui.restoreTab.Button24, &BackupFoldersControl::Button24Click},
        {m_ui.restoreTab.Button17, &BackupFoldersControl::Button17Click},
        {m_ui.settingsTab.Button18, &BackupFoldersControl::Button18Click},
        {m_ui.settingsTab.Button19, &BackupFoldersControl::Button19Click},
    };
    for (const auto& [button, handler] : buttons)
        connectGuarded(button, &QPushButton::clicked, this, dialogs, handler);
    connectGuarded(m_ui.restoreTab.FileListBox2, &QAbstractItemView::doubleClicked, this, dialogs,
                   &BackupFoldersControl::FileListBox2DblClick);
    connectGuarded(m_ui.pages.PageControl1, &QTabWidget::currentChanged, this, dialogs, [this](int index) {
        if (m_ui.pages.PageControl1->widget(index) == m_ui.pages.TabSheet6) TabSheet6Show();
    });
}

void BackupFoldersControl::setCounters()
{
    m_ui.restoreTab.Label62->setText(QString::number(m_ui.restoreTab.FileListBox1->count()));
    m_ui.restoreTab.Label63->setText(QString::number(m_ui.restoreTab.FileListBox2->count()));
}

void BackupFoldersControl::TabSheet6Show()
{
    m_ui.restoreTab.FileListBox1->refresh();
    m_ui.restoreTab.FileListBox2->refresh();
    setCounters();
}

void BackupFoldersControl::deleteSelected(FileListBox& list)
{
    // Every name is removed from the folder the list shows, held open for the whole pass, so
    // neither the working folder nor a rename of the folder's path meanwhile changes which
    // files go. unlinkat never follows a link: a link named like an archive goes itself.
    // An empty folder text names no folder; nothing is deleted then.
    const std::string folderPath = toBytes(list.directory());
    const UniqueFd folder = folderPath.empty() ? UniqueFd() : openFolder(folderPath);
    for (int row = list.count() - 1; row >= 0; --row) {
        // A nested handler run by a yield may have changed the list meanwhile.
        if (row >= list.count() || !list.item(row)->isSelected()) continue;
        const std::string name = toBytes(list.item(row)->text());
        // A file that will not go is not reported: the re-read lists it again.
        if (folder && isPlainName(name)) ::unlinkat(folder.get(), name.c_str(), 0);
        m_services.pump.processPending();
        if (row < list.count()) delete list.takeItem(row);
    }
    list.refresh();
}

void BackupFoldersControl::Button23Click()
{
    const MessageAnswer answer = m_services.dialogs.message(
        {"Usuwanie kopii zapasowych usuniętych plików nie jest zalecane !\nJeśli kopia była dawno utworzona i od "
         "tego czasu nie wystąpiły\nproblemy z aplikacjami - można ją usunąć.\n\nCzy chcesz usunąć kopię zapasową ?",
         "Ostrzeżenie      ", MessageIcon::Warning, MessageButtons::YesNo});
    if (answer != MessageAnswer::Yes) return;
    deleteSelected(*m_ui.restoreTab.FileListBox1);
    m_ui.restoreTab.Label62->setText(QString::number(m_ui.restoreTab.FileListBox1->count()));
}

void BackupFoldersControl::Button24Click()
{
    deleteSelected(*m_ui.restoreTab.FileListBox2);
    m_ui.restoreTab.Label63->setText(QString::number(m_ui.restoreTab.FileListBox2->count()));
}

void BackupFoldersControl::Button17Click()
{
    // With no log selected there is nothing to show: the editor is not opened empty.
    const FileListBox& list = *m_ui.restoreTab.FileListBox2;
    const int row = list.selectedCurrentRow();
    if (row < 0) return;
    // The editor's own failure is its own to report.
    m_services.shell.openInTextEditor(toBytes(list.filePath(row)));
}

void BackupFoldersControl::FileListBox2DblClick() { Button17Click(); }

void BackupFoldersControl::Button18Click()
{
    pickFolderInto(m_services.dialogs, "Wybierz folder dla plików Kopii zapasowej - BACKUP", *m_ui.settingsTab.Edit4);
}

void BackupFoldersControl::Button19Click()
{
    pickFolderInto(m_services.dialogs, "Wybierz folder dla plików raportu - MTL", *m_ui.settingsTab.Edit5);
}

} // namespace mtl::ui
