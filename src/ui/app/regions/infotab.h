// The tab "Info i Pomoc": the logo and the program's description, the links, the database
// update controls and the database version group.
#pragma once

#include <QStringList>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace mtl::ui {


struct InfoTab {
    QLabel* Logo = nullptr;
    QLabel* Info = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label55 = nullptr;
    QLabel* Label41 = nullptr;
    QLabel* Label60 = nullptr;
    QLabel* Label75 = nullptr;
    QLabel* Label76 = nullptr;
    QLabel* Label61 = nullptr;
    QLabel* Label80 = nullptr;
    QLabel* LabelAktualizacjaInfo = nullptr;
    QLabel* LabelPostep = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* PobierzBaze = nullptr;
    QPushButton* Instaluj = nullptr;
    QLabel* Label37 = nullptr;
    QLabel* Label91 = nullptr;
    QLabel* Label92 = nullptr;
    QPushButton* Button34 = nullptr;
    QGroupBox* GroupBox8 = nullptr;  // "Wersja bazy i modułów"
    QLabel* Label39 = nullptr;
    QLabel* Label38 = nullptr;
    QLabel* Label51 = nullptr;
    QLabel* Label52 = nullptr;
    QLabel* Label82 = nullptr;
    QLabel* Label83 = nullptr;
    QLabel* Label84 = nullptr;
    QLabel* Label85 = nullptr;
    QLabel* Sygnatura_Status = nullptr;
    QLabel* Sygnatura_WersjaCODE = nullptr;
    QLabel* Sygnatura_WersjaMODE = nullptr;
    QLabel* Sygnatura_Data = nullptr;
    QLabel* RoznicaDat = nullptr;
    QLabel* Sygnatura_Uzywane = nullptr;
    QLabel* Sygnatura_Wszystkie = nullptr;
    QLabel* Sygnatura_Spyware = nullptr;
    QLabel* Sygnatura_Pornware = nullptr;

    void setupUi(QWidget* page);
    // The five lines of the fading text `Info`, in the order they are shown.
    static QStringList infoLines();
};

} // namespace mtl::ui
