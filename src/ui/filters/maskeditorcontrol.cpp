#include "ui/filters/maskeditorcontrol.h"

#include "core/common/errors.h"
#include "core/common/linelist.h"
#include "core/common/timestamp.h"
#include "core/platform/clock.h"
#include "core/platform/dialogs.h"
#include "core/platform/shell.h"
#include "ui/app/regions/hiddencontrols.h"
#include "ui/app/regions/modetab.h"
#include "ui/platform/guardedconnect.h"
#include "ui/platform/pathtext.h"
#include "ui/widgets/checklistbox.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace mtl::ui {

namespace {

// The mode's mask list control as the editor's rules see it. Sorting also marks the run's
// sorted mode, so lists loaded by later mode choices come sorted too.
class ListBoxFiltryAccess final : public MaskListAccess {
public:
    ListBoxFiltryAccess(CheckListBox& list, HiddenControls& hidden) : m_list(list), m_hidden(hidden) {}
    int count() const override { return m_list.count(); }
    std::string line(int row) const override { return toBytes(m_list.line(row)); }
    void removeLine(int row) override { m_list.removeLine(row); }
    int addLine(const std::string& text) override { return m_list.addLine(qs(text)); }
    int currentRow() const override { return m_list.currentRow(); }
    void setCurrentRow(int row) override { m_list.setCurrentRow(row); }
    void sortLines() override
    {
        m_list.setSorted(true);
        m_hidden.filtersSorted = true;
    }

private:
    CheckListBox& m_list;
    HiddenControls& m_hidden;
};

} // namespace

MaskEditorControl::MaskEditorControl(const Services& services, Regions regions, QObject* parent)
    : QObject(parent), m_services(services), m_ui(regions)
{
    Dialogs& dialogs = m_services.dialogs;
    const ModeTab& tab = m_ui.modeTab;
    connectGuarded(tab.Button25, &QPushButton::clicked, this, dialogs, &MaskEditorControl::Button25Click);
    connectGuarded(tab.Button10, &QPushButton::clicked, this, dialogs, &MaskEditorControl::Button10Click);
    connectGuarded(tab.Button14, &QPushButton::clicked, this, dialogs, &MaskEditorControl::Button14Click);
    connectGuarded(tab.Button27, &QPushButton::clicked, this, dialogs, &MaskEditorControl::Button27Click);
    connectGuarded(tab.Button20, &QPushButton::clicked, this, dialogs, &MaskEditorControl::Button20Click);
    connectGuarded(tab.Button29, &QPushButton::clicked, this, dialogs, &MaskEditorControl::Button29Click);
    // Every change of the search text searches, typed or set from code.
    connectGuarded(tab.EditSzukajFiltra, &QLineEdit::textChanged, this, dialogs,
                   &MaskEditorControl::EditSzukajFiltraChange);
}

void MaskEditorControl::Button25Click()
{
    if (m_ui.modeTab.PanelEdytorFiltrow->isHidden())
        openEditor();
    else
        closeEditor();
}

void MaskEditorControl::openEditor()
{
    m_services.dialogs.message(editorOpeningWarning());
    m_ui.modeTab.PanelEdytorFiltrow->show();
    // One stamp for all nine copies of this opening.
    const std::string stamp = timeStamp(m_services.clock.now());
    m_ui.hidden.DataSystemowa = qs(stamp);
    // A copy that cannot be made does not keep the editor from opening.
    makeBackupCopies(m_services.filtersFolder(), stamp);
}

void MaskEditorControl::closeEditor()
{
    m_ui.modeTab.PanelEdytorFiltrow->hide();
    // Replaced atomically: a failure leaves the old file whole, and the list in memory keeps
    // the changes; the failure itself goes to the general error report.
    writeLineList(editedFile(), toStdStrings(m_ui.modeTab.ListBoxFiltry->lines()));
}

std::filesystem::path MaskEditorControl::editedFile() const
{
    const ModeTab& tab = m_ui.modeTab;
    const ScanMode* mode = editedMode([&tab](std::string_view radio) {
        const ScanMode* candidate = findScanModeByRadio(radio);
        return candidate && tab.modeButton(*candidate)->isChecked();
    });
    // The nine buttons form one exclusive group with one of them checked at design.
    if (!mode) throw Error("Nie wybrano trybu skanowania.");
    return m_services.filtersFolder() / mode->file;
}

void MaskEditorControl::show(const MaskEditorOutcome& outcome)
{
    if (outcome.refusal) m_services.dialogs.message(*outcome.refusal);
    if (outcome.notice) m_ui.modeTab.LabelKomunikat->setText(qs(*outcome.notice));
    if (outcome.countChanged)
        m_ui.modeTab.Label_LiczbaFiltrow->setText(QString::number(m_ui.modeTab.ListBoxFiltry->count()));
}

void MaskEditorControl::Button10Click()
{
    ListBoxFiltryAccess list(*m_ui.modeTab.ListBoxFiltry, m_ui.hidden);
    show(addMask(list, toBytes(m_ui.modeTab.EditDodajFiltr->text())));
}

void MaskEditorControl::Button14Click()
{
    ListBoxFiltryAccess list(*m_ui.modeTab.ListBoxFiltry, m_ui.hidden);
    show(removeMask(list, toBytes(m_ui.modeTab.EditDodajFiltr->text())));
}

void MaskEditorControl::Button27Click()
{
    ListBoxFiltryAccess list(*m_ui.modeTab.ListBoxFiltry, m_ui.hidden);
    show(renameMask(list, toBytes(m_ui.modeTab.EditDodajFiltr->text())));
}

void MaskEditorControl::Button20Click()
{
    ListBoxFiltryAccess list(*m_ui.modeTab.ListBoxFiltry, m_ui.hidden);
    show(sortMasks(list));
}

void MaskEditorControl::Button29Click()
{
    m_services.dialogs.message(textEditorNotice());
    // The editor closes without writing: the user's own edits of the file come next.
    m_ui.modeTab.PanelEdytorFiltrow->hide();
    // Whether the text editor started is not reported, and the list is not read again.
    m_services.shell.openInTextEditor(editedFile().string());
}

void MaskEditorControl::EditSzukajFiltraChange()
{
    ListBoxFiltryAccess list(*m_ui.modeTab.ListBoxFiltry, m_ui.hidden);
    show(searchMask(list, toBytes(m_ui.modeTab.EditSzukajFiltra->text())));
}

} // namespace mtl::ui
