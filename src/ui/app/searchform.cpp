#include "ui/app/searchform.h"

#include "ui/app/background.h"
#include "ui/app/infotabcontrol.h"
#include "ui/app/settingsstore.h"
#include "ui/app/skins.h"
#include "ui/backup/backupcommands.h"
#include "ui/backup/backupfolders.h"
#include "ui/filters/descriptionslist.h"
#include "ui/filters/detailsdialog.h"
#include "ui/filters/form8.h"
#include "ui/filters/maskeditorcontrol.h"
#include "ui/filters/updatecontrol.h"
#include "ui/integration/integrationcontrol.h"
#include "ui/platform/errorreport.h"
#include "ui/platform/guardedconnect.h"
#include "ui/results/deletioncontrol.h"
#include "ui/results/fileactionscontrol.h"
#include "ui/results/foundlist.h"
#include "ui/results/ignorelists.h"
#include "ui/results/listfiles.h"
#include "ui/results/reportcontrol.h"
#include "ui/scan/scancontrol.h"
#include "ui/widgets/checklistbox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>

#include <utility>

using namespace mtl::ui;

namespace {

// Shows a list's popup menu at the clicked point of its viewport.
void attachMenu(CheckListBox* list, QMenu* menu)
{
    QObject::connect(list, &QWidget::customContextMenuRequested, menu,
                     [list, menu](const QPoint& point) { menu->popup(list->viewport()->mapToGlobal(point)); });
}

} // namespace

TSearchForm::TSearchForm(const mtl::Services& services, std::vector<std::string> arguments,
                         QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                          | Qt::WindowContextHelpButtonHint),
      m_services(services), m_arguments(std::move(arguments))
{
    setupUi();
    createSubsystems();
    wireReactions();

    // Creation runs while the window is created, before the four dialogs exist.
    runHandler(&TSearchForm::FormCreate);
}

void TSearchForm::setupUi()
{
    setObjectName(QStringLiteral("SearchForm"));
    setWindowTitle(QStringLiteral(" Miotlarz 9.0 Professional     "));
    // The controls are placed by absolute geometry for a window of this size and font.
    QFont windowFont = font();
    windowFont.setPointSize(8);
    setFont(windowFont);
    setFixedSize(939, 510);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    left.setupUi(this);
    counters.setupUi(this);
    status.setupUi(this);
    pages.setupUi(this);
    scanTab.setupUi(pages.TabSheet1);
    modeTab.setupUi(pages.TabSheet3);
    descriptionsTab.setupUi(pages.TabSheet4);
    restoreTab.setupUi(pages.TabSheet6);
    ignoreTab.setupUi(pages.TabSheet7);
    settingsTab.setupUi(pages.TabSheet2);
    infoTab.setupUi(pages.TabSheet5);
    panels.setupUi(this);
    menus.setupUi(this);
    components.setupUi(this, menus.PopupTray);
    hidden.setupUi(this);

    attachMenu(scanTab.ListBox1, menus.PopupGlowny);
    attachMenu(ignoreTab.ListaIgnorowania, menus.PopupIgnorujPliki);
    attachMenu(ignoreTab.ListBoxIgnorujTypy, menus.PopupIgnorujTypy);
}

