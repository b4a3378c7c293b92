// The tab "Wybór trybu": the mode's mask list with its count, the nine scan modes in one
// exclusive group, the settings save button, and the mask editor panel that covers the
// mode group while it is open.
#pragma once

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace mtl {
struct ScanMode;
}

namespace mtl::ui {

class CheckListBox;

struct ModeTab {
    QLabel* Label_LiczbaFiltrow = nullptr;
    CheckListBox* ListBoxFiltry = nullptr;
    QGroupBox* modeGroupBox = nullptr;   // "Wybór trybu skanowania dysku"
    QButtonGroup* modeButtons = nullptr;  // the nine mode radio buttons, one exclusive group
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QRadioButton* RadioButton5 = nullptr;
    QRadioButton* RadioButton6 = nullptr;
    QRadioButton* RadioButton7 = nullptr;
    QRadioButton* RadioButton8 = nullptr;
    QRadioButton* RadioButton9 = nullptr;
    QPushButton* ZapiszWyborTrybu = nullptr;
    QPushButton* Button25 = nullptr;
    QFrame* PanelEdytorFiltrow = nullptr;
    QLabel* ImageDodajFiltr = nullptr;
    QLabel* Label_EdytowanyTryb = nullptr;
    QLabel* LabelKomunikat = nullptr;
    QLineEdit* EditSzukajFiltra = nullptr;
    QLineEdit* EditDodajFiltr = nullptr;
    QPushButton* Button10 = nullptr;
    QPushButton* Button27 = nullptr;
    QPushButton* Button14 = nullptr;
    QPushButton* Button20 = nullptr;
    QPushButton* Button29 = nullptr;

    void setupUi(QWidget* page);

    // The radio button of a scan mode.
    QRadioButton* modeButton(const ScanMode& mode) const;
};

} // namespace mtl::ui
