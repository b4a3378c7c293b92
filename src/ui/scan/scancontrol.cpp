#include "ui/scan/scancontrol.h"

#include "core/common/countertext.h"
#include "core/common/timestamp.h"
#include "core/platform/registry.h"
#include "core/platform/shell.h"
#include "core/platform/sounds.h"
#include "ui/app/formstate.h"
#include "ui/app/regions/components.h"
#include "ui/app/regions/counters.h"
#include "ui/app/regions/floatingpanels.h"
#include "ui/app/regions/hiddencontrols.h"
#include "ui/app/regions/ignoretab.h"
#include "ui/app/regions/leftcolumn.h"
#include "ui/app/regions/menus.h"
#include "ui/app/regions/modetab.h"
#include "ui/app/regions/scantab.h"
#include "ui/app/regions/settingstab.h"
#include "ui/app/regions/statusbar.h"
#include "ui/filters/form8.h"
#include "ui/platform/errorreport.h"
#include "ui/platform/guardedconnect.h"
#include "ui/results/form1.h"
#include "ui/results/ignorelists.h"
#include "ui/widgets/animation.h"
#include "ui/widgets/checklistbox.h"
#include "ui/widgets/foldertree.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>

#include <optional>

namespace mtl::ui {

namespace {

const QString& scanningText()
{
    static const QString text = QStringLiteral("Skanuję. Proszę zaczekaj...");
    return text;
}

// The registry's scan count, read strictly; a count that is absent or not a number starts
// again from nothing rather than keeping the scan from running.
std::int64_t storedScanCount(const std::string& text)
{
    try {
        return parseInteger(text);
    } catch (const ConversionError&) {
        return 0;
    }
}

} // namespace

ScanControl::ScanControl(const Services& services, const std::vector<std::string>& arguments, Regions regions,
                         PathListFile& pathList, QObject* parent)
    : QObject(parent), Skaner(services.pump), m_services(services), m_arguments(arguments), m_ui(regions),
      m_pathList(pathList)
{
    Dialogs& dialogs = m_services.dialogs;
    connectGuarded(m_ui.left.RozpocznijSkanowanie, &QPushButton::clicked, this, dialogs,
                   [this] { RozpocznijSkanowanieClick(); });
    connectGuarded(m_ui.left.btnStop, &QPushButton::clicked, this, dialogs, [this] { btnStopClick(); });
    connectGuarded(m_ui.components.Timer1, &QTimer::timeout, this, dialogs, [this] { Timer1Timer(); });
    connectGuarded(m_ui.components.Timer2, &QTimer::timeout, this, dialogs, [this] { Timer2Timer(); });
    connectGuarded(m_ui.panels.ButtonError, &QPushButton::clicked, this, dialogs, [this] { ButtonErrorClick(); });
    connectGuarded(m_ui.panels.Label93, &QLabel::linkActivated, this, dialogs, [this] { Label93Click(); });
    connectGuarded(m_ui.left.DhCheckFolder1, &FolderTree::folderChanged, this, dialogs,
                   [this](const QString& path) { DhCheckFolder1ChangeFolder(path); });

    // The engine's events run inside the scan handler, whose guard reports what they throw;
    // a failure in one of them ends the walk rather than showing a message per entry.
    Skaner.OnChangeFolder = [this](const std::string& folder) { SkanerChangeFolder(folder); };
    Skaner.OnFileFound = [this](const TFileInformations& file) { SkanerFileFound(file); };
    Skaner.OnStatistics = [this](const TStatistics& statistics) { SkanerStatistics(statistics); };

    watchList(m_ui.scanTab.ListBox1, m_listedStale);
    watchList(m_ui.scanTab.ListBox1, m_mirrorStale);
    watchList(m_ui.ignoreTab.ListaIgnorowania, m_ignoredStale);
}

void ScanControl::setDialogs(TForm8* details, TForm1* fullList)
{
    m_details = details;
    m_fullList = fullList;
}

void ScanControl::watchList(CheckListBox* list, bool& stale)
{
    QAbstractItemModel* model = list->model();
    // Lines the intake added with addLineSoon are in the index and the copy already when the
    // view gets them.
    auto markStale = [this, list, &stale] {
        if (!m_ownChange && !list->isHandingOver()) stale = true;
    };
    connect(model, &QAbstractItemModel::rowsInserted, this, markStale);
    connect(model, &QAbstractItemModel::rowsRemoved, this, markStale);
    connect(model, &QAbstractItemModel::rowsMoved, this, markStale);
    connect(model, &QAbstractItemModel::modelReset, this, markStale);
    connect(model, &QAbstractItemModel::layoutChanged, this, markStale);
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this, &stale](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                // Checking or selecting a line leaves its text as it was.
                if (m_ownChange) return;
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole)) stale = true;
            });
}