void TSearchForm::createSubsystems()
{
    // Wired before creation runs, so that stored settings applied at start-up run their
    // reactions as a click would.
    settings = new SettingsControl(m_services, {settingsTab, modeTab, counters, hidden}, this);
    foundList = new FoundListControl(m_services, {left, counters, status, scanTab, settingsTab, menus, hidden}, this);
    ignoreLists = new IgnoreListsControl(m_services, {left, counters, scanTab, ignoreTab, menus, components, hidden},
                                         *foundList, this);
    scan = new ScanControl(m_services, m_arguments,
                           {*this, left, counters, status, panels, scanTab, modeTab, ignoreTab, settingsTab, menus,
                            components, hidden},
                           *ignoreLists, this);
    backupFolders = new BackupFoldersControl(m_services, {restoreTab, settingsTab, pages}, this);
    backup = new BackupControl(m_services, {left, scanTab, settingsTab, restoreTab, menus, hidden}, this);
    background = new BackgroundControl(m_services, {*this, left, components, menus}, this);
    skins = new SkinControl(m_services, {settingsTab, components}, this);
    deletion = new DeletionControl(m_services, {left, counters, status, scanTab, settingsTab, menus, hidden},
                                   {*foundList, *ignoreLists, *backup}, this);
    listFiles = new ListFilesControl(m_services, {left, counters, scanTab, settingsTab, menus, components}, *backup,
                                     this);
    fileActions =
        new FileActionsControl(m_services, {left, pages, scanTab, ignoreTab, settingsTab, panels, menus}, this);
    report = new ReportControl(m_services, {left, counters, infoTab, settingsTab, components, menus, hidden}, this);
    updates = new UpdateControl(m_services, {infoTab, pages, settingsTab}, this);
    maskEditor = new MaskEditorControl(m_services, {modeTab, hidden}, this);
    descriptions = new DescriptionsControl(m_services, descriptionsTab, this);
    integration = new IntegrationControl(m_services, {*this, settingsTab, infoTab, panels, components}, this);
    info = new InfoTabControl(m_services, {pages, infoTab, settingsTab}, this);
    deletion->setInfoStop([info = info] { info->stopInfo(); });
    scan->setInfoStop([info = info] { info->stopInfo(); });
    connect(scan, &ScanControl::endRequested, this, &TSearchForm::endRequested);
}

void TSearchForm::wireReactions()
{
    // A mode reaction runs when its button becomes checked, by the user or by code;
    // the button that loses the check runs nothing.
    const std::pair<QRadioButton*, void (TSearchForm::*)()> modes[] = {
        {modeTab.RadioButton1, &TSearchForm::RadioButton1Click},
        {modeTab.RadioButton2, &TSearchForm::RadioButton2Click},
        {modeTab.RadioButton3, &TSearchForm::RadioButton3Click},
        {modeTab.RadioButton4, &TSearchForm::RadioButton4Click},
        {modeTab.RadioButton5, &TSearchForm::RadioButton5Click},
        {modeTab.RadioButton6, &TSearchForm::RadioButton6Click},
        {modeTab.RadioButton7, &TSearchForm::RadioButton7Click},
        {modeTab.RadioButton8, &TSearchForm::RadioButton8Click},
        {modeTab.RadioButton9, &TSearchForm::RadioButton9Click},
    };
    for (const auto& [button, reaction] : modes) {
        connect(button, &QRadioButton::toggled, this, [this, reaction](bool checked) {
            if (checked) runHandler(reaction);
        });
    }

    connectGuarded(modeTab.ListBoxFiltry, &CheckListBox::lineClicked, this, m_services.dialogs,
                   [this] { ListBoxFiltryClick(); });
    // toggled, not clicked: setting the state from code runs the reaction exactly when the
    // state changes, as a user's click would.
    connectGuarded(settingsTab.CheckBox99, &QCheckBox::toggled, this, m_services.dialogs,
                   [this] { CheckBox99Click(); });
    connectGuarded(left.Button1, &QPushButton::clicked, this, m_services.dialogs, [this] { Button1Click(); });
}

void TSearchForm::runHandler(void (TSearchForm::*handler)())
{
    runGuarded(m_services.dialogs, [this, handler] { (this->*handler)(); });
}

void TSearchForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Restoring the window from the tray or from a minimised state shows it again; the
    // first-show work runs once.
    if (m_firstShowDone) return;
    m_firstShowDone = true;
    runHandler(&TSearchForm::FormShow);
}

void TSearchForm::closeEvent(QCloseEvent* event)
{
    // The close box has no question of its own: it ends the program. A walk still running
    // inside a yield is told to stop at its next event first, so nothing goes on scanning
    // behind a closed window.
    scan->cancel();
    QWidget::closeEvent(event);
    emit endRequested();
}

void TSearchForm::setDialogs(TForm8* form8, TForm1* form1, TForm9* form9, TForm7* form7)
{
    foundList->setDetailsDialog(form8);
    delete std::exchange(detailsDialog, nullptr);
    if (form8) {
        detailsDialog = new DetailsDialogControl(m_services, *form8, {scanTab, menus, pages, infoTab, components},
                                                 {*foundList, *ignoreLists}, this);
    }
    scan->setDialogs(form8, form1);
    backup->setDialogs(form9, form7);
    fileActions->setFullList(form1);
}
