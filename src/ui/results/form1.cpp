/*
 * Builds the full-list dialog, an 832×238 window centred on the primary screen. A single-selection
 * list with white text on black fills it with no margins, and a right-click menu holds three
 * actions. The open and go-to-folder actions act only on a current row that is also selected. They
 * also need the shell, and for opening the dialogs too, passed earlier by setPlatform. showModally
 * runs the runModal hook when one is set, and otherwise the dialog's own exec loop.
 */
#include "ui/results/form1.h"

#include "core/platform/shell.h"
#include "core/results/fileactions.h"
#include "ui/platform/pathtext.h"
#include "ui/results/openfile.h"
#include "ui/widgets/checklistbox.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPalette>
#include <QScreen>
#include <QVBoxLayout>

TForm1::TForm1(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Wszystkie znalezione pliki     "));
    resize(832, 238);
    // Centres by moving the window's own centre onto the available area's centre. Without a
    // primary screen the default position stays.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    ListBox2 = new mtl::ui::CheckListBox(this, mtl::ui::CheckListBox::Boxes::None);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette colours = ListBox2->palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, Qt::white);
    ListBox2->setPalette(colours);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListBox2);

    PelnaLista = new QMenu(this);
    PelnaLista->setObjectName(QStringLiteral("PelnaLista"));
    // Creates a menu action with its caption and object name, and connects it straight to a member
    // handler. These connections do not go through connectGuarded.
    const auto add = [this](const char* name, const QString& caption, void (TForm1::*handler)()) {
        QAction* action = PelnaLista->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        // Nothing here can fail in a way the user could act on: the desktop reports its own.
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    Otwrzplik1 = add("Otwrzplik1", QStringLiteral("Uruchom zaznaczony plik"), &TForm1::Otwrzplik1Click);
    Iddolokalizacjipliku1 =
        add("Iddolokalizacjipliku1", QStringLiteral("Idź do lokalizacji pliku"), &TForm1::Iddolokalizacjipliku1Click);
    PelnaLista->addSeparator();
    Sortujalfabetycznielist1 = add("Sortujalfabetycznielist1", QStringLiteral("Sortuj alfabetycznie listę "),
                                   &TForm1::Sortujalfabetycznielist1Click);
    ListBox2->setContextMenuPolicy(Qt::CustomContextMenu);
    // The click point is in viewport coordinates, so it is mapped to the screen before the menu
    // pops up there.
    connect(ListBox2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PelnaLista->popup(ListBox2->viewport()->mapToGlobal(at)); });
}

void TForm1::showModally()
{
    // A set hook replaces exec entirely, so the window is never shown.
    if (runModal)
        runModal(*this);
    else
        exec();
}

QString TForm1::selectedPath() const
{
    const int row = ListBox2->currentRow();
    // Both a current row and a selection are needed: a current row that was deselected yields an
    // empty path.
    if (ListBox2->count() == 0 || row < 0 || !ListBox2->isSelected(row)) return {};
    return ListBox2->line(row);
}

void TForm1::Otwrzplik1Click()
{
    const QString path = selectedPath();
    // Opening uses the dialogs as well as the shell; going to the folder in the next method needs
    // only the shell.
    if (path.isEmpty() || !m_shell || !m_dialogs) return;
    mtl::ui::openFoundFile(*m_shell, *m_dialogs, mtl::ui::toBytes(path));
}

void TForm1::Iddolokalizacjipliku1Click()
{
    const QString path = selectedPath();
    if (path.isEmpty() || !m_shell) return;
    // Opens the folder part of the path, not the file.
    m_shell->open(mtl::folderPart(mtl::ui::toBytes(path)));
}

// Sorts only this window's copy of the list.
void TForm1::Sortujalfabetycznielist1Click() { ListBox2->setSorted(true); }
