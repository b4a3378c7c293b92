/*
 * Builds the HTML report of the run from the counters, the info tab's signature texts, the scan
 * clock label, one settings checkbox and the hidden deletion records. It then writes the report to
 * a file the user picks. The constructor connects only the menu action, guarded with the dialogs
 * service.
 */
#include "ui/results/reportcontrol.h"

#include "core/common/fileio.h"
#include "core/common/timestamp.h"
#include "core/platform/clock.h"
#include "core/platform/dialogs.h"
#include "core/results/htmlreport.h"
#include "ui/app/regions/components.h"
#include "ui/app/regions/counters.h"
#include "ui/app/regions/hiddencontrols.h"
#include "ui/app/regions/infotab.h"
#include "ui/app/regions/leftcolumn.h"
#include "ui/app/regions/menus.h"
#include "ui/app/regions/settingstab.h"
#include "ui/platform/guardedconnect.h"
#include "ui/platform/pathtext.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>

namespace mtl::ui {

ReportControl::ReportControl(const Services& services, Regions regions, QObject* parent)
    : QObject(parent), m_services(services), m_ui(regions)
{
    connectGuarded(m_ui.menus.RaportHTML, &QAction::triggered, this, m_services.dialogs,
                   &ReportControl::RaportHTMLClick);
}

void ReportControl::RaportHTMLClick()
{
    HiddenControls& hidden = m_ui.hidden;
    long long found = 0;
    // Sums the per-scan found counts; a line that does not parse adds 0. For example, "12" and
    // "30" give 42, stored as text before the values are read.
    for (const QString& count : hidden.ListBoxLiczbaZnalez) found += count.toLongLong();
    hidden.LabelIloscZnalez = QString::number(found);

    // Converts a counter label's text to bytes for the report.
    const auto text = [](const CounterLabel& counter) { return toBytes(counter.text()); };
    const Counters& c = m_ui.counters;
    // The values go by position, so their order must follow ReportValues.
    const ReportValues values{kApplicationTitle,
                              toBytes(m_ui.infoTab.Sygnatura_Data->text()),
                              toBytes(m_ui.infoTab.Sygnatura_WersjaCODE->text()),
                              toBytes(m_ui.infoTab.Sygnatura_WersjaMODE->text()),
                              m_services.clock.now(),
                              toBytes(hidden.LabelIloscZnalez),
                              text(c.Label57),
                              text(c.Label48),
                              text(c.Label53),
                              text(c.Label18),
                              text(c.Label15),
                              text(c.Label16),
                              text(c.Label20),
                              text(c.Label26),
                              toBytes(m_ui.left.Label27->text()),
                              text(c.Label22),
                              m_ui.settingsTab.CheckBox102->isChecked()};
    // The page is made whole before the dialog: what is saved is the run as it was when the
    // command was given.
    const std::string page = htmlReportBytes(values, hidden.deletions);
    const auto chosen = m_services.dialogs.saveFile(m_ui.components.ExportHTML);
    // A cancelled dialog writes nothing, stores no stamp and leaves the status line unchanged.
    if (!chosen) return;
    // The clock is read again here, so the file name's stamp can be later than the time inside the
    // report.
    const std::string stamp = timeStamp(m_services.clock.now());
    hidden.DataSystemowa = qs(stamp);
    // A file that cannot be written reaches the general error report; nothing is called exported.
    writeFileAtomic(reportPath(*chosen, stamp), page);
    // Reached only when the write returned.
    m_ui.left.Label12->setText(QStringLiteral("Wyeksportowano raport"));
}

} // namespace mtl::ui
