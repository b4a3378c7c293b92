// The tab "Ignorowania": the path ignore list and the mask ignore list, their fields,
// buttons and counters.
#pragma once

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace mtl::ui {

class CheckListBox;

struct IgnoreTab {
    QLineEdit* Edit6 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button31 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QPushButton* Button16 = nullptr;
    QLabel* Label_Ignorowan = nullptr;
    QLabel* Label_IgnorowanTypy = nullptr;
    CheckListBox* ListaIgnorowania = nullptr;
    CheckListBox* ListBoxIgnorujTypy = nullptr;

    void setupUi(QWidget* page);
};

} // namespace mtl::ui
