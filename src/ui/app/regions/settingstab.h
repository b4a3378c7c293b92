// The tab "Ustawienia": the main options, the disk monitor's options, the compression
// choice, the found-list file buttons, the backup and log folders and the scan path.
#pragma once

// Forward declarations are enough for the pointer members here. The full Qt headers are included
// only in the source file.
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace mtl::ui {

// RadioGroup is declared forward for the same reason: only a pointer to it is held.
class RadioGroup;

// Every pointer is null until setupUi(QWidget*) runs. After that each points to a widget whose
// parent is the tab's page or one of its group boxes, so the widgets are deleted with the page.
struct SettingsTab {
    QGroupBox* GroupBox5 = nullptr;  // "Ustawienia główne"
    QCheckBox* CheckBox141 = nullptr;
    // Starts with the text "2570000", a size in bytes per its label and hint.
    QLineEdit* EditRozmiarIgnorowania = nullptr;
    QCheckBox* CheckBox122 = nullptr;
    QCheckBox* CheckBox100 = nullptr;
    QCheckBox* CheckBox102 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBoxSpeed = nullptr;
    QCheckBox* CheckBoxDzwieki = nullptr;
    QLabel* Label81 = nullptr;
    QLineEdit* EditAntywirus = nullptr;
    QPushButton* Button8 = nullptr;
    QLabel* Label74 = nullptr;
    QLineEdit* EditSkin = nullptr;
    QPushButton* Button30 = nullptr;
    QCheckBox* cbRecursive = nullptr;
    QCheckBox* CheckBox144 = nullptr;
    QCheckBox* CheckBox145 = nullptr;
    QCheckBox* CheckBox146 = nullptr;
    QCheckBox* CheckBox148 = nullptr;
    QCheckBox* CheckBox149 = nullptr;
    // Created unchecked and hidden right away, so it can be read but never shows.
    QCheckBox* CheckBox147 = nullptr;
    QCheckBox* CheckBox103 = nullptr;
    QCheckBox* CheckBox99 = nullptr;
    QCheckBox* CheckBoxUpdate = nullptr;
    // Starts with the text "21", a count of days per its label.
    QLineEdit* EditWiekBazy = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QLabel* Label40 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button35 = nullptr;
    QGroupBox* GroupBox6 = nullptr;  // "Ustawienia - Monitor Czystości Dysku"
    QCheckBox* CheckBox2 = nullptr;
    QLabel* Label66 = nullptr;
    QLineEdit* EditDysk = nullptr;
    QLabel* Label67 = nullptr;
    QLineEdit* EditTemporary = nullptr;
    QPushButton* Button28 = nullptr;
    QPushButton* Button26 = nullptr;
    // Four compression choices; setupUi(QWidget*) selects item 0.
    RadioGroup* rgCompressionLevel = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QGroupBox* GroupBox4 = nullptr;  // backup and log folders
    QLabel* Label44 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLabel* Label42 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QPushButton* Button18 = nullptr;
    QPushButton* Button19 = nullptr;
    // Read-only, and starts at the home folder with a trailing slash.
    QLineEdit* SkanujDysk = nullptr;
    // The page's default push button.
    QPushButton* ZapiszUstawienia = nullptr;

    void setupUi(QWidget* page);
};

} // namespace mtl::ui
