// The mask editor panel of the tab "Wybór trybu": opening it (with the warning and the dated
// backup copies of the mask lists), closing it (the edited list written to the mode's file),
// and its commands on the mode's mask list. The rules live in the core (maskeditor.h); this
// unit hands them the tab's controls and tells the user what they answered.
#pragma once

#include "core/filters/maskeditor.h"
#include "core/platform/services.h"

#include <QObject>

namespace mtl::ui {

struct ModeTab;
struct HiddenControls;

class MaskEditorControl : public QObject {
    Q_OBJECT
public:
    struct Regions {
        ModeTab& modeTab;        // the panel, its controls, the mask list and the modes
        HiddenControls& hidden;  // the time stamp and the list's sorted mode
    };
    MaskEditorControl(const Services& services, Regions regions, QObject* parent);

    void Button25Click();  // "Edytor baz filtrów": opens or closes the editor
    void Button10Click();  // "Dodaj filtr"
    void Button14Click();  // "Usuń filtr"
    void Button27Click();  // "Zamień nazwę filtra"
    void Button20Click();  // "Sortuj listę filtrów"
    void Button29Click();  // "Edytuj plik bazy"
    void EditSzukajFiltraChange();

private:
    void openEditor();
    void closeEditor();
    // The current mode's mask list file; throws when no mode is checked.
    std::filesystem::path editedFile() const;
    void show(const MaskEditorOutcome& outcome);

    const Services m_services;
    Regions m_ui;
};

} // namespace mtl::ui
