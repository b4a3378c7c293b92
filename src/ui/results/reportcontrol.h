// "Exportuj raport do HTMa": the HTML report of the run, written to a file the user names
// (the name, "_", the time stamp and ".htm").
#pragma once

#include "core/platform/services.h"

#include <QObject>

namespace mtl::ui {

struct Components;
struct Counters;
struct HiddenControls;
struct InfoTab;
struct LeftColumn;
struct Menus;
struct SettingsTab;

class ReportControl : public QObject {
    Q_OBJECT
public:
    struct Regions {
        LeftColumn& left;          // the status line and the scan clock
        Counters& counters;
        InfoTab& infoTab;          // the database version and date
        SettingsTab& settingsTab;  // the report option
        Components& components;    // the save dialog
        Menus& menus;
        HiddenControls& hidden;    // the found counts, the stamp, the deletion records
    };
    // Wires its reaction to the menu command.
    ReportControl(const Services& services, Regions regions, QObject* parent);

    void RaportHTMLClick();

private:
    const Services m_services;
    Regions m_ui;
};

} // namespace mtl::ui
