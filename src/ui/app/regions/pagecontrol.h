// The main window's page control and its seven sheets, in their design order.
#pragma once

class QTabWidget;
class QWidget;

namespace mtl::ui {

struct PageControl {
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;  // "Skanowanie..."
    QWidget* TabSheet3 = nullptr;  // "Wybór trybu"
    QWidget* TabSheet4 = nullptr;  // "Opisy filtrów"
    QWidget* TabSheet6 = nullptr;  // "Odzyskiwanie"
    QWidget* TabSheet7 = nullptr;  // "Ignorowania"
    QWidget* TabSheet2 = nullptr;  // "Ustawienia"
    QWidget* TabSheet5 = nullptr;  // "Info i Pomoc"

    void setupUi(QWidget* window);
};

} // namespace mtl::ui
