// Start-up and shut-down of the main window: creation (the data folder check, stored
// settings and statistics, lists and signature, or the database failure state), the first
// show, the close button and destruction with the statistics writes.
#include "ui/app/searchform.h"

#include "core/app/requiredfiles.h"
#include "core/app/settingslayout.h"
#include "core/common/countertext.h"
#include "core/common/errors.h"
#include "core/common/linelist.h"
#include "core/common/timestamp.h"
#include "core/filters/objectstream.h"
#include "core/filters/scanmodes.h"
#include "core/filters/signature.h"
#include "core/integration/shellintegration.h"
#include "core/platform/clock.h"
#include "core/platform/dialogs.h"
#include "core/platform/programfolder.h"
#include "core/platform/registry.h"
#include "core/results/deletionlog.h"
#include "core/results/ignorelist.h"
#include "ui/app/formstate.h"
#include "ui/filters/descriptionslist.h"
#include "ui/filters/updatecontrol.h"
#include "ui/platform/errorreport.h"
#include "ui/app/settingsstore.h"
#include "ui/app/skins.h"
#include "ui/scan/scancontrol.h"
#include "ui/widgets/animation.h"
#include "ui/widgets/checklistbox.h"
#include "ui/widgets/filelistbox.h"
#include "ui/widgets/radiogroup.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <system_error>

using namespace mtl;
using namespace mtl::ui;