void ScanControl::playSound(const char* file)
{
    m_services.sounds.play((m_services.programFolder / file).string());
}

void ScanControl::mirrorFoundList(const std::optional<NewLine>& added)
{
    TForm1* window = m_fullList;
    if (!window) return;
    if (window != m_mirrored) {
        m_mirrored = window;
        m_mirrorStale = true;
    }
    CheckListBox* copy = window->ListBox2;
    if (m_mirrorStale) {
        copy->setLines(m_ui.scanTab.ListBox1->lines());
        m_mirrorStale = false;
    } else if (added) {
        // The copy held the found list's lines before this one, so the line goes to the same
        // row; a sorted copy puts it at its own sorted place, as a whole copy would. A line at
        // the end reaches the copy's view with the others of this pass.
        if (added->row == copy->count())
            copy->addLineSoon(added->text);
        else
            copy->insertLine(added->row, added->text);
    }
}

void ScanControl::startGaugeTimer()
{
    // A step of 0 (no mode reaction has run yet) means the gauge does not move during a walk;
    // a zero-interval timer would instead fire at every pass of the event loop.
    const std::int64_t step = parseInteger(m_ui.hidden.LabelProgres.toStdString());
    if (step <= 0) return;
    m_ui.components.Timer1->setInterval(int(step));
    m_ui.components.Timer1->start();
}

void ScanControl::RozpocznijSkanowanieClick()
{
    const Services& services = m_services;
    const DateTime now = services.clock.now();

    if (m_ui.settingsTab.CheckBoxDzwieki->isChecked()) playSound("start.wav");
    m_ui.status.EncartaGauge->setValue(0);
    m_ui.counters.Label48.set(0);
    m_ui.counters.Label53.set(0);
    m_ui.counters.Label57.set(0);
    if (m_stopInfo) m_stopInfo();
    m_ui.left.Animacja->setActive(true);
    m_ui.hidden.ListBoxRozmiar.clear();
    m_ui.hidden.ListBoxDodajPodejrzane.clear();
    m_ui.hidden.ListBoxLiczbaZnalez.clear();
    m_sizes.clear();
    m_ui.counters.Label11->setText(QStringLiteral("Znalazłem:"));
    m_ui.left.Label12->setText(scanningText());
    m_ui.counters.Label22.setText(qs(shortDate(now) + ", " + longTime(now)));
    startGaugeTimer();
    m_ui.components.Timer2->start();
    m_ui.left.Label27->show();
    m_ui.left.RozpocznijSkanowanie->setEnabled(false);
    m_ui.hidden.UsunNormalnie->setEnabled(false);
    m_ui.left.btnStop->setEnabled(true);
    m_scanning = true;
    m_ui.left.resetAlert();
    m_ui.status.showScanning();

    Skaner.RootPath = toBytes(m_ui.settingsTab.SkanujDysk->text());
    {
        std::vector<std::string>& names = Skaner.FileNames();
        names = toStdStrings(m_ui.modeTab.ListBoxFiltry->lines());
    }

    {
        auto stats = RegistryKey::open(services.registry, Hive::CurrentUser, programKey("Skanowan"), false);
        m_ui.counters.Label16.set(storedScanCount(stats.readString("Liczba")) + 1);
        // The key is made by the settings save; without it the date has nowhere to go.
        if (stats.isOpen()) stats.writeString("Data", shortDate(now) + " " + longTime(now));
    }

    const std::pair<QCheckBox*, TOptionsKind> options[] = {
        {m_ui.settingsTab.cbRecursive, okIncludeSubfolder},   {m_ui.settingsTab.CheckBox144, okLookForReadOnlyFile},
        {m_ui.settingsTab.CheckBox145, okLookForHiddenFile},  {m_ui.settingsTab.CheckBox146, okLookForSystemFile},
        {m_ui.settingsTab.CheckBox147, okLookForDirectory},   {m_ui.settingsTab.CheckBox148, okLookForArchiveFile},
        {m_ui.settingsTab.CheckBox149, okLookForAnyFile},
    };
    TOptions searchOptions;
    for (const auto& [box, kind] : options) {
        if (box->isChecked()) searchOptions.include(kind);
    }
    Skaner.SearchOptions = searchOptions;
    Skaner.FilterKind = TFilter{};
    Skaner.setExcludedFiles(toStdStrings(m_ui.ignoreTab.ListBoxIgnorujTypy->lines()));

    services.pump.processPending();

    bool complete = false;
    try {
        complete = Skaner.Execute();
    } catch (const Cancelled&) {
        // The program is ending (the close button's question was answered Yes, or the window
        // was closed).
        m_cancelRequested = false;
        m_ui.components.Timer1->stop();
        m_ui.components.Timer2->stop();
        m_ui.left.Animacja->setActive(false);
        m_ui.left.btnStop->setEnabled(false);
        m_scanning = false;
        m_ui.left.RozpocznijSkanowanie->setEnabled(true);
        return;
    } catch (...) {
        // An engine failure such as a malformed mask: the window goes back to idle before
        // the failure is reported.
        m_cancelRequested = false;
        runGuarded(services.dialogs, [this] { endSteps(false); });
        throw;
    }
    if (!complete) failureStep();
    endSteps(!complete);
}

