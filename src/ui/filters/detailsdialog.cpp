/*
 * Wires the file details dialog TForm8 to the main window. Its seven buttons, Timer4 and the mouse
 * events of three labels run through guards that report failures through the dialogs service. At
 * each showing, FormShow copies the name and extension the caller put into the dialog, looks them
 * up in filtr_descript.dat and fills the description, frequency bar and category picture. The
 * previous and next buttons move the focused row of the scan tab's found list, run the found
 * list's click reaction, close the dialog and start Timer4, whose timeout shows the dialog again
 * for the new row. The report label builds a text report about an unlisted type and opens it as a
 * mail address through the shell service.
 */
#include "ui/filters/detailsdialog.h"

#include "core/filters/typedetails.h"
#include "core/platform/dialogs.h"
#include "core/platform/eventpump.h"
#include "core/platform/profile.h"
#include "core/platform/shell.h"
#include "ui/app/regions/components.h"
#include "ui/app/regions/infotab.h"
#include "ui/app/regions/menus.h"
#include "ui/app/regions/pagecontrol.h"
#include "ui/app/regions/scantab.h"
#include "ui/filters/form8.h"
#include "ui/platform/errorreport.h"
#include "ui/platform/guardedconnect.h"
#include "ui/results/foundlist.h"
#include "ui/results/ignorelists.h"
#include "ui/widgets/checklistbox.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <chrono>
#include <thread>

namespace mtl::ui {

namespace {

// QString::toStdString gives UTF-8 bytes, the form the lookup and the report take.
std::string bytes(const QString& text) { return text.toStdString(); }

} // namespace

// The pause in LabelWyslijRaportClick goes through m_wait, which by default sleeps the calling
// thread.
DetailsDialogControl::DetailsDialogControl(const Services& services, TForm8& dialog, Regions regions, Peers peers,
                                           QObject* parent)
    : QObject(parent), m_services(services), m_dialog(&dialog), m_ui(regions), m_peers(peers),
      m_wait([](int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); })
{
    Dialogs& dialogs = m_services.dialogs;
    // Pairs each button with its handler, so every click is connected the same guarded way.
    const std::pair<QPushButton*, void (DetailsDialogControl::*)()> buttons[] = {
        {dialog.Button1, &DetailsDialogControl::Button1Click}, {dialog.Button2, &DetailsDialogControl::Button2Click},
        {dialog.Button3, &DetailsDialogControl::Button3Click}, {dialog.Button4, &DetailsDialogControl::Button4Click},
        {dialog.Button5, &DetailsDialogControl::Button5Click}, {dialog.Button6, &DetailsDialogControl::Button6Click},
        {dialog.Button7, &DetailsDialogControl::Button7Click},
    };
    for (const auto& [button, handler] : buttons) connectGuarded(button, &QPushButton::clicked, this, dialogs, handler);
    connectGuarded(m_ui.components.Timer4, &QTimer::timeout, this, dialogs, &DetailsDialogControl::Timer4Timer);
    // Mouse moves over Label12 and Label21 refresh their tooltips, and a button release on
    // LabelWyslijRaport acts as its click.
    for (QLabel* label : {dialog.Label12, dialog.Label21, dialog.LabelWyslijRaport}) label->installEventFilter(this);

    // A lookup that fails is reported; the dialog still shows what the caller filled in.
    dialog.onShow = [this] { runGuarded(m_services.dialogs, [this] { FormShow(); }); };
}

DetailsDialogControl::~DetailsDialogControl()
{
    // Clears the hook so that a later showing does not call a lambda holding this destroyed
    // object.
    if (m_dialog) m_dialog->onShow = nullptr;
}

bool DetailsDialogControl::eventFilter(QObject* watched, QEvent* event)
{
    // Only mouse events matter here. The labels also report as they are destroyed with the
    // dialog, when what the pointer holds is no longer a whole TForm8 and must not be used.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
    TForm8* dialog = m_dialog;
    if (!dialog) return false;
    if (type == QEvent::MouseMove) {
        if (watched == dialog->Label12) Label12MouseMove();
        if (watched == dialog->Label21) Label21MouseMove();
    } else if (watched == dialog->LabelWyslijRaport &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Returning true consumes the release, so the label does not handle it further.
        runGuarded(m_services.dialogs, [this] { LabelWyslijRaportClick(); });
        return true;
    }
    return false;
}

void DetailsDialogControl::FormShow()
{
    TForm8& dialog = *m_dialog;
    // The lookup below and Button7 read the copies in Nazwa and Rozszerzenie.
    dialog.Nazwa->setText(dialog.Label9->text());
    dialog.Rozszerzenie->setText(dialog.Label10->text());
    const CheckListBox& list = *m_ui.scanTab.ListBox1;
    // The row index is zero-based, so row 4 of 12 shows "Plik 5  /  12".
    dialog.Label18->setText(QStringLiteral("Plik %1  /  %2").arg(list.currentRow() + 1).arg(list.count()));

    // Read afresh at every showing; a file removed meanwhile reads as empty.
    const ProfileFile database = ProfileFile::load(m_services.filtersFolder() / "filtr_descript.dat");
    const TypeDescription found =
        lookUpTypeDescription(database, bytes(dialog.Nazwa->text()), bytes(dialog.Rozszerzenie->text()));
    dialog.Label17->setText(QString::fromStdString(found.description));
    dialog.Label21->setText(QString::fromStdString(found.signature));
    dialog.Label_Pos->setText(QString::fromStdString(found.frequency));
    dialog.Label_Typ->setText(QString::fromStdString(found.category));
    // The unknown-type alert and the report link appear only for a type missing from the database.
    dialog.Alert_Nieznany->setVisible(found.unlisted);
    dialog.LabelWyslijRaport->setVisible(found.unlisted);

    // When the frequency text gives no value, the bar keeps the value it had.
    if (const std::optional<int> value = frequencyBarValue(bytes(dialog.Label_Pos->text())))
        dialog.Spotykalnosc->setValue(*value);

    if (const std::optional<int> code = categoryPictureCode(bytes(dialog.Label_Typ->text()))) {
        const auto pictures = dialog.categoryPictures();
        // Code 1 shows the first picture and hides the rest, code 3 the third. With no code, the
        // pictures keep their visibility.
        for (int i = 0; i < int(pictures.size()); ++i) pictures[std::size_t(i)]->setVisible(i + 1 == *code);
    }
}