namespace {

// The file name the animation is written to in the program folder.
constexpr const char* kAnimationFile = "monitor.avi";
// The Qt resource path the animation is copied from, or played from when the copy fails.
constexpr const char* kAnimationResource = ":/MONITOR";

// The statistics key is read without checking whether it opened. The deleted-files, monitor and
// settings keys are each read only when they exist. The four counters get their texts before
// setDerivedFields reads Label20.
void loadStatisticsAndSettings(TSearchForm& form, Registry& registry)
{
    {
        const auto stats = RegistryKey::open(registry, Hive::CurrentUser, programKey(kKeySkanowan), false);
        form.counters.Label16.setText(qs(stats.readString("Liczba")));
        form.counters.Label20.setText(qs(stats.readString("Skasowano")));
        form.counters.Label22.setText(qs(stats.readString("Data")));
        form.counters.Label26.setText(qs(stats.readString("SkasowanoMB")));
        form.hidden.LabelLOG_Katalog = qs(stats.readString("LOGKatalog"));
        form.hidden.LabelBAK_Katalog = qs(stats.readString("BAKKatalog"));
        form.settingsTab.EditRozmiarIgnorowania->setText(qs(stats.readString("RozmiarIgnoral")));
    }
    if (const auto deleted = RegistryKey::open(registry, Hive::CurrentUser, programKey(kKeyUsunieto), false);
        deleted.isOpen()) {
        form.counters.Label15.setText(qs(deleted.readString("Listbox")));
    }
    if (const auto monitor = RegistryKey::open(registry, Hive::CurrentUser, programKey(kKeyMonitor), false);
        monitor.isOpen()) {
        form.settingsTab.EditDysk->setText(qs(monitor.readString("Dysk")));
        form.settingsTab.EditTemporary->setText(qs(monitor.readString("Temporary")));
    }
    if (auto settings = RegistryKey::open(registry, Hive::CurrentUser, programKey(kKeyUstawienia), false);
        settings.isOpen()) {
        // Applying the settings runs the option reactions wired to toggled, and each mode saved as
        // "1" loads its list through loadModeList.
        form.settings->table().apply([&settings](std::string_view name) { return settings.readString(name); },
                                     [&form](const ScanMode& mode) { form.loadModeList(mode); });
        // The autostart box is set from the machine-wide run key, and only when the settings key
        // exists.
        const auto run = RegistryKey::open(registry, Hive::LocalMachine, std::string(kRunKey), false);
        form.settingsTab.CheckBox2->setChecked(run.valueExists(kMonitorRunValue));
    }
}

// This must run after loadStatisticsAndSettings, because it copies the hidden folder labels and
// Label20 loaded there. For example, a stored total of "1234" gives a byte total of 1234 and puts
// "1234" in Edit1.
void setDerivedFields(TSearchForm& form)
{
    form.settingsTab.Edit4->setText(form.hidden.LabelBAK_Katalog);
    form.settingsTab.Edit5->setText(form.hidden.LabelLOG_Katalog);
    // The lifetime byte total goes on from the stored one; a stored text that is no number
    // counts as 0.
    form.hidden.deletions.setStoredBytes(form.counters.Label20.valueOrZero());
    form.hidden.Edit1 = form.counters.Label20.text();
    // The restore tab's two file lists show the stored backup and log folders.
    form.restoreTab.FileListBox1->setDirectory(form.hidden.LabelBAK_Katalog);
    form.restoreTab.FileListBox2->setDirectory(form.hidden.LabelLOG_Katalog);
}

// Runs after setDerivedFields, so it tests the log folder just loaded.
void checkLogFolder(TSearchForm& form, Dialogs& dialogs)
{
    // The Windows program's "C:\" and "C:\\" are "/" and "//" here: no folder chosen.
    const QString folder = form.settingsTab.Edit5->text();
    if (folder.isEmpty() || folder == u"/" || folder == u"//") {
        // The home folder put into Edit5 is what the next settings save stores as the log folder.
        form.settingsTab.Edit5->setText(QString::fromStdString(homeFolder().string()));
        dialogs.message({"Katalog na pliki kopii zapasowej lub raportów nie istnieje !\nProszę go ustawić w programie.",
                         "Błąd      ", MessageIcon::Error, MessageButtons::Ok});
    }
}

void setSignatureLabels(TSearchForm& form, const Signature& signature)
{
    // The code label shows the code followed by a "-".
    form.infoTab.Sygnatura_WersjaCODE->setText(qs(signature.code + "-"));
    form.infoTab.Sygnatura_WersjaMODE->setText(qs(signature.mode));
    form.infoTab.Sygnatura_Data->setText(qs(signature.date));
    form.hidden.KeyID = qs(signature.key);
    form.infoTab.Sygnatura_Uzywane->setText(qs(signature.used));
    form.infoTab.Sygnatura_Wszystkie->setText(qs(signature.all));
    form.infoTab.Sygnatura_Spyware->setText(qs(signature.spyware));
    form.infoTab.Sygnatura_Pornware->setText(qs(signature.pornware));
}

// Lists and signature. Returns false when the databases cannot be used.
bool loadDatabases(TSearchForm& form, const Services& services)
{
    // The descriptions, the path ignore list and the mask ignore list are read in this order. A
    // failure part-way leaves the lists read before it filled.
    const auto filters = services.filtersFolder();
    try {
        ui::fillDescriptionsList(*form.descriptionsTab.ListView, readDescriptionsFile(filters / "filtr_opisy.dat"));
        form.ignoreTab.ListaIgnorowania->setLines(ui::toQStringList(readLineList(filters / kPathIgnoreListFile, LineText::Bytes)));
        form.ignoreTab.ListBoxIgnorujTypy->setLines(ui::toQStringList(readLineList(filters / kMaskIgnoreListFile)));
    } catch (const Error& error) {
        // A required file that exists but cannot be read or is damaged leaves the data set as
        // unusable as a missing one: say what failed, then refuse to scan.
        ui::showGeneralError(services.dialogs, error);
        return false;
    }
    ui::setTextColor(form.infoTab.Sygnatura_Status, QColor(0, 128, 0));
    form.infoTab.Sygnatura_Status->setText(QStringLiteral("Bazy załadowane - OK"));
    // The signature is read after the lists. The OK status set just above stays only if the key
    // check also passes.
    const Signature signature = readSignature(filters / "sygn.dll");
    setSignatureLabels(form, signature);
    // When the signature's key does not match, this returns false, and enterDatabaseFailure
    // overwrites the status and the signature labels.
    return signatureKeyMatches(form.hidden.KeyID.toStdString());
}

// Hiding the start button also tells FormDestroy not to write the statistics.
void enterDatabaseFailure(TSearchForm& form, Dialogs& dialogs)
{
    for (QLabel* label : {form.infoTab.Sygnatura_Data, form.infoTab.Sygnatura_WersjaCODE, form.infoTab.Sygnatura_Uzywane,
                          form.infoTab.Sygnatura_Wszystkie, form.infoTab.Sygnatura_Spyware, form.infoTab.Sygnatura_Pornware}) {
        label->setText(QStringLiteral("( ! )"));
    }
    form.infoTab.Sygnatura_WersjaMODE->setText(QStringLiteral("0"));
    ui::setTextColor(form.infoTab.Sygnatura_Status, QColor(255, 0, 0));
    form.infoTab.Sygnatura_Status->setText(QStringLiteral("Bazy są uszkodzone !"));
    form.left.RozpocznijSkanowanie->hide();
    form.left.Label12->setText(QStringLiteral("Nie można skanować !"));
    dialogs.message({"Sygnatury są uszkodzone lub brakujące !\nSkanowanie nie może być kontynuowane.\nProszę "
                     "zainstalować ponownie program lub pobrać nowe bazy.",
                     "Uszkodzone sygnatury !      ", MessageIcon::Error, MessageButtons::Ok});
}

// The animation is part of the program; it is written out so that the control plays a file,
// and played straight from the program when its folder cannot be written.
void prepareAnimation(TSearchForm& form, const Services& services)
{
    const QString target = QString::fromStdString((services.programFolder / kAnimationFile).string());
    QFile::remove(target);
    // The remove comes first because QFile::copy does not overwrite an existing file.
    const bool written = QFile::copy(QString::fromLatin1(kAnimationResource), target);
    // A file copied out of the Qt resource system is read-only, so the owner is given write
    // permission on the copy.
    if (written) QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    form.left.Animacja->open(written ? target : QString::fromLatin1(kAnimationResource));
}

} // namespace

