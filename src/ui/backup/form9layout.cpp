// Builds the advanced restore dialog's controls in their places.
#include "ui/backup/form9.h"

#include "ui/widgets/controlbuilder.h"
#include "ui/widgets/filelistbox.h"
#include "ui/widgets/radiogroup.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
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

void whiteOnBlack(QWidget* control)
{
    QPalette colours = control->palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, Qt::white);
    control->setPalette(colours);
}

} // namespace

void TForm9::setupUi()
{
    Label2 = makeLabel(this, "Label2", QStringLiteral("Dostępne pliki kopii zapasowych"), {8, 8, 250, 16});
    FileListBox1 = place(new mtl::ui::FileListBox(this), "FileListBox1", {8, 26, 250, 168});
    FileListBox1->setMask(QStringLiteral("*.mtb;*.backup"));
    FileListBox1->setShowIcons(true);
    FileListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    whiteOnBlack(FileListBox1);

    Label3 = makeLabel(this, "Label3", QStringLiteral("Data utworzenia kopii zapasowej:"), {268, 8, 306, 16});
    Edit2 = makeEdit(this, "Edit2", QString(), {268, 26, 306, 21});
    Edit2->setReadOnly(true);
    Label4 = makeLabel(this, "Label4", QStringLiteral("Informacje o plikach w kopii zapasowej:"), {268, 52, 306, 16});
    Edit1 = makeEdit(this, "Edit1", QString(), {268, 70, 306, 21});
    Edit1->setReadOnly(true);

    rgRestoreMode = place(new RadioGroup(QStringLiteral("Opcje odzyskiwania"),
                                         {QStringLiteral("Odzyskaj z nadpisywaniem istniejących plików"),
                                          QStringLiteral("Odzyskaj bez nadpisywania istniejących plików"),
                                          QStringLiteral("Nie odzyskuj"),
                                          QStringLiteral("Odzyskaj nawet jeśli istnieją"),
                                          QStringLiteral("Nie odzyskuj jeśli pliki już istnieją")},
                                         1, this),
                          "rgRestoreMode", {268, 96, 306, 98});
    rgRestoreMode->setItemIndex(0);

    gbRestorepath = place(new QGroupBox(QStringLiteral("Opcje odzyskiwania:"), this), "gbRestorepath",
                          {8, 198, 566, 84});
    rbOrigpath = place(new QRadioButton(QStringLiteral("Oryginalna lokalizacja (nadpis istniejących plików)"),
                                        gbRestorepath),
                       "rbOrigpath", {10, 18, 400, 18});
    rbOrigpath->setChecked(true);
    rbOtherPath = place(new QRadioButton(QStringLiteral("Inna lokalizacja:"), gbRestorepath), "rbOtherPath",
                        {10, 40, 120, 18});
    EdPath = makeEdit(gbRestorepath, "EdPath", QString(), {134, 38, 384, 21});
    EdPath->setEnabled(false);
    WskazFolder = makeButton(gbRestorepath, "WskazFolder", QStringLiteral("..."), {522, 38, 32, 21});
    CbFullPath = makeCheckBox(gbRestorepath, "CbFullPath", QStringLiteral("(łącznie z oryginalnymi ścieżkami)"),
                              false, {134, 62, 300, 18});
    CbFullPath->setEnabled(false);

    MeFiles = place(new QPlainTextEdit(this), "MeFiles", {8, 288, 566, 116});
    MeFiles->setReadOnly(true);
    MeFiles->setLineWrapMode(QPlainTextEdit::NoWrap);
    MeFiles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MeFiles->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    whiteOnBlack(MeFiles);

    Button3 = makeButton(this, "Button3", QStringLiteral("Odzyskaj pliki z wybranej kopii"), {8, 410, 210, 25});
    Button6 = makeButton(this, "Button6", QStringLiteral("Anuluj odzyskiwanie"), {224, 410, 160, 25});
    Button7 = makeButton(this, "Button7", QStringLiteral("Zamknij"), {494, 410, 80, 25});

    Label1 = makeLabel(this, "Label1",
                       QStringLiteral("Wybierz plik kopii zapasowej i naciśnij \"Odzyskaj pliki...\". "
                                      "Czekaj na komunikat ukończenia !"),
                       {8, 440, 566, 16});
    setBold(Label1);
    setTextColor(Label1, QColor(0, 0, 128));
    ProgressBar1 = place(new QProgressBar(this), "ProgressBar1", {8, 460, 566, 18});
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    // The hidden panel of the backup step, over the lower part of the dialog when shown.
    Panel3 = place(new QWidget(this), "Panel3", {8, 198, 566, 206});
    Panel3->setAutoFillBackground(true);
    FileListBox = place(new QListView(Panel3), "FileListBox", {4, 4, 300, 198});
    // The list is handed over whole, so it never lays out line by line.
    m_backupList = new QStringListModel(FileListBox);
    FileListBox->setModel(m_backupList);
    FileListBox->setUniformItemSizes(true);
    FileListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Button2 = makeButton(Panel3, "Button2", QStringLiteral("Tworzenie..."), {312, 4, 250, 24});
    Button4 = makeButton(Panel3, "Button4", QStringLiteral("Dodaj wszystko z folderu (nie korzystane)"),
                         {312, 32, 250, 24});
    Button5 = makeButton(Panel3, "Button5", QStringLiteral("Kasowanie listy (nie korzystane)"), {312, 60, 250, 24});
    rgBackupMode = place(new RadioGroup(QStringLiteral("Backup mode"),
                                        {QStringLiteral("bmAll"), QStringLiteral("bmIncremental")}, 1, Panel3),
                         "rgBackupMode", {312, 88, 250, 56});
    rgBackupMode->setItemIndex(0);
    BtnCancel = makeButton(Panel3, "BtnCancel", QStringLiteral("Anulowanie"), {312, 148, 120, 24});
    CbSaveFileID = makeCheckBox(Panel3, "CbSaveFileID", QStringLiteral("SaveFileID"), true, {440, 150, 120, 20});
    Panel3->setVisible(false);
}
