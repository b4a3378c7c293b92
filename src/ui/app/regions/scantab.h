// The tab "Skanowanie...": the found list, which fills it.
#pragma once

class QWidget;

namespace mtl::ui {

class CheckListBox;

struct ScanTab {
    CheckListBox* ListBox1 = nullptr;

    void setupUi(QWidget* page);
};

} // namespace mtl::ui
