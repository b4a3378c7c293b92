// The main window's hidden working controls: lists and fields that hold the program's state
// for the run without being shown, and the hidden buttons whose click (from code) runs an
// internal step.
#pragma once

#include "core/results/deletion.h"

#include <QString>
#include <QStringList>

class QPushButton;
class QWidget;

namespace mtl::ui {

struct HiddenControls {
    QStringList ListBoxRozmiar;          // the size of each found file, in bytes
    QStringList ListBoxLiczbaZnalez;     // the found count of each scan of the run
    QStringList ListBoxDodajPodejrzane;  // one line per file moved aside to the ignore list
    QStringList ListaPorownana;
    // The run's full deletions: their byte totals (the lifetime one starting from the stored
    // total), the log blocks and the report tables, kept as typed records and rendered when
    // the log or the report is written.
    DeletionRecords deletions;
    QStringList ListBoxKodHTML;
    QString Edit1;  // the lifetime deleted bytes, as Label20 shows them
    QString Edit2;  // the bytes deleted in this run
    QString Edit3;
    QString EditKBznalezion;
    QString Kopiuj_Do;
    QString LabelBAK_Katalog;
    QString LabelLOG_Katalog;
    QString LabelProgres = QStringLiteral("0");
    QString DataSystemowa;
    QString LabelIloscZnalez;
    QString Zaznaczone = QStringLiteral("0");
    QString KeyID;
    // Once the mask editor has sorted the mode's list, every list loaded later stays sorted.
    bool filtersSorted = false;

    QPushButton* UsunNormalnie = nullptr;
    QPushButton* UsunSzybko = nullptr;
    QPushButton* Button15 = nullptr;

    void setupUi(QWidget* window);
    // Empties every hidden list.
    void clearLists();
};

} // namespace mtl::ui
