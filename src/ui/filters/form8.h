// The object details dialog: everything the program knows about one found file. Created once
// at start-up and shown modally as often as needed; its fields keep their contents.
//
// The fields the caller fills before showing (the file's own details and its risk pictures)
// are public, as are the controls the opening command sets. The reactions (the database
// lookup at each showing, stepping, the buttons and the report link) belong to
// DetailsDialogControl, which reaches the main window's parts they use.
#pragma once

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class TForm8 : public QDialog {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);

    // Runs `onShow` (the lookup), then shows the dialog modally and returns when it is closed.
    // Tests replace the modal loop through `runModal`, which then runs instead of it (with the
    // dialog not shown).
    void showModally();
    std::function<void(TForm8&)> runModal;
    std::function<void()> onShow;
    // Closes the dialog: ends the modal loop, or nothing when a test's runModal stands in.
    void closeDialog();
    // How many times the dialog has been closed by its reactions (for the tests' modal loop).
    int closeCount() const { return m_closeCount; }

    // Hides the three risk pictures.
    void hideAlerts();

    // Fields filled by the caller: name, type, size, path, comment, risk level, modification
    // time, attributes.
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label13;
    QLabel* Label14;
    QLabel* Label15;
    QLabel* Label16;
    // The three risk pictures in one place, at most one visible.
    QLabel* Alert_Niski;
    QLabel* Alert_Sredni;
    QLabel* Alert_Wysoki;

    // The position in the found list and the previous / next buttons, which the opening
    // command shows and enables (found list) or hides and disables (path ignore list).
    QLabel* Label18;
    QPushButton* Button4;
    QPushButton* Button5;

    // What the descriptions database says: signature, description, frequency bar, the
    // unlisted file's mark and report link, and the category pictures (codes 1..9).
    QLabel* Label21;
    QLabel* Label17;
    QProgressBar* Spotykalnosc;
    QLabel* Alert_Nieznany;
    QLabel* LabelWyslijRaport;
    QLabel* Typ_Internet;
    QLabel* Typ_Temp;
    QLabel* Typ_Raport;
    QLabel* Typ_Antywirus;
    QLabel* Typ_Rejestr;
    QLabel* Typ_Kopia;
    QLabel* Typ_Info;
    QLabel* Typ_Recent;
    QLabel* Typ_Media;
    // Category code 1..9 to its picture (index code - 1).
    std::array<QLabel*, 9> categoryPictures() const;

    // The name (editable, lower case) and the hidden type, frequency and category code.
    QLineEdit* Nazwa;
    QLineEdit* Rozszerzenie;
    QLabel* Label_Pos;
    QLabel* Label_Typ;
    QPlainTextEdit* MemoRaport;

    QPushButton* Button1;  // "Zamknij"
    QPushButton* Button2;  // "Idź do lokalizacji"
    QPushButton* Button3;  // "Opisy filtrów"
    QPushButton* Button6;  // "Otwórz plik"
    QPushButton* Button7;  // "Dodaj do filtra ignorow."

private:
    int m_closeCount = 0;
};
