/*
 * Creates the main window's tab control at a fixed place and adds seven empty sheets, each with an
 * object name and a caption. They are added in the order the tabs appear. The other regions then
 * fill these sheets with their controls.
 */
#include "ui/app/regions/pagecontrol.h"

#include "ui/widgets/controlbuilder.h"

#include <QTabWidget>

namespace mtl::ui {

namespace {

QWidget* makePage(QTabWidget* pages, const char* name, const QString& caption)
{
    // The page has no parent when it is created. addTab reparents it to the tab widget, which then
    // owns it and deletes it with itself.
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    pages->addTab(page, caption);
    return page;
}

} // namespace

void PageControl::setupUi(QWidget* window)
{
    PageControl1 = place(new QTabWidget(window), "PageControl1", {212, 32, 721, 430});
    // The sheets in their design order; the first one shows at start.
    TabSheet1 = makePage(PageControl1, "TabSheet1", QStringLiteral("Skanowanie..."));
    TabSheet3 = makePage(PageControl1, "TabSheet3", QStringLiteral("Wybór trybu"));
    TabSheet4 = makePage(PageControl1, "TabSheet4", QStringLiteral("Opisy filtrów"));
    TabSheet6 = makePage(PageControl1, "TabSheet6", QStringLiteral("Odzyskiwanie"));
    TabSheet7 = makePage(PageControl1, "TabSheet7", QStringLiteral("Ignorowania"));
    TabSheet2 = makePage(PageControl1, "TabSheet2", QStringLiteral("Ustawienia"));
    TabSheet5 = makePage(PageControl1, "TabSheet5", QStringLiteral("Info i Pomoc"));
    // Index 0 is TabSheet1, the first sheet added, so the scan list is the sheet shown at start.
    PageControl1->setCurrentIndex(0);

}

} // namespace mtl::ui