void ScanControl::SkanerChangeFolder(const std::string& folder)
{
    if (m_cancelRequested) throw Cancelled{};
    // A walk enters thousands of folders between two passes of the event loop; the label
    // shows the one it is in at each pass (and the failure step the last one entered).
    m_folder = folder;
    m_folderShown = false;
    refreshSoon();
}

void ScanControl::showFolder()
{
    if (m_folderShown) return;
    m_folderShown = true;
    m_ui.status.StatusSkanowania->setText(QStringLiteral("Szukam w:  ") + qs(m_folder));
}

void ScanControl::SkanerStatistics(const TStatistics& statistics)
{
    m_ui.counters.Label50.set(statistics.FilesFound);
}

void ScanControl::Timer1Timer()
{
    QProgressBar* gauge = m_ui.status.EncartaGauge;
    if (gauge->value() < 100) gauge->setValue(gauge->value() + 1);
}

void ScanControl::Timer2Timer()
{
    m_clock.tick();
    m_ui.left.Label27->setText(qs(m_clock.text()));
    m_services.pump.processPending();
    m_ui.components.TrayIcon->setToolTip(
        qs(scanTrayHint(m_ui.status.EncartaGauge->value(), m_ui.counters.Label50.text().toStdString())));
}

void ScanControl::btnStopClick()
{
    m_ui.left.Label12->setText(QStringLiteral("Pauza skanowania"));
    m_ui.components.Timer1->stop();
    m_ui.left.Animacja->setActive(false);
    // Shown from inside one of the walk's yields, so the walk waits until it is closed.
    m_services.dialogs.message({"Naciśnij \"OK\", aby kontynuować skanowanie.", "Pauza skanowania      ",
                                  MessageIcon::Information, MessageButtons::Ok});
    startGaugeTimer();
    m_ui.left.Animacja->setActive(true);
    m_ui.left.Label12->setText(scanningText());
}

void ScanControl::failureStep()
{
    showFolder();
    m_ui.panels.LabelErrorPath->setText(m_ui.status.StatusSkanowania->text());
    m_ui.left.Label12->setText(QStringLiteral("Wystąpiły błędy !"));
    m_ui.panels.PanelError->show();
    m_ui.panels.PanelError->raise();
}