void TSearchForm::FormCreate()
{
    // When any required data file is missing, no statistics, settings or skin are loaded, and the
    // window goes straight to the failure state.
    const bool complete = !firstMissingDataFile(m_services.filtersFolder()).has_value();
    bool usable = false;
    if (complete) {
        loadStatisticsAndSettings(*this, m_services.registry);
        // The stored skin, or the default look when none is chosen.
        skins->applyChosen();
        setDerivedFields(*this);
        checkLogFolder(*this, m_services.dialogs);
        usable = loadDatabases(*this, m_services);
    }
    if (!usable) enterDatabaseFailure(*this, m_services.dialogs);

    // The counts are shown in either state; lists that were never filled count 0.
    ignoreTab.Label_Ignorowan->setText(QString::number(ignoreTab.ListaIgnorowania->count()));
    ignoreTab.Label_IgnorowanTypy->setText(QString::number(ignoreTab.ListBoxIgnorujTypy->count()));
    modeTab.Label_LiczbaFiltrow->setText(QString::number(modeTab.ListBoxFiltry->count()));
    prepareAnimation(*this, m_services);
}

void TSearchForm::FormShow()
{
    const auto autosave = m_services.programFolder / kAutosaveFile;
    std::error_code ec;
    // An error while checking counts as no autosave file.
    if (std::filesystem::exists(autosave, ec)) {
        m_services.dialogs.message({"Podczas ostatniego skanowania wystąpił błąd !\nLista znalezionych plików została "
                                    "zapisana.\nZostanie ona teraz wczytana ponownie...",
                                    "Przywracanie listy wyników      ", MessageIcon::Information, MessageButtons::Ok});
        // The list is restored from the autosave file. The return then skips the animation, the
        // hint duration, the database age check and any command-line scan. The file itself is
        // removed in FormDestroy.
        scanTab.ListBox1->setLines(ui::toQStringList(readLineList(autosave, LineText::Bytes)));
        counters.Label11->setText(QStringLiteral("Wczytanych: "));
        counters.Label50.set(scanTab.ListBox1->count());
        return;
    }
    // Opens again the file that prepareAnimation chose at creation.
    left.Animacja->open(left.Animacja->fileName());
    ui::setHintDuration(*this, 6000);
    // A threshold that is no number ends the first show here, before any command-line scan.
    updates->checkDatabaseAge();
    scan->commandLineScan();
}

