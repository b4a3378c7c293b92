/*
 * A frameless, always-on-top countdown dialog. prepareCountdown stores the count text and the list
 * size, and showing the dialog runs FormShow, which asks countdownInterval for a timer interval.
 * When one comes back, ButtonClick resets the gauge and starts Timer1; each tick moves the gauge
 * one of kSteps, and at the last Timer1 stops and closePause accepts the dialog 100 ms later.
 * Anuluj stops both timers and rejects.
 */
#include "ui/backup/form7.h"

#include "core/backup/backupcommand.h"
#include "ui/widgets/controlbuilder.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

TForm7::TForm7(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    using namespace mtl::ui;
    setObjectName(QStringLiteral("TForm7"));
    setFixedSize(394, 144);
    // Centred on the primary screen's free area; with no screen it stays where Qt put it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Label1 = makeLabel(this, "Label1", QStringLiteral("Przygotowanie pliku (plików) do skopiowania..."),
                       {12, 10, 370, 16});
    setBold(Label1);
    Label2 = makeLabel(this, "Label2", QStringLiteral("Plik kopii:"), {12, 32, 370, 16});
    Label3 = makeLabel(this, "Label3", QStringLiteral("Lokalizacja: "), {12, 50, 370, 16});
    Label4 = makeLabel(this, "Label4", QStringLiteral("Komunikaty:  kompresowanie"), {12, 72, 196, 16});
    Label5 = makeLabel(this, "Label5", QStringLiteral("?"), {210, 72, 66, 16});
    setBold(Label5);
    setTextColor(Label5, Qt::red);
    Label6 = makeLabel(this, "Label6", QStringLiteral("plików"), {280, 72, 60, 16});
    Gauge = place(new QProgressBar(this), "Gauge", {12, 94, 370, 16});
    Gauge->setTextVisible(false);
    Gauge->setRange(0, 100);
    Gauge->setValue(0);
    Button = makeButton(this, "Button", QStringLiteral("Odliczaj"), {12, 114, 80, 24});
    // The start button is hidden; FormShow runs its handler itself.
    Button->setVisible(false);
    ButtonAnuluj = makeButton(this, "ButtonAnuluj", QStringLiteral("Anuluj"), {302, 114, 80, 24});

    Timer1.setObjectName(QStringLiteral("Timer1"));
    // 40 ms is only the starting value; FormShow replaces it with the computed interval before the
    // timer starts.
    Timer1.setInterval(40);
    closePause.setObjectName(QStringLiteral("closePause"));
    closePause.setSingleShot(true);
    closePause.setInterval(100);
    // Nothing here can fail in a way the user could act on, so plain connections serve.
    connect(Button, &QPushButton::clicked, this, &TForm7::ButtonClick);
    connect(ButtonAnuluj, &QPushButton::clicked, this, &TForm7::ButtonAnulujClick);
    connect(&Timer1, &QTimer::timeout, this, &TForm7::Timer1Timer);
    // The pause ends the dialog as accepted, which tells it apart from Anuluj's rejection.
    connect(&closePause, &QTimer::timeout, this, [this] { done(QDialog::Accepted); });
}

void TForm7::prepareCountdown(const QString& selectedText, long long listCount)
{
    m_selectedText = selectedText;
    m_listCount = listCount;
}

void TForm7::showModally()
{
    if (runModal)
        runModal(*this);
    else
        exec();
}

void TForm7::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm7::paintEvent(QPaintEvent* event)
{
    // The background picture: a soft light gradient under the texts.
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(236, 242, 250));
    gradient.setColorAt(1, QColor(196, 210, 232));
    painter.fillRect(rect(), gradient);
    painter.setPen(QColor(90, 110, 150));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QDialog::paintEvent(event);
}

void TForm7::FormShow()
{
    // With no interval the timer never starts, Label5 keeps "?" and the dialog stays open until
    // Anuluj or a close.
    const auto interval = mtl::backup::countdownInterval(m_selectedText.toStdString(), m_listCount);
    if (!interval) return;
    Timer1.setInterval(*interval);
    ButtonClick();
}

void TForm7::ButtonClick()
{
    Label5->setText(m_selectedText);
    Gauge->setMaximum(kSteps);
    Gauge->setValue(0);
    m_ticks = 0;
    // The pause is stopped so a restart during the closing pause does not close the dialog on the
    // old run.
    closePause.stop();
    Timer1.start();
    Label1->setText(QStringLiteral("Tworzenie kopii bezpieczeństwa plików..."));
}

void TForm7::Timer1Timer()
{
    ++m_ticks;
    // min keeps the gauge at 40 at most: tick 40 fills it, stops Timer1 and starts the pause.
    Gauge->setValue(std::min(m_ticks, kSteps));
    if (m_ticks < kSteps) return;
    Timer1.stop();
    closePause.start();
}

void TForm7::ButtonAnulujClick()
{
    // Both timers stop so neither a tick nor the pending accept follows the rejection.
    Timer1.stop();
    closePause.stop();
    done(QDialog::Rejected);
}
