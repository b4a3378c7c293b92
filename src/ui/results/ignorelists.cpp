/*
 * Keeps the two ignore lists on the ignore tab, the path list ListaIgnorowania and the mask list
 * ListBoxIgnorujTypy. Nearly every command that changes a list then refreshes that list's count
 * label and rewrites its file in the filters folder with writeLineList. The file therefore follows
 * the list on screen. Clicks on the path list borrow the found-list control's details view through
 * FileDetailsView. Usuignorowane1Click moves checked found entries into the path list.
 * Button15Click filters the found list against the path list through compareWithIgnoreList.
 */
#include "ui/results/ignorelists.h"

#include "core/common/countertext.h"
#include "core/common/linelist.h"
#include "core/platform/dialogs.h"
#include "core/platform/eventpump.h"
#include "core/results/deletion.h"
#include "core/results/ignorelist.h"
#include "ui/app/formstate.h"
#include "ui/app/regions/components.h"
#include "ui/app/regions/counters.h"
#include "ui/app/regions/hiddencontrols.h"
#include "ui/app/regions/ignoretab.h"
#include "ui/app/regions/leftcolumn.h"
#include "ui/app/regions/menus.h"
#include "ui/app/regions/scantab.h"
#include "ui/platform/guardedconnect.h"
#include "ui/results/foundlist.h"
#include "ui/widgets/checklistbox.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <system_error>

