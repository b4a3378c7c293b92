// Builds the advanced restore dialog's controls in their places.
#include "ui/backup/form9.h"

#include "ui/widgets/controlbuilder.h"
#include "ui/widgets/filelistbox.h"
#include "ui/widgets/radiogroup.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>

using namespace mtl::ui;

namespace {

// Works on a copy of the control's palette and changes only the Base and Text roles, which fill
// the list or text area and draw its text. It then assigns the copy back, so the control's other
// colours stay as they were.
void whiteOnBlack(QWidget* control)
{
    QPalette colours = control->palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, Qt::white);
    control->setPalette(colours);
}

} // namespace

// The four numbers given for each control read as left, top, width and height inside its parent.
// For example, the right column starts at 228, which is 8 past the list's 8 + 212, and it ends at
// 574, as Button7 does at 494 + 80. The member pointers start as nullptr, so the handlers can use
// them only after this has run.
void TForm9::setupUi()
{
    Label2 = makeLabel(this, "Label2", QStringLiteral("Dostępne pliki kopii zapasowych"), {8, 8, 216, 16});
    FileListBox1 = place(new mtl::ui::FileListBox(this), "FileListBox1", {8, 26, 212, 180});
    FileListBox1->setMask(QStringLiteral("*.mtb;*.backup"));
    FileListBox1->setShowIcons(true);
    // At most one archive can be selected at a time, so selectedArchive() never has to choose
    // between several.
    FileListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    whiteOnBlack(FileListBox1);

    Label3 = makeLabel(this, "Label3", QStringLiteral("Data utworzenia kopii zapasowej:"), {228, 8, 346, 16});
    Edit2 = makeEdit(this, "Edit2", QString(), {228, 26, 346, 21});
    // Read-only stops typing but still passes clicks and double clicks to the field, which
    // Edit2Click and Edit2DblClick react to.
    Edit2->setReadOnly(true);
    Label4 = makeLabel(this, "Label4", QStringLiteral("Informacje o plikach w kopii zapasowej:"), {228, 52, 346, 16});
    Edit1 = makeEdit(this, "Edit1", QString(), {228, 70, 346, 21});
    Edit1->setReadOnly(true);

    rgRestoreMode = place(new RadioGroup(QStringLiteral("Opcje odzyskiwania"),
                                         {QStringLiteral("Odzyskaj z nadpisywaniem istniejących plików"),
                                          QStringLiteral("Odzyskaj bez nadpisywania istniejących plików"),
                                          QStringLiteral("Nie odzyskuj"),
                                          QStringLiteral("Odzyskaj nawet jeśli istnieją"),
                                          QStringLiteral("Nie odzyskuj jeśli pliki już istnieją")},
                                         1, this),
                          "rgRestoreMode", {228, 96, 346, 110});
    // The longest choice needs the room a right margin would keep empty.
    rgRestoreMode->layout()->setContentsMargins(6, 2, 0, 2);
    // Starts on the first choice, overwriting existing files, so a rule is set before the user
    // picks one.
    rgRestoreMode->setItemIndex(0);

    gbRestorepath = place(new QGroupBox(QStringLiteral("Opcje odzyskiwania:"), this), "gbRestorepath",
                          {8, 210, 566, 84});
    rbOrigpath = place(new QRadioButton(QStringLiteral("Oryginalna lokalizacja (nadpis istniejących plików)"),
                                        gbRestorepath),
                       "rbOrigpath", {10, 18, 400, 18});
    rbOrigpath->setChecked(true);
    // Both buttons are children of gbRestorepath, and Qt radio buttons are exclusive among their
    // siblings, so checking one unchecks the other.
    rbOtherPath = place(new QRadioButton(QStringLiteral("Inna lokalizacja:"), gbRestorepath), "rbOtherPath",
                        {10, 40, 134, 18});
    EdPath = makeEdit(gbRestorepath, "EdPath", QString(), {146, 38, 372, 21});
    // EdPath starts disabled to match the original location checked above, since the folder
    // matters only for "Inna lokalizacja:".
    EdPath->setEnabled(false);
    WskazFolder = makeButton(gbRestorepath, "WskazFolder", QStringLiteral("..."), {522, 38, 32, 21});
    CbFullPath = makeCheckBox(gbRestorepath, "CbFullPath", QStringLiteral("(łącznie z oryginalnymi ścieżkami)"),
                              false, {146, 62, 300, 18});
    // CbFullPath also starts disabled, for the same reason as EdPath.
    CbFullPath->setEnabled(false);

    MeFiles = place(new QPlainTextEdit(this), "MeFiles", {8, 300, 566, 88});
    MeFiles->setReadOnly(true);
    // Without wrapping, each listed path stays on one line and is reached with the horizontal bar.
    MeFiles->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Scroll bars that are always on keep the text area the same size whether or not the content
    // overflows.
    MeFiles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MeFiles->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    whiteOnBlack(MeFiles);

    Button3 = makeButton(this, "Button3", QStringLiteral("Odzyskaj pliki z wybranej kopii"), {8, 394, 210, 25});
    Button6 = makeButton(this, "Button6", QStringLiteral("Anuluj odzyskiwanie"), {224, 394, 160, 25});
    Button7 = makeButton(this, "Button7", QStringLiteral("Zamknij"), {494, 394, 80, 25});

    Label1 = makeLabel(this, "Label1",
                       QStringLiteral("Wybierz plik kopii zapasowej i naciśnij \"Odzyskaj pliki...\". "
                                      "Czekaj na komunikat ukończenia !"),
                       {8, 424, 566, 32});
    // Two lines: at a desktop's usual size the first hint is wider than the dialog.
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBold(Label1);
    setTextColor(Label1, QColor(0, 0, 128));
    ProgressBar1 = place(new QProgressBar(this), "ProgressBar1", {8, 460, 566, 18});
    // A 0 to 100 range takes a percentage directly.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    // The hidden panel of the backup step, over the lower part of the dialog when shown.
    Panel3 = place(new QWidget(this), "Panel3", {8, 210, 566, 178});
    // Panel3 starts at 8, 210 and is 178 high, so it reaches 388. It covers gbRestorepath (210 to
    // 294) and MeFiles (300 to 388). Without a filled background those controls would show through
    // it.
    Panel3->setAutoFillBackground(true);
    FileListBox = place(new QListView(Panel3), "FileListBox", {4, 4, 266, 170});
    // The list is handed over whole, so it never lays out line by line.
    m_backupList = new QStringListModel(FileListBox);
    FileListBox->setModel(m_backupList);
    // With uniform sizes the view measures one row for all of them, which keeps a long list quick
    // to show.
    FileListBox->setUniformItemSizes(true);
    // Entries cannot be edited in place; the list is meant to come whole through setBackupList.
    FileListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Button2 = makeButton(Panel3, "Button2", QStringLiteral("Tworzenie..."), {278, 4, 284, 24});
    Button4 = makeButton(Panel3, "Button4", QStringLiteral("Dodaj wszystko z folderu (nie korzystane)"),
                         {278, 30, 284, 24});
    Button5 = makeButton(Panel3, "Button5", QStringLiteral("Kasowanie listy (nie korzystane)"), {278, 56, 284, 24});
    rgBackupMode = place(new RadioGroup(QStringLiteral("Backup mode"),
                                        {QStringLiteral("bmAll"), QStringLiteral("bmIncremental")}, 1, Panel3),
                         "rgBackupMode", {278, 82, 284, 62});
    // Starts on the first backup mode, bmAll.
    rgBackupMode->setItemIndex(0);
    BtnCancel = makeButton(Panel3, "BtnCancel", QStringLiteral("Anulowanie"), {278, 150, 120, 24});
    CbSaveFileID = makeCheckBox(Panel3, "CbSaveFileID", QStringLiteral("SaveFileID"), true, {406, 152, 156, 20});
    // Hidden at start, so the restore controls underneath are the ones in use.
    Panel3->setVisible(false);
}
