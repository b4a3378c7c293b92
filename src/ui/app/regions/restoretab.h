// The tab "Odzyskiwanie": the backup archives and the logs in the backup and log folders,
// with their commands and the restore progress bar.
#pragma once

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace mtl::ui {

class FileListBox;

struct RestoreTab {
    QLabel* Label43 = nullptr;
    QLabel* Label62 = nullptr;
    FileListBox* FileListBox1 = nullptr;
    QPushButton* Button23 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label63 = nullptr;
    FileListBox* FileListBox2 = nullptr;
    QPushButton* Button24 = nullptr;
    QPushButton* Button17 = nullptr;
    QProgressBar* ProgressBar2 = nullptr;

    void setupUi(QWidget* page);
};

} // namespace mtl::ui
