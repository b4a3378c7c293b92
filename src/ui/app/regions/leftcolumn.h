// The main window's left column and top right: the start and quick-delete buttons, the folder
// tree, the status line, the risk alert, the pause / full list / background buttons, the
// animation with the scan clock, and the close button.
#pragma once

class QLabel;
class QPushButton;
class QWidget;

namespace mtl::ui {

class AnimationControl;
class FolderTree;

struct LeftColumn {
    QPushButton* RozpocznijSkanowanie = nullptr;
    QPushButton* SpeedButton4 = nullptr;
    FolderTree* DhCheckFolder1 = nullptr;
    QLabel* Label12 = nullptr;  // the status line
    QLabel* LabelAlerty = nullptr;
    // The three alert pictures stand in one place; at most one of them is visible.
    QLabel* Alert_Niski = nullptr;
    QLabel* Alert_Sredni = nullptr;
    QLabel* Alert_Wysoki = nullptr;
    QPushButton* btnStop = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Praca_W_Tle = nullptr;
    AnimationControl* Animacja = nullptr;
    QLabel* Label27 = nullptr;  // the scan clock
    QPushButton* Button1 = nullptr;  // "Zamknij program", at the top right

    void setupUi(QWidget* window);

    // Hides the three alert pictures and sets `LabelAlerty` to "-" (its colour stays). Many
    // commands end with it.
    void resetAlert();
    // The folder tree's hint starts off; the first folder choice turns it on.
    void showFolderTreeHint();
};

} // namespace mtl::ui