const RunningTotal& ScanControl::sizeTotal()
{
    // The size list changes only here and at scan start; should anything else have touched
    // it, the total is counted again from its lines.
    if (m_sizes.count() != std::size_t(m_ui.hidden.ListBoxRozmiar.size()))
        m_sizes.reset(toStdStrings(m_ui.hidden.ListBoxRozmiar));
    return m_sizes;
}

void ScanControl::endSteps(bool failed)
{
    if (m_stopInfo) m_stopInfo();
    // The status line is cleared below; a folder not shown yet no longer matters.
    m_folderShown = true;
    m_sizeFieldStale = false;
    m_ui.hidden.EditKBznalezion = qs(sizeTotal().text());
    m_ui.counters.Label57.setText(qs(kbTextOfBytes(m_ui.hidden.EditKBznalezion.toStdString())));
    m_ui.hidden.Button15->click();
    const int found = m_ui.scanTab.ListBox1->count();
    m_ui.counters.Label50.set(found);
    m_ui.hidden.ListBoxLiczbaZnalez.append(QString::number(found));
    mirrorFoundList(std::nullopt);
    m_ui.components.Timer1->stop();
    m_ui.components.Timer2->stop();
    m_ui.left.RozpocznijSkanowanie->setEnabled(true);
    m_ui.hidden.UsunNormalnie->setEnabled(true);
    m_ui.left.btnStop->setEnabled(false);
    m_scanning = false;
    m_ui.left.resetAlert();
    if (m_details) m_details->hideAlerts();
    m_ui.status.showReady();
    m_ui.left.Animacja->setActive(false);
    m_ui.status.EncartaGauge->setValue(100);
    m_pathList.savePathList();
    if (m_ui.settingsTab.CheckBoxDzwieki->isChecked()) playSound("gotowe.wav");
    if (!failed) m_ui.left.Label12->setText(QStringLiteral("Wyszukiwanie gotowe !"));
    m_ui.components.TrayIcon->setToolTip(QStringLiteral("Miotlarz 9"));
    if (m_ui.components.TrayIcon->isVisible()) m_ui.menus.Przywrokno1->trigger();
}

bool ScanControl::alreadyIn(CheckListBox* list, LineIndex& index, bool& stale, const std::string& line)
{
    if (stale) {
        index.rebuild(toStdStrings(list->lines()));
        stale = false;
    }
    return index.contains(line);
}

int ScanControl::append(CheckListBox* list, LineIndex& index, bool stale, const QString& line,
                        const std::string& key, Batch batch)
{
    m_ownChange = true;
    const int row = batch == Batch::WithThePass ? list->addLineSoon(line) : list->addLine(line);
    m_ownChange = false;
    if (!stale) index.add(key);
    return row;
}

std::int64_t ScanControl::ignoreThreshold()
{
    // The field is read for every hit it applies to (it may change during a walk), but only
    // a changed text is converted again.
    const QString text = m_ui.settingsTab.EditRozmiarIgnorowania->text();
    if (!m_threshold || text != m_thresholdText) {
        m_threshold = parseInteger(text.toStdString());
        m_thresholdText = text;
    }
    return *m_threshold;
}

void ScanControl::refreshSoon()
{
    if (m_refreshPosted) return;
    m_refreshPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_refreshPosted = false;
            if (!m_scanning) return;
            showFolder();
            if (m_sizeFieldStale) m_ui.hidden.EditKBznalezion = qs(sizeTotal().text());
            m_sizeFieldStale = false;
        },
        Qt::QueuedConnection);
}

