// The main window. Besides the whole user interface apart from four dialogs, it holds the
// program's working state for the run. Its controls are grouped in regions, each built in
// the file named after it; the subsystems (scan, found list, ignore lists, settings) each
// receive only the regions, services and peers they use. The window itself keeps start-up
// and shut-down, the mode choice and the hints switch, run at their boundary by runGuarded.
#pragma once

#include "core/platform/services.h"
#include "ui/app/regions/components.h"
#include "ui/app/regions/counters.h"
#include "ui/app/regions/descriptionstab.h"
#include "ui/app/regions/floatingpanels.h"
#include "ui/app/regions/hiddencontrols.h"
#include "ui/app/regions/ignoretab.h"
#include "ui/app/regions/infotab.h"
#include "ui/app/regions/leftcolumn.h"
#include "ui/app/regions/menus.h"
#include "ui/app/regions/modetab.h"
#include "ui/app/regions/pagecontrol.h"
#include "ui/app/regions/restoretab.h"
#include "ui/app/regions/scantab.h"
#include "ui/app/regions/settingstab.h"
#include "ui/app/regions/statusbar.h"

#include <QWidget>

#include <string>
#include <vector>

class QCloseEvent;
class QShowEvent;
class TForm1;
class TForm7;
class TForm8;
class TForm9;

namespace mtl {
struct ScanMode;
}

namespace mtl::ui {
class BackgroundControl;
class BackupControl;
class BackupFoldersControl;
class DeletionControl;
class DescriptionsControl;
class IntegrationControl;
class DetailsDialogControl;
class FileActionsControl;
class ListFilesControl;
class MaskEditorControl;
class ReportControl;
class FoundListControl;
class IgnoreListsControl;
class InfoTabControl;
class ScanControl;
class SkinControl;
class SettingsControl;
class UpdateControl;
}

class TSearchForm : public QWidget {
    Q_OBJECT
public:
    TSearchForm(const mtl::Services& services, std::vector<std::string> arguments,
                QWidget* parent = nullptr);
    ~TSearchForm() override;

    // Life of the window: creation, first show and end (start-up and shut-down).
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void Button1Click();

    // Mode choice reactions.
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void RadioButton4Click();
    void RadioButton5Click();
    void RadioButton6Click();
    void RadioButton7Click();
    void RadioButton8Click();
    void RadioButton9Click();
    void ListBoxFiltryClick();
    void loadModeList(const mtl::ScanMode& mode);

    // The hints switch of the settings tab.
    void CheckBox99Click();

    // The four dialogs, created after this window; the subsystems get the ones they show.
    void setDialogs(TForm8* form8, TForm1* form1, TForm9* form9, TForm7* form7);

    // ---- Regions ----------------------------------------------------------------------------
    mtl::ui::LeftColumn left;
    mtl::ui::Counters counters;
    mtl::ui::StatusBar status;
    mtl::ui::PageControl pages;
    mtl::ui::ScanTab scanTab;
    mtl::ui::ModeTab modeTab;
    mtl::ui::DescriptionsTab descriptionsTab;
    mtl::ui::RestoreTab restoreTab;
    mtl::ui::IgnoreTab ignoreTab;
    mtl::ui::SettingsTab settingsTab;
    mtl::ui::InfoTab infoTab;
    mtl::ui::FloatingPanels panels;
    mtl::ui::Menus menus;
    mtl::ui::Components components;
    mtl::ui::HiddenControls hidden;

    // ---- Subsystems (children of the window) -------------------------------------------------
    mtl::ui::SettingsControl* settings = nullptr;
    mtl::ui::FoundListControl* foundList = nullptr;
    mtl::ui::IgnoreListsControl* ignoreLists = nullptr;
    mtl::ui::ScanControl* scan = nullptr;
    mtl::ui::BackupFoldersControl* backupFolders = nullptr;
    mtl::ui::BackupControl* backup = nullptr;
    mtl::ui::BackgroundControl* background = nullptr;
    mtl::ui::SkinControl* skins = nullptr;
    mtl::ui::DeletionControl* deletion = nullptr;
    mtl::ui::ListFilesControl* listFiles = nullptr;
    mtl::ui::FileActionsControl* fileActions = nullptr;
    mtl::ui::ReportControl* report = nullptr;
    mtl::ui::UpdateControl* updates = nullptr;
    mtl::ui::MaskEditorControl* maskEditor = nullptr;
    mtl::ui::DescriptionsControl* descriptions = nullptr;
    mtl::ui::IntegrationControl* integration = nullptr;
    mtl::ui::DetailsDialogControl* detailsDialog = nullptr;  // with the details dialog
    mtl::ui::InfoTabControl* info = nullptr;

signals:
    // Ends the program; the program entry connects it to the application's quit.
    void endRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setupUi();
    void createSubsystems();
    void wireReactions();
    // Runs a handler at its boundary: a failure it did not foresee becomes the general error
    // report and the program goes on.
    void runHandler(void (TSearchForm::*handler)());
    void chooseMode(std::string_view key);
    // The deletion log of the run into the log folder (the close button, with the log option
    // on); false, after telling the user, when not even the shorter error log could be written.
    bool writeDeletionLogOfRun();
    // Empties the found list, the mode and ignore lists, the descriptions and the hidden lists.
    void clearWorkingLists();

    mtl::Services m_services;
    std::vector<std::string> m_arguments;
    bool m_firstShowDone = false;
};