// Reopening is left to Timer4 because this runs inside the dialog's own showing. The timeout
// arrives through the event loop after this handler has returned, and the new showing runs
// FormShow for the new row.
void DetailsDialogControl::reopenLater()
{
    m_ui.components.Timer4->start();
    m_dialog->closeDialog();
}

void DetailsDialogControl::Timer4Timer()
{
    // Stopped first, so one start gives exactly one reopening.
    m_ui.components.Timer4->stop();
    if (m_dialog) m_dialog->showModally();
}

void DetailsDialogControl::Button1Click() { m_dialog->closeDialog(); }

void DetailsDialogControl::Button2Click()
{
    m_ui.menus.Iddolokalizacjipliku1->trigger();
    m_dialog->closeDialog();
}

void DetailsDialogControl::Button3Click()
{
    m_ui.pages.PageControl1->setCurrentWidget(m_ui.pages.TabSheet4);
    m_dialog->closeDialog();
}

void DetailsDialogControl::Button4Click()
{
    CheckListBox& list = *m_ui.scanTab.ListBox1;
    const int row = list.currentRow();
    // At the first row there is nothing before it, so the button is disabled instead.
    if (row <= 0) {
        m_dialog->Button4->setEnabled(false);
        return;
    }
    // The focused line moves; the selection stays as the user made it.
    list.setCurrentRow(row - 1, QItemSelectionModel::NoUpdate);
    // Runs the found list's click reaction for the new row, as a click on it would.
    m_peers.foundList.ListBox1Click();
    reopenLater();
}

void DetailsDialogControl::Button5Click()
{
    CheckListBox& list = *m_ui.scanTab.ListBox1;
    const int row = list.currentRow() + 1;
    // At the last row the row stays, but the list reaction and the reopening still happen.
    if (row < list.count()) list.setCurrentRow(row, QItemSelectionModel::NoUpdate);
    m_peers.foundList.ListBox1Click();
    // Enabled again after a move forward. If the row is still 0, Button4's next click disables it
    // once more.
    m_dialog->Button4->setEnabled(true);
    reopenLater();
}

void DetailsDialogControl::Button6Click()
{
    m_ui.menus.Uruchomplik1->trigger();
    m_dialog->closeDialog();
}

void DetailsDialogControl::Button7Click()
{
    const QString mask = m_dialog->Nazwa->text();
    // An empty name and "-" both mean that no type was given.
    if (mask.isEmpty() || mask == QStringLiteral("-")) {
        m_services.dialogs.message({"Nie podano żadnego typu filtra !", kApplicationTitle});
    } else {
        m_peers.ignoreLists.addMask(mask);
    }
    // Written in every case, so the file always holds what the list shows.
    m_peers.ignoreLists.saveMaskList();
}

void DetailsDialogControl::LabelWyslijRaportClick()
{
    TForm8& dialog = *m_dialog;
    dialog.LabelWyslijRaport->setText(QStringLiteral("Czekaj... trwa przygotowanie raportu"));
    dialog.MemoRaport->clear();
    // Lets the waiting text be drawn before the report is built.
    m_services.pump.processPending();

    UnlistedFileReport report;
    report.name = bytes(dialog.Label9->text());
    report.size = bytes(dialog.Label11->text());
    report.path = bytes(dialog.Label12->text());
    report.signature = bytes(dialog.Label21->text());
    report.databaseVersion = bytes(m_ui.infoTab.Sygnatura_WersjaMODE->text());
    report.databaseDate = bytes(m_ui.infoTab.Sygnatura_Data->text());
    // Each line of the found list goes into the report.
    for (const QString& line : m_ui.scanTab.ListBox1->lines()) report.foundList.push_back(bytes(line));
    const std::string body = unlistedFileReportBody(report);
    // The report stays readable in the hidden memo; the address is made from the body itself,
    // since a text field may change line breaks.
    dialog.MemoRaport->setPlainText(QString::fromStdString(body));
    m_services.pump.processPending();

    // Whether a mail program started is not examined: the user sees the link's text either way.
    m_services.shell.open(mailtoUri(kReportAddress, kReportSubject, body));
    // Pauses 200 ms between starting the mail program and showing the final text.
    m_wait(200);
    dialog.LabelWyslijRaport->setText(QStringLiteral("Gotowe... wyślij klientem poczty ten raport."));
}

// The tooltip repeats the label's whole text, so a long path can still be read in full.
void DetailsDialogControl::Label12MouseMove() { m_dialog->Label12->setToolTip(m_dialog->Label12->text()); }

void DetailsDialogControl::Label21MouseMove() { m_dialog->Label21->setToolTip(m_dialog->Label21->text()); }

} // namespace mtl::ui