namespace mtl::ui {

namespace {


// The line's text is converted with toBytes before it becomes a filesystem path.
std::filesystem::path pathOf(const QString& line) { return std::filesystem::path(toBytes(line)); }

// Every box shown through this helper has only an OK button.
void show(Dialogs& dialogs, const char* text, const char* title, MessageIcon icon)
{
    dialogs.message({text, title, icon, MessageButtons::Ok});
}

} // namespace

IgnoreListsControl::IgnoreListsControl(const Services& services, Regions regions, FileDetailsView& details,
                                       QObject* parent)
    : QObject(parent), m_services(services), m_ui(regions), m_details(details)
{
    IgnoreTab& tab = m_ui.ignoreTab;
    // Loops over both ignore lists.
    for (CheckListBox* list : {tab.ListaIgnorowania, tab.ListBoxIgnorujTypy}) {
        // The commands act on every selected line, so both lists take multiple selection.
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }

    Dialogs& dialogs = m_services.dialogs;
    const std::pair<QPushButton*, void (IgnoreListsControl::*)()> buttons[] = {
        {tab.Button31, &IgnoreListsControl::Button31Click},
        {tab.Button5, &IgnoreListsControl::Button5Click},
        {tab.Button16, &IgnoreListsControl::Button16Click},
        {m_ui.hidden.Button15, &IgnoreListsControl::Button15Click},
    };
    for (const auto& [button, handler] : buttons)
        connectGuarded(button, &QPushButton::clicked, this, dialogs, handler);

    connectGuarded(tab.ListaIgnorowania, &CheckListBox::lineClicked, this, dialogs,
                   [this] { ListaIgnorowaniaClick(); });
    connectGuarded(tab.ListaIgnorowania, &QAbstractItemView::doubleClicked, this, dialogs,
                   [this] { ListaIgnorowaniaDblClick(); });
    const Menus& menus = m_ui.menus;
    const std::pair<QAction*, void (IgnoreListsControl::*)()> commands[] = {
        {menus.Szczegyobiektu2, &IgnoreListsControl::Szczegyobiektu2Click},
        {menus.Usutenplikzdysku1, &IgnoreListsControl::Usutenplikzdysku1Click},
        {menus.Usunieistnijcepliki1, &IgnoreListsControl::Usunieistnijcepliki1Click},
        {menus.Usuzlistyignorowania1, &IgnoreListsControl::Usuzlistyignorowania1Click},
        {menus.Posortujlist1, &IgnoreListsControl::Posortujlist1Click},
        {menus.Czylist1, &IgnoreListsControl::Czylist1Click},
        {menus.Usufiltrzlisty1, &IgnoreListsControl::Usufiltrzlisty1Click},
        {menus.Posortujlist2, &IgnoreListsControl::Posortujlist2Click},
        {menus.Czylist2, &IgnoreListsControl::Czylist2Click},
        {menus.Usuignorowane1, &IgnoreListsControl::Usuignorowane1Click},
    };
    for (const auto& [action, handler] : commands)
        connectGuarded(action, &QAction::triggered, this, dialogs, handler);
}

void IgnoreListsControl::ListaIgnorowaniaClick()
{
    const CheckListBox* list = m_ui.ignoreTab.ListaIgnorowania;
    const int row = list->currentRow();
    const QString path = row >= 0 && row < list->count() ? list->line(row) : QString();
    // Ignore entries read their attributes with AlwaysNormal, where the found list uses FromFile.
    m_details.showDetails(path, AttributeSource::AlwaysNormal);
}

// False hides the position label and disables stepping, which this list cannot do.
void IgnoreListsControl::ListaIgnorowaniaDblClick() { m_details.openDetailsDialog(false); }

void IgnoreListsControl::Szczegyobiektu2Click() { ListaIgnorowaniaDblClick(); }

// ---- Files and counters -------------------------------------------------------------------

void IgnoreListsControl::savePathList()
{
    // Rewrites the whole file from the current lines, including when the list is empty.
    writeLineList(m_services.filtersFolder() / kPathIgnoreListFile, toStdStrings(m_ui.ignoreTab.ListaIgnorowania->lines()));
}

void IgnoreListsControl::saveMaskList()
{
    writeLineList(m_services.filtersFolder() / kMaskIgnoreListFile, toStdStrings(m_ui.ignoreTab.ListBoxIgnorujTypy->lines()));
}

void IgnoreListsControl::setPathCounter()
{
    // The label shows the plain line count, with no prefix.
    m_ui.ignoreTab.Label_Ignorowan->setText(QString::number(m_ui.ignoreTab.ListaIgnorowania->count()));
}

void IgnoreListsControl::setMaskCounter()
{
    m_ui.ignoreTab.Label_IgnorowanTypy->setText(QString::number(m_ui.ignoreTab.ListBoxIgnorujTypy->count()));
}

// ---- Sorted mode --------------------------------------------------------------------------

// ---- Tab "Ignorowania" --------------------------------------------------------------------

void IgnoreListsControl::Button31Click()
{
    // Cleared first, so cancelling the file dialog leaves the field empty.
    m_ui.ignoreTab.Edit6->clear();
    if (const auto chosen = m_services.dialogs.openFile(m_ui.components.WczytajPlik))
        m_ui.ignoreTab.Edit6->setText(qs(*chosen));
}

void IgnoreListsControl::Button5Click()
{
    const QString path = m_ui.ignoreTab.Edit6->text();
    auto& dialogs = m_services.dialogs;
    // Three outcomes: no path, a path with no file behind it, or a file to add.
    if (path.isEmpty()) {
        show(dialogs, "Nie podano ścieżki do żadnego pliku !", "Brak ścieżki      ", MessageIcon::Error);
    } else if (!ignoredFileExists(pathOf(path))) {
        show(dialogs, "We wskazanej ścieżce nie istnieje taki plik !", "Błąd      ", MessageIcon::Error);
    } else {
        // A path the list already holds is not added again, but the counter is still refreshed.
        if (!ignoreListHolds(toStdStrings(m_ui.ignoreTab.ListaIgnorowania->lines()), toBytes(path), IgnoreEntry::Path))
            m_ui.ignoreTab.ListaIgnorowania->addLine(path);
        setPathCounter();
    }
    // Saved in every branch; after an error the unchanged list is simply written again.
    savePathList();
}

void IgnoreListsControl::Button16Click()
{
    const QString mask = m_ui.ignoreTab.Edit7->text();
    if (mask.isEmpty()) {
        show(m_services.dialogs, "Nie podano żadnego typu filtra !", "Błąd      ", MessageIcon::Warning);
    } else {
        addMask(mask);
    }
    saveMaskList();
}

void IgnoreListsControl::addMask(const QString& mask)
{
    // Masks are converted with toStdString, while paths use toBytes.
    if (!ignoreListHolds(toStdStrings(m_ui.ignoreTab.ListBoxIgnorujTypy->lines()), mask.toStdString(), IgnoreEntry::Mask))
        m_ui.ignoreTab.ListBoxIgnorujTypy->addLine(mask);
    setMaskCounter();
}

// ---- Popup menu of the path list ------------------------------------------------------------

void IgnoreListsControl::Usutenplikzdysku1Click()
{
    CheckListBox& list = *m_ui.ignoreTab.ListaIgnorowania;
    // Walking from the end keeps the rows still to visit in place when a later row is removed.
    for (int row = list.count() - 1; row >= 0; --row) {
        if (!list.isSelected(row)) continue;
        const auto path = pathOf(list.line(row));
        // A selected entry whose file is gone stays in the list; Usunieistnijcepliki1Click removes
        // those.
        if (!ignoredFileExists(path)) continue;
        // A file that will not go is not reported; the entry goes all the same. The entry itself
        // is removed (a link, never its target; never a folder), reached without following links.
        systemEntryRemover().remove(path.native());
        list.removeLine(row);
    }
    m_ui.left.resetAlert();
    // The counter and file are updated even when no line was selected.
    setPathCounter();
    savePathList();
}

void IgnoreListsControl::Usunieistnijcepliki1Click()
{
    CheckListBox& list = *m_ui.ignoreTab.ListaIgnorowania;
    if (list.count() == 0) {
        show(m_services.dialogs, "Nie ma żadnych ścieżek plików wymagających naprawienia !", "Błąd      ",
             MessageIcon::Warning);
        return;
    }
    m_ui.left.Label12->setText(QStringLiteral("Trwa naprawa wpisów..."));
    // Lets the status text appear before the loop, which may take a while on a long list.
    m_services.pump.processPending();
    std::size_t removed = 0;
    // For example, five entries with two files missing gives removed = 2, three lines left, and
    // the report shows both numbers.
    for (int row = list.count() - 1; row >= 0; --row) {
        if (ignoredFileExists(pathOf(list.line(row)))) continue;
        list.removeLine(row);
        ++removed;
    }
    setPathCounter();
    savePathList();
    m_ui.left.Label12->setText(QStringLiteral("Gotowe..."));
    m_services.dialogs.message(
        {repairReport(removed, std::size_t(list.count())), kApplicationTitle, MessageIcon::None, MessageButtons::Ok});
}

void IgnoreListsControl::Usuzlistyignorowania1Click()
{
    CheckListBox& list = *m_ui.ignoreTab.ListaIgnorowania;
    for (int row = list.count() - 1; row >= 0; --row) {
        // Walks from the end so removals do not shift the rows still to check.
        if (list.isSelected(row)) list.removeLine(row);
    }
    setPathCounter();
    savePathList();
}

void IgnoreListsControl::Posortujlist1Click()
{
    // Lines that arrive later (the scan's intake, the details dialog) go to their place too.
    m_ui.ignoreTab.ListaIgnorowania->setSorted(true);
    // The new order is written to the file right away.
    savePathList();
}

void IgnoreListsControl::askAndClear(CheckListBox* list, const char* question, const char* title)
{
    const auto answer = m_services.dialogs.message({question, title, MessageIcon::Question, MessageButtons::YesNo});
    // Any answer other than Yes keeps the list; the callers still refresh the counter and save.
    if (answer == MessageAnswer::Yes) list->clearLines();
}

void IgnoreListsControl::Czylist1Click()
{
    askAndClear(m_ui.ignoreTab.ListaIgnorowania, "Czy napewno chcesz usunąć całą listę ignorowanych plików ?",
                "Usuwanie listy ignorowań      ");
    setPathCounter();
    savePathList();
}

// ---- Popup menu of the mask list -------------------------------------------------------------

void IgnoreListsControl::Usufiltrzlisty1Click()
{
    CheckListBox& list = *m_ui.ignoreTab.ListBoxIgnorujTypy;
    // Only the current line goes, even when more are selected.
    if (const int row = list.currentRow(); row >= 0 && row < list.count()) list.removeLine(row);
    setMaskCounter();
    saveMaskList();
}

void IgnoreListsControl::Posortujlist2Click()
{
    m_ui.ignoreTab.ListBoxIgnorujTypy->setSorted(true);
    // Sorting rewrites the mask file in the new order.
    saveMaskList();
}

void IgnoreListsControl::Czylist2Click()
{
    askAndClear(m_ui.ignoreTab.ListBoxIgnorujTypy,
                "Czy napewno chcesz usunąć całą listę ignorowanych filtrów ?\nMożesz doprowadzić do destabilizacji "
                "systemu i aplikacji !",
                "Usuwanie listy filtrów      ");
    setMaskCounter();
    // Saved after the question whatever the answer, so declining rewrites the same lines.
    saveMaskList();
}

// ---- Found list and the compare step -----------------------------------------------------------

void IgnoreListsControl::Usuignorowane1Click()
{
    CheckListBox& found = *m_ui.scanTab.ListBox1;
    if (refuseEmptyFoundList(m_services.dialogs, found)) return;
    // Walked from the last entry, so the paths reach the ignore list in reverse order; no
    // duplicate test here: the compare step pairs each copy with one found line.
    for (int row = found.count() - 1; row >= 0; --row) {
        // Checked entries are moved here, not selected ones.
        if (found.isChecked(row)) m_ui.ignoreTab.ListaIgnorowania->addLine(found.line(row));
    }
    // One pass instead of one removal per line: the list may hold a whole home folder.
    found.removeCheckedLines();
    m_ui.counters.Label11->setText(QStringLiteral("Zostało: "));
    m_ui.counters.Label50.set(found.count());
    // Label12 tells the user that the move is done.
    m_ui.left.Label12->setText(QStringLiteral("Dodano plik(i) do listy ignorowań"));
    setPathCounter();
    savePathList();
}

void IgnoreListsControl::Button15Click()
{
    // The hidden copy fixes the texts that outcome.kept indexes into.
    m_ui.hidden.ListaPorownana = m_ui.scanTab.ListBox1->lines();
    const QStringList& copied = m_ui.hidden.ListaPorownana;
    const auto outcome =
        compareWithIgnoreList(toStdStrings(copied), toStdStrings(m_ui.ignoreTab.ListaIgnorowania->lines()));
    QStringList kept;
    kept.reserve(qsizetype(outcome.kept.size()));
    // For example, copied [a, b, c] with kept {0, 2} rebuilds the list as [a, c].
    for (const auto index : outcome.kept) kept.append(copied.at(qsizetype(index)));
    // Rebuilt from the kept texts: every entry comes back unchecked and unselected.
    m_ui.scanTab.ListBox1->setLines(kept);
    // Label48 shows how many found lines matched the ignore list.
    m_ui.counters.Label48.set(std::int64_t(outcome.ignored));
    // The copy is only needed during this call, so it is emptied once the list is rebuilt.
    m_ui.hidden.ListaPorownana.clear();
    m_ui.counters.Label50.set(kept.size());
}

} // namespace mtl::ui
