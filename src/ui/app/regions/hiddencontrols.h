// The main window's hidden working controls: lists and fields that hold the program's state
// for the run without being shown, and the hidden buttons whose click (from code) runs an
// internal step.
#pragma once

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
    QStringList ListBox2;
    QStringList ListBox3;
    QStringList ListBox4;
    QStringList ListBoxUsuniete;
    QStringList ListBoxLiczbaUsunietych;
    QStringList ListBoxLOG;
    QStringList ListBoxPomocniczy;
    QStringList ListBoxKodHTML;
    QStringList ListBoxPomocniczyHTML;
    QString Edit1;
    QString Edit2;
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
