// The scan mode reactions of the main window: a chosen mode warns when it must, loads its
// mask list into modeTab.ListBoxFiltry and sets the counter and the progress gauge's interval.
#include "ui/app/searchform.h"

#include "core/common/linelist.h"
#include "core/filters/scanmodes.h"
#include "core/platform/dialogs.h"
#include "ui/app/formstate.h"
#include "ui/widgets/checklistbox.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>


using namespace mtl;

void TSearchForm::chooseMode(std::string_view key)
{
    const ScanMode& mode = *findScanMode(key);
    // The warning comes first, before anything on screen changes.
    if (mode.warning != ModeWarning::None) {
        const WarningText warning = warningText(mode.warning);
        m_services.dialogs.message({std::string(warning.text), std::string(warning.title), MessageIcon::Warning, MessageButtons::Ok});
    }
    if (!modeTab.modeButton(mode)->isChecked()) return;
    modeTab.ListBoxFiltry->clearLines();
    modeTab.Label_EdytowanyTryb->setText(QString::fromUtf8(mode.editorText.data(), qsizetype(mode.editorText.size())));
    loadModeList(mode);
    const int count = modeTab.ListBoxFiltry->count();
    modeTab.Label_LiczbaFiltrow->setText(QString::number(count));
    hidden.LabelProgres = QString::fromStdString(progressIntervalText(std::size_t(count)));
}

void TSearchForm::loadModeList(const ScanMode& mode)
{
    // Once the editor has sorted the list, every list loaded later is kept sorted too, in the
    // list's own order.
    if (hidden.filtersSorted) modeTab.ListBoxFiltry->setSorted(true);
    modeTab.ListBoxFiltry->setLines(ui::toQStringList(readLineList(m_services.filtersFolder() / mode.file)));
}

void TSearchForm::RadioButton1Click() { chooseMode("Mniej_bezp"); }
void TSearchForm::RadioButton2Click() { chooseMode("TrybUsera"); }
void TSearchForm::RadioButton3Click() { chooseMode("Zaawansowany"); }
void TSearchForm::RadioButton4Click() { chooseMode("Bezpieczny"); }
void TSearchForm::RadioButton5Click() { chooseMode("Antyspyware"); }
void TSearchForm::RadioButton6Click() { chooseMode("Antypornware"); }
void TSearchForm::RadioButton7Click() { chooseMode("Bezpieczny_Expres"); }
void TSearchForm::RadioButton8Click() { chooseMode("Mniej_bezp_Expres"); }
void TSearchForm::RadioButton9Click() { chooseMode("Zaawansowany_Expres"); }

void TSearchForm::ListBoxFiltryClick()
{
    const int row = modeTab.ListBoxFiltry->currentRow();
    if (row >= 0) modeTab.EditDodajFiltr->setText(modeTab.ListBoxFiltry->line(row));
}
