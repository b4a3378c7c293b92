/*
 * Sends one list entry to the desktop: open the file, go to its folder through the location panel,
 * or pass it to the user's antivirus program; it also shows the full-list window. The constructor
 * connects three menu actions and three buttons through connectGuarded, all sharing the same
 * Dialogs. currentEntry picks the list from the page index, but the antivirus command always reads
 * the found list. The open and antivirus commands write a status into Label12, act, then block
 * through m_wait before writing the final status. The location panel is filled by one command, and
 * then either opened or simply hidden by its two buttons.
 */
#include "ui/results/fileactionscontrol.h"

#include "core/platform/dialogs.h"
#include "core/platform/shell.h"
#include "core/results/fileactions.h"
#include "ui/app/regions/floatingpanels.h"
#include "ui/app/regions/ignoretab.h"
#include "ui/app/regions/leftcolumn.h"
#include "ui/app/regions/menus.h"
#include "ui/app/regions/pagecontrol.h"
#include "ui/app/regions/scantab.h"
#include "ui/app/regions/settingstab.h"
#include "ui/platform/guardedconnect.h"
#include "ui/platform/pathtext.h"
#include "ui/results/form1.h"
#include "ui/results/foundlist.h"
#include "ui/results/openfile.h"
#include "ui/widgets/checklistbox.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <chrono>
#include <thread>

namespace mtl::ui {

namespace {

// Page indexes of PageControl1 compared in currentEntry: the found page and the path ignore page.
constexpr int kFoundPage = 0;
constexpr int kIgnorePage = 4;

// Returns nothing when the current row is outside [0, count). For example, an empty list or no
// current row gives -1.
std::optional<QString> currentLine(const CheckListBox& list)
{
    const int row = list.currentRow();
    if (row < 0 || row >= list.count()) return std::nullopt;
    return list.line(row);
}

} // namespace

// m_wait defaults to a real sleep of the calling thread; setBlockingWait swaps it out.
FileActionsControl::FileActionsControl(const Services& services, Regions regions, QObject* parent)
    : QObject(parent), m_services(services), m_ui(regions),
      m_wait([](int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); })
{
    Dialogs& dialogs = m_services.dialogs;
    // Each pair is a control and the member handler connectGuarded binds to it. A new command
    // needs only one more row here.
    const std::pair<QAction*, void (FileActionsControl::*)()> commands[] = {
        {m_ui.menus.Uruchomplik1, &FileActionsControl::Uruchomplik1Click},
        {m_ui.menus.Iddolokalizacjipliku1, &FileActionsControl::Iddolokalizacjipliku1Click},
        {m_ui.menus.Sprawdantywirusem1, &FileActionsControl::Sprawdantywirusem1Click},
    };
    for (const auto& [action, handler] : commands) connectGuarded(action, &QAction::triggered, this, dialogs, handler);
    const std::pair<QPushButton*, void (FileActionsControl::*)()> buttons[] = {
        {m_ui.panels.Button32, &FileActionsControl::Button32Click},
        {m_ui.panels.Button33, &FileActionsControl::Button33Click},
        {m_ui.left.Button4, &FileActionsControl::Button4Click},
    };
    for (const auto& [button, handler] : buttons) connectGuarded(button, &QPushButton::clicked, this, dialogs, handler);
}

void FileActionsControl::setFullList(TForm1* window)
{
    m_fullList = window;
    // The window gets the shell and dialogs so its own open commands can act. A null window leaves
    // Button4 doing nothing.
    if (m_fullList) m_fullList->setPlatform(&m_services.shell, &m_services.dialogs);
}

std::optional<QString> FileActionsControl::currentEntry() const
{
    // For example, index 4 reads ListaIgnorowania; pages other than 0 and 4 give nothing.
    switch (m_ui.pages.PageControl1->currentIndex()) {
    case kFoundPage: return currentLine(*m_ui.scanTab.ListBox1);
    case kIgnorePage: return currentLine(*m_ui.ignoreTab.ListaIgnorowania);
    default: return std::nullopt;
    }
}

void FileActionsControl::Uruchomplik1Click()
{
    // This check looks at the found list even when the ignore page is on show. An empty found list
    // therefore stops the command even when an ignore entry is current.
    if (refuseEmptyFoundList(m_services.dialogs, *m_ui.scanTab.ListBox1)) return;
    m_ui.left.Label12->setText(QStringLiteral("Otwieranie pliku..."));
    // With no entry nothing opens, but the pause and the final status still follow.
    if (const auto entry = currentEntry()) openFoundFile(m_services.shell, m_services.dialogs, toBytes(*entry));
    // Blocks for 2000 ms before the final status replaces the opening one.
    m_wait(2000);
    m_ui.left.Label12->setText(QStringLiteral("Gotowe..."));
}

void FileActionsControl::Iddolokalizacjipliku1Click()
{
    // The panel is shown even when no entry was found.
    m_ui.left.Label12->setText(QStringLiteral("Przejście do lokalizacji"));
    // On other pages, or with the list empty, the field keeps what it had.
    if (const auto entry = currentEntry()) m_ui.panels.EditLokalizacja->setText(qs(folderPart(toBytes(*entry))));
    m_ui.panels.PanelLokalizacja->show();
    m_ui.panels.PanelLokalizacja->raise();
}

void FileActionsControl::Button32Click()
{
    // The field can be edited by the user after it was filled, so this reads what is there now,
    // not the entry.
    const QString folder = m_ui.panels.EditLokalizacja->text();
    if (folder.isEmpty())
        m_services.dialogs.message(
            {"Nie podano żadnej lokalizacji !", "Błąd      ", MessageIcon::Warning, MessageButtons::Ok});
    else
        m_services.shell.open(toBytes(folder));
    // The panel closes in both branches, including after the warning.
    m_ui.panels.PanelLokalizacja->hide();
}

void FileActionsControl::Button33Click() { m_ui.panels.PanelLokalizacja->hide(); }

void FileActionsControl::Sprawdantywirusem1Click()
{
    if (refuseEmptyFoundList(m_services.dialogs, *m_ui.scanTab.ListBox1)) return;
    const QString program = m_ui.settingsTab.EditAntywirus->text();
    // Without a program set, nothing is started and the status line is left as it was.
    if (program.isEmpty()) {
        m_services.dialogs.message({"Nie ustawiono, który program antywirusowy ma przeskanować ten plik !",
                                    "Błąd      ", MessageIcon::Error, MessageButtons::Ok});
        return;
    }
    m_ui.left.Label12->setText(QStringLiteral("Otwieranie antywirusa..."));
    // Always the found list's entry, whatever page is on show; the path is the program's one
    // argument, blanks and all, never read by a shell.
    if (const auto entry = currentLine(*m_ui.scanTab.ListBox1))
        m_services.shell.startProgram(toBytes(program), toBytes(*entry));
    // Blocks for 1000 ms, half the open command's pause.
    m_wait(1000);
    m_ui.left.Label12->setText(QStringLiteral("Gotowe..."));
}

void FileActionsControl::Button4Click()
{
    // Does nothing until setFullList has given a window.
    if (m_fullList) m_fullList->showModally();
}

} // namespace mtl::ui
