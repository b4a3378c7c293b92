/*
 * Runs the found list and the risk alert. A click reads the file's details and shows them in
 * Edit3, the details dialog when one is set, the alert pictures and labels, and the status bar.
 * applyBand turns a RiskBandLook into an optional sound, label colours and the one alert picture
 * to show. Both the main window and the dialog get the same picture. The menu commands select all
 * lines, check or uncheck the selected ones, drop checked lines, sort, or clear the list and its
 * counters. refuseEmptyFoundList is the shared guard used here and by the other result controls.
 */
#include "ui/results/foundlist.h"

#include "core/common/countertext.h"
#include "core/platform/dialogs.h"
#include "core/platform/eventpump.h"
#include "core/platform/sounds.h"
#include "ui/app/formstate.h"
#include "ui/app/regions/counters.h"
#include "ui/app/regions/hiddencontrols.h"
#include "ui/app/regions/leftcolumn.h"
#include "ui/app/regions/menus.h"
#include "ui/app/regions/scantab.h"
#include "ui/app/regions/settingstab.h"
#include "ui/app/regions/statusbar.h"
#include "ui/filters/form8.h"
#include "ui/platform/guardedconnect.h"
#include "ui/widgets/checklistbox.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QPushButton>

namespace mtl::ui {

namespace {

// Forces the alpha byte to opaque over a 24-bit colour. For example, 0x0000FF becomes 0xFF0000FF,
// fully opaque blue.
QColor colourOf(std::uint32_t rgb) { return QColor::fromRgb(QRgb(0xFF000000u | rgb)); }

} // namespace

FoundListControl::FoundListControl(const Services& services, Regions regions, QObject* parent)
    : QObject(parent), m_services(services), m_ui(regions)
{
    Dialogs& dialogs = m_services.dialogs;
    CheckListBox* list = m_ui.scanTab.ListBox1;
    connectGuarded(list, &CheckListBox::lineClicked, this, dialogs, [this] { ListBox1Click(); });
    connectGuarded(list, &QAbstractItemView::doubleClicked, this, dialogs, [this] { ListBox1DblClick(); });
    const std::pair<QAction*, void (FoundListControl::*)()> commands[] = {
        {m_ui.menus.Szczegyobiektu1, &FoundListControl::Szczegyobiektu1Click},
        {m_ui.menus.Zaznaczwszystko1, &FoundListControl::Zaznaczwszystko1Click},
        {m_ui.menus.ZaznaczIgnorujdlawszystkichplikw1, &FoundListControl::ZaznaczIgnorujdlawszystkichplikw1Click},
        {m_ui.menus.df1, &FoundListControl::df1Click},
        {m_ui.menus.ylkowyrzuzlistynieusuwaj1, &FoundListControl::ylkowyrzuzlistynieusuwaj1Click},
        {m_ui.menus.Sortujlist1, &FoundListControl::Sortujlist1Click},
        {m_ui.menus.Wyczylist1, &FoundListControl::Wyczylist1Click},
    };
    for (const auto& [action, handler] : commands)
        connectGuarded(action, &QAction::triggered, this, dialogs, handler);
}

// Displays only when details were read, so a missing file leaves every label as it was.
std::optional<FileDetails> FoundListControl::showDetails(const QString& path, AttributeSource source)
{
    std::optional<FileDetails> details = readFileDetails(toBytes(path), source);
    if (details) displayDetails(path, *details);
    return details;
}

void FoundListControl::displayDetails(const QString& path, const FileDetails& details)
{
    // The hidden Edit3 keeps the last path shown.
    m_ui.hidden.Edit3 = path;
    // Before setDetailsDialog, only the dialog's fields are skipped; the main window's alert and
    // status still update.
    if (TForm8* dialog = m_details) {
        dialog->Label9->setText(qs(details.name));
        dialog->Label10->setText(qs(details.type));
        dialog->Label11->setText(qs(details.size));
        dialog->Label12->setText(path);
        dialog->Label15->setText(qs(details.modified));
        dialog->Label16->setText(qs(details.attributes));
    }
    applyBand(lookOf(details.band));
    m_ui.status.StatusGotowe->setText(qs(statusLine(details)));
}

void FoundListControl::applyBand(const RiskBandLook& look)
{
    // The sound first: it plays while the rest is shown, and the program does not wait for it.
    if (look.sound && m_ui.settingsTab.CheckBoxDzwieki->isChecked())
        m_services.sounds.play((m_services.programFolder / "alert.wav").string());

    const QColor levelColour = colourOf(look.levelColour);
    TForm8* dialog = m_details;
    if (dialog) {
        dialog->Label13->setText(QString::fromUtf8(look.comment));
        // Only the largest band colours its comment; the others go back to the usual black, so
        // a blue comment never stays behind on a smaller file.
        setTextColor(dialog->Label13, look.commentColour ? colourOf(*look.commentColour) : QColor(Qt::black));
        dialog->Label14->setText(QString::fromUtf8(look.level));
        setTextColor(dialog->Label14, levelColour);
    }

    // Each picture label is visible only when look.picture equals its level, so at most one of the
    // three shows.
    const auto show = [&look](QLabel* low, QLabel* medium, QLabel* high) {
        low->setVisible(look.picture == AlertPicture::Low);
        medium->setVisible(look.picture == AlertPicture::Medium);
        high->setVisible(look.picture == AlertPicture::High);
    };
    show(m_ui.left.Alert_Niski, m_ui.left.Alert_Sredni, m_ui.left.Alert_Wysoki);
    // The same picture choice is applied to the dialog's own three labels.
    if (dialog) show(dialog->Alert_Niski, dialog->Alert_Sredni, dialog->Alert_Wysoki);

    m_ui.left.LabelAlerty->setText(QString::fromUtf8(look.indicator));
    setTextColor(m_ui.left.LabelAlerty, levelColour);
}

void FoundListControl::ListBox1Click()
{
    const CheckListBox* list = m_ui.scanTab.ListBox1;
    const int row = list->currentRow();
    // With no current row, an empty path goes to showDetails, which then decides whether anything
    // changes.
    const QString path = row >= 0 && row < list->count() ? list->line(row) : QString();
    showDetails(path, AttributeSource::FromFile);
}

void FoundListControl::openDetailsDialog(bool withStepping)
{
    TForm8* dialog = m_details;
    if (!dialog) return;
    // The position label and both stepping buttons follow the same flag.
    dialog->Label18->setVisible(withStepping);
    dialog->Button4->setEnabled(withStepping);
    dialog->Button5->setEnabled(withStepping);
    dialog->showModally();
}

void FoundListControl::ListBox1DblClick() { openDetailsDialog(true); }

// The menu entry behaves exactly like a double click.
void FoundListControl::Szczegyobiektu1Click() { ListBox1DblClick(); }

void FoundListControl::Zaznaczwszystko1Click()
{
    m_ui.left.Label12->setText(QStringLiteral("Zaznaczanie plików"));
    m_ui.scanTab.ListBox1->selectAll();
    // Lets pending events run so the selection is drawn before the alert is reset.
    m_services.pump.processPending();
    m_ui.left.resetAlert();
    m_ui.left.Label12->setText(QStringLiteral("Zaznaczono wszystkie pliki"));
}

bool refuseEmptyFoundList(Dialogs& dialogs, const CheckListBox& list)
{
    // A list with at least one line passes silently; only an empty one shows the error box.
    if (list.count() > 0) return false;
    dialogs.message({"Brak plików na liście !", "Błąd      ", MessageIcon::Error, MessageButtons::Ok});
    return true;
}

void FoundListControl::markSelected(bool checked)
{
    if (refuseEmptyFoundList(m_services.dialogs, *m_ui.scanTab.ListBox1)) return;
    CheckListBox* list = m_ui.scanTab.ListBox1;
    // Only selected rows change, and only their check state; rows that are not selected keep
    // theirs.
    for (int i = list->count() - 1; i >= 0; --i) {
        if (list->isSelected(i)) list->setChecked(i, checked);
    }
}

void FoundListControl::ZaznaczIgnorujdlawszystkichplikw1Click() { markSelected(true); }

void FoundListControl::df1Click() { markSelected(false); }

void FoundListControl::ylkowyrzuzlistynieusuwaj1Click()
{
    if (refuseEmptyFoundList(m_services.dialogs, *m_ui.scanTab.ListBox1)) return;
    // The list removes its checked lines in one pass; the files stay on disk.
    m_ui.scanTab.ListBox1->removeCheckedLines();
    m_ui.counters.Label11->setText(QStringLiteral("Zostało: "));
    // Label11 becomes the caption prefix and Label50 the number of lines left after removal.
    m_ui.counters.Label50.set(m_ui.scanTab.ListBox1->count());
    m_ui.left.Label12->setText(QStringLiteral("Wyrzucono pliki z listy"));
}

void FoundListControl::Sortujlist1Click()
{
    m_ui.scanTab.ListBox1->setSorted(true);
    // Resetting the alert drops any picture left from an earlier click.
    m_ui.left.resetAlert();
}

void FoundListControl::Wyczylist1Click()
{
    m_ui.scanTab.ListBox1->clearLines();
    // The hidden suspicious-files list is emptied together with the visible one.
    m_ui.hidden.ListBoxDodajPodejrzane.clear();
    m_ui.left.Label12->setText(QStringLiteral("Wyczyszczono listę"));
    m_ui.left.resetAlert();
    // Four counters go back to zero: Label48, Label50, Label53 and Label57.
    for (CounterLabel* counter : {&m_ui.counters.Label48, &m_ui.counters.Label50, &m_ui.counters.Label53}) counter->set(0);
    m_ui.counters.Label57.set(0);
}

} // namespace mtl::ui