void TSearchForm::Button1Click()
{
    // While a scan runs, the close is handled by the scan and nothing below happens.
    if (scan->closeWhileScanning()) return;
    hidden.DataSystemowa = qs(timeStamp(m_services.clock.now()));
    // The last entry of the found-count list, or "0" when that list is empty.
    hidden.LabelIloscZnalez = hidden.ListBoxLiczbaZnalez.isEmpty() ? QStringLiteral("0") : hidden.ListBoxLiczbaZnalez.last();
    // With the log option on, a log that cannot be written leaves the program open, because
    // endRequested is not emitted.
    if (settingsTab.CheckBox100->isChecked() && !writeDeletionLogOfRun()) return;
    emit endRequested();
}

bool TSearchForm::writeDeletionLogOfRun()
{
    const auto text = [](const CounterLabel& counter) { return toBytes(counter.text()); };
    // The values are passed in the order DeletionLogCounters declares: the found count first, then
    // eleven counter texts, then Label27.
    const DeletionLogCounters values{toBytes(hidden.LabelIloscZnalez), text(counters.Label57), text(counters.Label48),
                                     text(counters.Label53), text(counters.Label24), text(counters.Label18),
                                     text(counters.Label15), text(counters.Label16), text(counters.Label20),
                                     text(counters.Label26), text(counters.Label22), toBytes(left.Label27->text())};
    // One time stamp serves both the log's file name and its contents.
    const std::string stamp = toBytes(hidden.DataSystemowa);
    try {
        writeDeletionLog(deletionLogPath(toBytes(settingsTab.Edit5->text()), stamp), kApplicationTitle, stamp, values,
                         hidden.deletions);
    } catch (const Error& error) {
        // Neither log could be written: the user is told and the program stays open.
        ui::showGeneralError(m_services.dialogs, error);
        return false;
    }
    return true;
}

void TSearchForm::FormDestroy()
{
    // The button is hidden in the database failure state, where the counters may never have been
    // loaded, so writing them could replace the stored statistics.
    if (!left.RozpocznijSkanowanie->isHidden()) {
        auto stats = RegistryKey::open(m_services.registry, Hive::CurrentUser, programKey(kKeySkanowan), false);
        // Only the settings save creates this key; without it there is nowhere to write to.
        if (stats.isOpen()) {
            stats.writeString("Liczba", toBytes(counters.Label16.text()));
            stats.writeString("Skasowano", toBytes(counters.Label20.text()));
            stats.writeString("Data", toBytes(counters.Label22.text()));
            stats.writeString("SkasowanoMB", toBytes(counters.Label26.text()));
            stats.writeString("email", "pomoc@kestrava.pl");
            stats.writeString("www", "http://www.kestrava.pl");
            stats.writeString("producent", "Kestrava");
        }
        // Unlike the statistics key, this key is created when missing.
        auto deleted = RegistryKey::open(m_services.registry, Hive::CurrentUser, programKey(kKeyUsunieto), true);
        deleted.writeString("ListBox", toBytes(counters.Label15.text()));
    }
    std::error_code ec;
    // The error_code overload keeps a missing file from throwing. Removing the file here keeps the
    // next start from restoring the list again.
    std::filesystem::remove(m_services.programFolder / kAutosaveFile, ec);
    clearWorkingLists();
}

void TSearchForm::clearWorkingLists()
{
    for (CheckListBox* list : {scanTab.ListBox1, modeTab.ListBoxFiltry, ignoreTab.ListaIgnorowania, ignoreTab.ListBoxIgnorujTypy})
        list->clearLines();
    descriptionsTab.ListView->clear();
    hidden.clearLists();
}

TSearchForm::~TSearchForm()
{
    // FormDestroy runs through runGuarded, so a failure becomes the general error report instead
    // of an exception leaving the destructor.
    ui::runGuarded(m_services.dialogs, [this] { FormDestroy(); });
}
