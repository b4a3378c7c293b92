#include "ui/results/deletioncontrol.h"

#include "core/backup/filespec.h"
#include "core/common/flagscope.h"
#include "core/common/linelist.h"
#include "core/platform/dialogs.h"
#include "core/platform/eventpump.h"
#include "core/results/deletion.h"
#include "core/results/deletionpass.h"
#include "core/scan/intake.h"
#include "ui/app/regions/counters.h"
#include "ui/app/regions/hiddencontrols.h"
#include "ui/app/regions/leftcolumn.h"
#include "ui/app/regions/menus.h"
#include "ui/app/regions/scantab.h"
#include "ui/app/regions/settingstab.h"
#include "ui/app/regions/statusbar.h"
#include "ui/backup/backupcommands.h"
#include "ui/platform/guardedconnect.h"
#include "ui/platform/pathtext.h"
#include "ui/results/foundlist.h"
#include "ui/results/ignorelists.h"
#include "ui/widgets/checklistbox.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QElapsedTimer>
#include <QPushButton>

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace mtl::ui {

namespace {


// The found list stays disabled for the whole quick delete, whichever way it ends.
class DisabledWhile {
public:
    explicit DisabledWhile(QWidget* widget) : m_widget(widget) { m_widget->setEnabled(false); }
    ~DisabledWhile() { m_widget->setEnabled(true); }
    DisabledWhile(const DisabledWhile&) = delete;
    DisabledWhile& operator=(const DisabledWhile&) = delete;

private:
    QWidget* m_widget;
};

// The found list as the deletion pass sees it. Entries whose files are gone are taken off the
// list in runs, and the window is brought up to date (the list, the counters, the details of
// the latest file with its alert) when pending messages get their turn, at most every
// refresh interval: laying out a long list and drawing the details for every file would cost
// several times the deletions themselves. Rows waiting to be taken off all come after the
// row in hand (the pass goes from the last to the first), so the rows still to be visited
// keep their numbers; they are taken off before any message runs.
class FoundListPass final : public PassList {
public:
    // With `archived`, a selected entry is deleted only when the archive made before the pass
    // holds its file.
    FoundListPass(CheckListBox& list, FileDetailsView* view, std::function<void(int removed)> refreshed,
                  EventPump* pump, qint64 refreshMs = 0, const std::unordered_set<std::string>* archived = nullptr)
        : m_list(list), m_view(view), m_refreshed(std::move(refreshed)), m_pump(pump), m_refreshMs(refreshMs),
          m_archived(archived)
    {
        m_sinceRefresh.start();
    }
    std::size_t size() const override { return std::size_t(m_list.count()); }
    bool isSelected(std::size_t row) const override
    {
        return m_list.isSelected(int(row)) && (!m_archived || m_archived->contains(backup::expandPath(path(row))));
    }
    // Selected entries the archive does not hold: they stay, as files left behind.
    int selectedButNotArchived() const
    {
        int count = 0;
        for (std::size_t row = 0; row < size(); ++row)
            if (m_list.isSelected(int(row)) && !isSelected(row)) ++count;
        return count;
    }
    std::string path(std::size_t row) const override { return toBytes(m_list.line(int(row))); }
    std::optional<FileDetails> details(std::size_t, const std::string& path) override
    {
        std::optional<FileDetails> read = readFileDetails(path, AttributeSource::FromFile);
        if (read && m_view) m_latest = std::make_pair(qs(path), *read);
        return read;
    }
    void remove(std::size_t row, RemoveOutcome) override
    {
        m_waiting.push_back(int(row));
        ++m_removedSinceRefresh;
    }
    void afterEntry() override
    {
        if (!m_pump || m_sinceRefresh.elapsed() < m_refreshMs) return;
        refresh();
        m_pump->processPending();
        m_sinceRefresh.restart();
    }
    // Brings the window up to date; the pass ends with it.
    void refresh()
    {
        takeOffWaiting();
        if (m_view && m_latest) m_view->displayDetails(m_latest->first, m_latest->second);
        m_latest.reset();
        if (m_refreshed) m_refreshed(std::exchange(m_removedSinceRefresh, 0));
    }

private:
    // The waiting rows, in falling order, go in runs of neighbours.
    void takeOffWaiting()
    {
        std::size_t i = 0;
        while (i < m_waiting.size()) {
            std::size_t j = i + 1;
            while (j < m_waiting.size() && m_waiting[j] == m_waiting[j - 1] - 1) ++j;
            m_list.removeLines(m_waiting[j - 1], int(j - i));
            i = j;
        }
        m_waiting.clear();
    }

    CheckListBox& m_list;
    FileDetailsView* m_view;
    std::function<void(int removed)> m_refreshed;
    EventPump* m_pump;
    qint64 m_refreshMs;
    const std::unordered_set<std::string>* m_archived;
    QElapsedTimer m_sinceRefresh;
    std::vector<int> m_waiting;
    int m_removedSinceRefresh = 0;
    std::optional<std::pair<QString, FileDetails>> m_latest;
};

} // namespace

DeletionControl::DeletionControl(const Services& services, Regions regions, Peers peers, QObject* parent)
    : QObject(parent), m_services(services), m_ui(regions), m_peers(peers), m_remover(&systemEntryRemover())
{
    Dialogs& dialogs = m_services.dialogs;
    const std::pair<QAction*, void (DeletionControl::*)()> commands[] = {
        {m_ui.menus.Usuwszystko1, &DeletionControl::Usuwszystko1Click},
        {m_ui.menus.Usuplik1, &DeletionControl::Usuplik1Click},
        {m_ui.menus.Zmie1, &DeletionControl::Zmie1Click},
    };
    for (const auto& [action, handler] : commands) connectGuarded(action, &QAction::triggered, this, dialogs, handler);
    const std::pair<QPushButton*, void (DeletionControl::*)()> buttons[] = {
        {m_ui.left.SpeedButton4, &DeletionControl::SpeedButton4Click},
        {m_ui.hidden.UsunNormalnie, &DeletionControl::UsunNormalnieClick},
        {m_ui.hidden.UsunSzybko, &DeletionControl::UsunSzybkoClick},
    };
    for (const auto& [button, handler] : buttons) connectGuarded(button, &QPushButton::clicked, this, dialogs, handler);
}

void DeletionControl::writeAutosave()
{
    // On disk for good before the first file goes: a crash during the pass reloads this list.
    // A failure ends the command before anything is deleted.
    writeLineList(m_services.programFolder / kAutosaveFile, toStdStrings(m_ui.scanTab.ListBox1->lines()));
}

bool DeletionControl::backUpFirst()
{
    m_archived.reset();
    if (!m_ui.settingsTab.CheckBox122->isChecked()) return true;
    if (m_peers.backup.Utwrzkopiwszystkichplikw1Click() == BackupOutcome::Ready) {
        m_archived = m_peers.backup.filesInLastArchive();
        if (m_archived) return true;
    }
    m_services.dialogs.message({"Kopia zapasowa nie powiodła się !\nŻaden plik nie został usunięty.", "Błąd      ",
                                MessageIcon::Warning, MessageButtons::Ok});
    return false;
}

void DeletionControl::switchCountersOff()
{
    for (CounterLabel* counter : {&m_ui.counters.Label18, &m_ui.counters.Label24, &m_ui.counters.Label50,
                                  &m_ui.counters.Label57})
        counter->setOff();
}

void DeletionControl::showCounters()
{
    const DeletionRecords& records = m_ui.hidden.deletions;
    const std::int64_t lifetime = records.lifetimeBytes();
    const std::int64_t run = records.runBytes();
    Counters& c = m_ui.counters;
    // Shown at the next pass of the event loop: a long pass does not redraw them per file.
    c.Label20.setSoon(lifetime);
    c.Label24.setSoon(records.deletedCount());
    c.Label50.setSoon(m_ui.scanTab.ListBox1->count());
    c.Label18.setSoon(run / 1024);
    m_ui.hidden.Edit1 = QString::number(lifetime);
    m_ui.hidden.Edit2 = QString::number(run);
    c.Label26.setText(QStringLiteral("%1 KB,  %2 MB").arg(lifetime / 1024).arg(lifetime / 1024000));
}

PassOptions DeletionControl::options(Pass pass) const
{
    return {pass == Pass::Full ? PassKind::Full : PassKind::Fast, m_ui.settingsTab.CheckBox100->isChecked(),
            m_ui.settingsTab.CheckBox102->isChecked()};
}

void DeletionControl::countFullDeletions(int removed)
{
    m_ui.counters.Label15.setSoon(m_ui.counters.Label15.valueOrZero() + removed);
    showCounters();
}

void DeletionControl::deleteCurrent(Pass pass)
{
    CheckListBox& list = *m_ui.scanTab.ListBox1;
    const int row = list.currentRow();
    if (row < 0 || row >= list.count()) return;
    PassResult result;
    // The details of the entry as shown when the user moved to it, read again without
    // showing them a second time (no second alert sound).
    FoundListPass entries(list, nullptr,
                          pass == Pass::Full ? std::function<void(int)>([this](int n) { countFullDeletions(n); })
                                             : nullptr,
                          nullptr);
    const auto index = std::size_t(row);
    if (pass == Pass::Full)
        deleteFully(entries, index, entries.details(index, entries.path(index)), *m_remover, m_ui.hidden.deletions,
                    options(pass), result);
    else
        deleteFast(entries, index, *m_remover, result);
    entries.refresh();
    showCountersNow();
    m_leftBehind += int(result.refused.size());
}

void DeletionControl::runPass(Pass pass)
{
    // A command given from a message that runs during the pass waits for the next one.
    const FlagScope running(m_passRunning);
    const bool full = pass == Pass::Full;
    // What the backup before the pass holds, this pass alone.
    const std::optional<std::unordered_set<std::string>> archived = std::exchange(m_archived, std::nullopt);
    FoundListPass entries(*m_ui.scanTab.ListBox1, full ? &m_peers.details : nullptr,
                          full ? std::function<void(int)>([this](int n) { countFullDeletions(n); }) : nullptr,
                          &m_services.pump, m_refreshMs, archived ? &*archived : nullptr);
    m_leftBehind += entries.selectedButNotArchived();
    const PassResult result = runDeletionPass(entries, *m_remover, m_ui.hidden.deletions, options(pass));
    entries.refresh();
    m_leftBehind += int(result.refused.size());
    showCountersNow();
}

void DeletionControl::showCountersNow()
{
    for (CounterLabel* counter : {&m_ui.counters.Label15, &m_ui.counters.Label20, &m_ui.counters.Label24,
                                  &m_ui.counters.Label50, &m_ui.counters.Label18})
        counter->showNow();
}

bool DeletionControl::reportLeftBehind()
{
    if (m_leftBehind == 0) return false;
    m_ui.left.Label12->setText(QStringLiteral("Nie usunięto plików: ") + QString::number(m_leftBehind));
    return true;
}

void DeletionControl::Usuwszystko1Click()
{
    if (m_passRunning) return;
    if (refuseEmptyFoundList(m_services.dialogs, *m_ui.scanTab.ListBox1)) return;
    m_leftBehind = 0;
    m_archived.reset();
    writeAutosave();
    if (m_ui.settingsTab.CheckBoxSpeed->isChecked()) {
        switchCountersOff();
        runPass(Pass::Fast);
    } else {
        if (!backUpFirst()) return;
        m_ui.counters.Label11->setText(QStringLiteral("Zostało: "));
        runPass(Pass::Full);
    }
    if (!reportLeftBehind()) m_ui.left.Label12->setText(QStringLiteral("Usunięto zaznaczone pliki"));
}

void DeletionControl::SpeedButton4Click()
{
    if (m_passRunning) return;
    CheckListBox& list = *m_ui.scanTab.ListBox1;
    m_peers.ignoreLists.Usuignorowane1Click();
    if (m_stopInfo) m_stopInfo();
    const QString ignored = m_ui.counters.Label48.text();
    if (list.count() == 0) {
        m_services.dialogs.message({"Brak plików na liście przeznaczonych do usunięcia !", "Błąd      ",
                                    MessageIcon::Error, MessageButtons::Ok});
        return;
    }
    m_peers.ignoreLists.Button15Click();
    m_ui.counters.Label48.setText(ignored);
    m_leftBehind = 0;
    m_ui.left.Label12->setText(QStringLiteral("Trwa usuwanie plików..."));
    writeAutosave();

    list.selectAll();
    m_ui.left.resetAlert();
    const DisabledWhile locked(&list);
    // The quick delete backs up in speed mode as well.
    if (!backUpFirst()) return;
    m_ui.left.Label12->setText(QStringLiteral("Trwa usuwanie plików..."));
    m_ui.counters.Label11->setText(QStringLiteral("Zostało: "));
    if (m_ui.settingsTab.CheckBoxSpeed->isChecked()) {
        switchCountersOff();
        runPass(Pass::Fast);
    } else {
        runPass(Pass::Full);
    }
    if (!reportLeftBehind()) m_ui.left.Label12->setText(QStringLiteral("Usuwanie zakończone !"));
    m_ui.status.StatusGotowe->setText(QStringLiteral("Gotowe ! - możesz zamknąć Miotlarz."));
}

void DeletionControl::Usuplik1Click()
{
    if (m_passRunning) return;
    if (refuseEmptyFoundList(m_services.dialogs, *m_ui.scanTab.ListBox1)) return;
    CheckListBox& list = *m_ui.scanTab.ListBox1;
    if (list.currentRow() < 0) return;  // no entry to act on
    m_leftBehind = 0;
    deleteCurrent(Pass::Full);
    m_ui.left.resetAlert();
    m_ui.counters.Label11->setText(QStringLiteral("Zostało: "));
    reportLeftBehind();
}

void DeletionControl::Zmie1Click()
{
    if (m_passRunning) return;
    if (refuseEmptyFoundList(m_services.dialogs, *m_ui.scanTab.ListBox1)) return;
    // The file last shown in the details, from either list.
    clearAllAttributes(toBytes(m_ui.hidden.Edit3));
    m_ui.left.Label12->setText(QStringLiteral("Ustawiono normalny atrybut..."));
}

void DeletionControl::UsunNormalnieClick()
{
    if (!m_passRunning) deleteCurrent(Pass::Full);
}

void DeletionControl::UsunSzybkoClick()
{
    if (!m_passRunning) deleteCurrent(Pass::Fast);
}

} // namespace mtl::ui
