// Panels that stand hidden over the page control until a command shows them: the location
// panel, the browser-cache hint and the scan error panel with its texts.
#pragma once

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace mtl::ui {

struct FloatingPanels {
    QFrame* PanelLokalizacja = nullptr;
    QFrame* WskazTemporary = nullptr;
    QFrame* PanelError = nullptr;
    // The location panel's folder field and its two buttons.
    QLineEdit* EditLokalizacja = nullptr;
    QPushButton* Button32 = nullptr;
    QPushButton* Button33 = nullptr;
    // The browser-cache panel's texts and its three buttons.
    QLabel* Label87 = nullptr;
    QLabel* Label88 = nullptr;
    QLabel* Label89 = nullptr;
    QPushButton* GetTemporary_Generuj = nullptr;
    QPushButton* GetTemporary_SamWskaz = nullptr;
    QPushButton* GetTemporary_Anuluj = nullptr;
    // The error panel's controls: the folder where the walk stopped, the link and "Zamknij".
    QLabel* LabelErrorPath = nullptr;
    QLabel* Label93 = nullptr;
    QPushButton* ButtonError = nullptr;

    // The page the error panel's link leads to.
    static constexpr const char* kErrorLink = "http://support.microsoft.com/kb/309531/PL/";

    void setupUi(QWidget* window);
};

} // namespace mtl::ui