void ScanControl::SkanerFileFound(const TFileInformations& file)
{
    if (m_cancelRequested) throw Cancelled{};
    const std::string path = file.Path + file.Name;
    const QString line = qs(path);
    // The walk has just read the entry's status without following a link: the size a fresh
    // lookup would give, without a second status call per hit.
    const std::int64_t size = file.Size;

    bool movedAside = false;
    if (m_ui.settingsTab.CheckBox141->isChecked() && size > ignoreThreshold()) {
        movedAside = true;
        if (!alreadyIn(m_ui.ignoreTab.ListaIgnorowania, m_ignored, m_ignoredStale, path)) {
            append(m_ui.ignoreTab.ListaIgnorowania, m_ignored, m_ignoredStale, line, path, Batch::Alone);
            m_ui.hidden.ListBoxDodajPodejrzane.append(QStringLiteral("x"));
            m_ui.counters.Label53.set(m_ui.hidden.ListBoxDodajPodejrzane.size());
        }
    }
    const bool listed = !movedAside && !alreadyIn(m_ui.scanTab.ListBox1, m_listed, m_listedStale, path);
    std::optional<NewLine> added;
    if (listed)
        added.emplace(NewLine{line, append(m_ui.scanTab.ListBox1, m_listed, m_listedStale, line, path,
                                           Batch::WithThePass)});

    m_ui.hidden.ListBoxRozmiar.append(QString::number(size));
    m_sizes.add(size);

    if (m_ui.settingsTab.CheckBoxSpeed->isChecked()) {
        // The full-list window's copy now lacks this line; the next copy is taken whole.
        if (listed) m_mirrorStale = true;
        return;
    }
    mirrorFoundList(added);
    // The counters, the size field and the list's view follow once per pass of the event
    // loop, when the window is painted anyway; what is set here is only the values.
    m_ui.counters.Label50.setSoon(m_ui.scanTab.ListBox1->count());
    m_ui.counters.Label57.setSoon(sizeTotal().kilobytes());
    m_sizeFieldStale = true;
    refreshSoon();
    // Unchanged texts are compared and left alone; another step may have changed them.
    m_ui.left.Label12->setText(scanningText());
    m_ui.counters.Label11->setText(QStringLiteral("Znalazłem:"));
    // What the user has selected stays selected.
    m_ui.scanTab.ListBox1->showLastLine();
    // The walk has read the entry's attributes: one its owner may write has nothing to clear.
    // Only the file the walk saw is changed, not another one put under its name since.
    if (m_ui.settingsTab.CheckBox103->isChecked() && (file.Attr & fileattr::readOnly))
        clearAllAttributes(path, FileIdentity{file.Device, file.Inode});
}

void ScanControl::DhCheckFolder1ChangeFolder(const QString& path)
{
    m_ui.left.showFolderTreeHint();
    m_ui.settingsTab.SkanujDysk->setText(path);
    m_ui.status.showScanning();
}

void ScanControl::ButtonErrorClick() { m_ui.panels.PanelError->hide(); }

void ScanControl::Label93Click() { m_services.shell.open(FloatingPanels::kErrorLink); }

void ScanControl::commandLineScan()
{
    if (m_arguments.empty()) return;
    m_ui.settingsTab.SkanujDysk->setText(qs(m_arguments.front()));
    // Maximised and at once restored, which brings the window to the front; the states are
    // set without showing a window that is not shown yet.
    m_ui.window.setWindowState(m_ui.window.windowState() | Qt::WindowMaximized);
    m_ui.window.setWindowState(m_ui.window.windowState() & ~Qt::WindowMaximized);
    m_services.pump.processPending();
    // The tray icon takes no part in a scan started from outside.
    m_ui.components.TrayIcon->hide();
    m_ui.left.Praca_W_Tle->hide();
    if (!m_ui.left.RozpocznijSkanowanie->isHidden())
        RozpocznijSkanowanieClick();
    else
        emit endRequested();
}

void ScanControl::cancel()
{
    if (m_scanning) m_cancelRequested = true;
}

bool ScanControl::closeWhileScanning()
{
    if (!isScanning()) return false;
    m_ui.components.Timer1->stop();
    const MessageAnswer answer = m_services.dialogs.message(
        {"Trwa skanowanie dysku !\nZamknięcie teraz może spowodować błąd w programie.\nZaleca się dokończenie "
         "skanowania.\n\nCzy napewno anulować skanowanie i zamknąć program ?",
         "Ostrzeżenie o niestabilności", MessageIcon::Error, MessageButtons::YesNo});
    if (answer == MessageAnswer::Yes) {
        // The walk ends at its next event, before the window is torn down.
        m_cancelRequested = true;
        emit endRequested();
    } else {
        startGaugeTimer();
    }
    return true;
}

} // namespace mtl::ui
