// The tab "Opisy filtrów": the file-type descriptions list, the legend of its category
// icons, the sort switch and the search field.
#pragma once

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace mtl::ui {


struct DescriptionsTab {
    QTreeWidget* ListView = nullptr;
    QLabel* Image_blank = nullptr;
    QLabel* Image_tmp = nullptr;
    QLabel* Image_ie = nullptr;
    QLabel* Image_bak = nullptr;
    QLabel* Image_blokow = nullptr;
    QLabel* Image_log = nullptr;
    QLabel* Image_txt = nullptr;
    QLabel* Image_reg = nullptr;
    QCheckBox* Sorted = nullptr;
    QLineEdit* EditWyszukaj = nullptr;
    QPushButton* Button11 = nullptr;

    void setupUi(QWidget* page);
};

} // namespace mtl::ui
