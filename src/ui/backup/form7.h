// The backup countdown dialog: names the archive just made and fills a gauge in 40 timed
// steps before it closes itself. The interval depends on how many files were backed up, so a
// large backup stays on screen longer. "Anuluj" closes it at once; the archive is complete
// by the time it shows, so nothing is undone.
#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

class TForm7 : public QDialog {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);

    // What the dialog counts down for: the text of the count of files backed up ("1" for a
    // single file) and the found list's item count, read at the next show.
    void prepareCountdown(const QString& selectedText, long long listCount);

    // Shows the dialog modally and returns when it has closed. Tests replace the modal loop
    // through `runModal`, which then runs instead of it (with the dialog not shown).
    void showModally();
    std::function<void(TForm7&)> runModal;

    void FormShow();
    void ButtonClick();  // starts the countdown
    void Timer1Timer();
    void ButtonAnulujClick();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QProgressBar* Gauge = nullptr;
    QPushButton* Button = nullptr;
    QPushButton* ButtonAnuluj = nullptr;
    QTimer Timer1;
    // The short pause between the full gauge and the dialog's closing.
    QTimer closePause;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kSteps = 40;
    QString m_selectedText = QStringLiteral("0");
    long long m_listCount = 0;
    int m_ticks = 0;
};
