// The bottom of the main window: the progress gauge and the two status bars that share one
// place across the whole width, of which only one shows at a time.
#pragma once

class QLabel;
class QProgressBar;
class QWidget;

namespace mtl::ui {

struct StatusBar {
    QProgressBar* EncartaGauge = nullptr;
    QLabel* StatusSkanowania = nullptr;  // while scanning: the folder being searched
    QLabel* StatusGotowe = nullptr;      // otherwise: the details of the clicked file

    void setupUi(QWidget* window);

    // Shows the scanning bar or the ready bar, both emptied.
    void showScanning();
    void showReady();
};

} // namespace mtl::ui
