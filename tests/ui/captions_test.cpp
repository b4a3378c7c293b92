// Every caption of every window fits its place. The windows are built as the program builds
// them, with the default look (no skin), and measured with the fonts a desktop gives a program
// that sets none of its own: labels, push buttons, check boxes, radio buttons, group titles and
// tabs must show their whole text. Hidden parts are measured too, since they show later.
// A failure lists every clipped caption with the size it needs and the size it has.
#include "backupwindow.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <optional>

using namespace mtl;
using namespace mtl::test;

namespace {

// The family the tests measure with; a desktop without its own theme resolves its sans-serif
// default to it (fonts-dejavu-core).
const QString kDesktopFamily = QStringLiteral("DejaVu Sans");

struct Clipped {
    QString window, control, text;
    QSize needed, given;
};

// Names a control for the report: its own name, or its nearest named ancestor and its class
// for a nameless caption.
QString controlName(const QWidget* control)
{
    if (!control->objectName().isEmpty()) return control->objectName();
    QString path = QString::fromLatin1(control->metaObject()->className());
    for (const QWidget* up = control->parentWidget(); up; up = up->parentWidget()) {
        if (!up->objectName().isEmpty()) return up->objectName() + QLatin1Char('/') + path;
    }
    return path;
}

// Layouts are set in motion only when a window shows, and a tab's page gets its size only
// when the tab is chosen (the shown one has it); the hidden parts are laid out here the way
// showing them would.
void layOut(QWidget* window)
{
    QList<QWidget*> all = window->findChildren<QWidget*>();
    all.prepend(window);
    const auto activateAll = [&all] {
        for (QWidget* widget : std::as_const(all)) {
            if (!widget->layout()) continue;
            widget->layout()->invalidate();
            widget->layout()->activate();
        }
    };
    activateAll();
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i) tabs->widget(i)->setGeometry(tabs->currentWidget()->geometry());
    activateAll();
}

// A push button's caption is drawn centred in the style's contents rectangle and cut at its
// edges; it needs the text plus the style's button margin across and the text's height down.
// (The style's size hint would also ask for a minimum width of its own, which clips nothing.)
QSize pushButtonNeeds(const QPushButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    option.features = QStyleOptionButton::None;
    if (button.autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button.isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    if (button.isFlat()) option.features |= QStyleOptionButton::Flat;
    QSize content = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    if (!button.icon().isNull()) {
        content.rwidth() += option.iconSize.width() + 4;
        content.rheight() = std::max(content.height(), option.iconSize.height());
    }
    const QRect inside = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    const int margin = button.style()->pixelMetric(QStyle::PM_ButtonMargin, &option, &button);
    return {content.width() + margin + (button.width() - inside.width()),
            content.height() + (button.height() - inside.height())};
}

// A check box or radio button: the indicator, its spacing and the text with the focus frame's
// room across (its size hint), and the taller of indicator and text down.
QSize indicatorButtonNeeds(const QAbstractButton& button)
{
    const QSize text = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    const bool radio = qobject_cast<const QRadioButton*>(&button) != nullptr;
    const int indicator =
        button.style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight,
                                    nullptr, &button);
    return {button.sizeHint().width(), std::max(text.height(), indicator)};
}

// A label on one line needs its size hint (text, indent, margins and frame); a wrapped one
// needs its longest word across and the height its text takes at its own width.
QSize labelNeeds(const QLabel& label)
{
    if (!label.wordWrap()) return label.sizeHint();
    return {label.minimumSizeHint().width(), label.heightForWidth(label.width())};
}

// A group's title with the style's room around it, as the group would ask for it.
QSize groupTitleNeeds(const QGroupBox& group)
{
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.textAlignment = group.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    const QFontMetrics metrics = group.fontMetrics();
    const QSize title(metrics.horizontalAdvance(group.title()) + metrics.horizontalAdvance(QLatin1Char(' ')),
                      metrics.height());
    const QSize needed = group.style()->sizeFromContents(QStyle::CT_GroupBox, &option, title, &group);
    return {needed.width(), std::min(needed.height(), group.height())};  // the title's line only
}

struct Caption {
    QString text;
    QSize needed;
};

std::optional<Caption> captionOf(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        const bool picture = !label->pixmap().isNull();
        if (picture || label->text().isEmpty()) return std::nullopt;
        return Caption{label->text(), labelNeeds(*label)};
    }
    if (auto* button = qobject_cast<const QPushButton*>(control)) {
        if (button->text().isEmpty()) return std::nullopt;
        return Caption{button->text(), pushButtonNeeds(*button)};
    }
    if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control)) {
        auto* button = static_cast<const QAbstractButton*>(control);
        if (button->text().isEmpty()) return std::nullopt;
        return Caption{button->text(), indicatorButtonNeeds(*button)};
    }
    if (auto* group = qobject_cast<const QGroupBox*>(control)) {
        if (group->title().isEmpty()) return std::nullopt;
        return Caption{group->title(), groupTitleNeeds(*group)};
    }
    if (auto* tabs = qobject_cast<const QTabBar*>(control)) {
        // The tabs sit side by side; when they need more than the bar's width, the last ones
        // go behind scroll arrows.
        QStringList captions;
        for (int i = 0; i < tabs->count(); ++i) captions << tabs->tabText(i);
        return Caption{captions.join(QLatin1Char('|')), {tabs->sizeHint().width(), 0}};
    }
    return std::nullopt;
}

// The room a caption has: its control's part inside its parent, since the parent cuts off
// whatever reaches past its edges.
QSize givenSize(const QWidget* control)
{
    const QWidget* parent = control->parentWidget();
    if (qobject_cast<const QTabBar*>(control)) return {parent ? parent->width() : control->width(), 0};
    if (!parent || control->isWindow()) return control->size();
    return control->geometry().intersected(parent->rect()).size();
}

// Measures one control's caption; a caption that does not fit is added to the list.
void checkCaption(const QString& window, const QWidget* control, QList<Clipped>& clipped)
{
    const auto caption = captionOf(control);
    if (!caption) return;
    const QSize given = givenSize(control);
    if (caption->needed.width() <= given.width() && caption->needed.height() <= given.height()) return;
    clipped.append({window, controlName(control), caption->text, caption->needed, given});
}

QString report(const QList<Clipped>& clipped)
{
    QString text = QStringLiteral("%1 clipped caption(s):").arg(clipped.size());
    for (const Clipped& one : clipped) {
        text += QStringLiteral("\n  %1 %2 \"%3\": needs %4x%5, has %6x%7")
                    .arg(one.window, one.control, QString(one.text).replace(QLatin1String("\r\n"), QLatin1String("\\n")))
                    .arg(one.needed.width())
                    .arg(one.needed.height())
                    .arg(one.given.width())
                    .arg(one.given.height());
    }
    return text;
}

// The five windows of the program, built and wired as the program entry does, the main
// window shown, and every layout set in motion.
struct ProgramWindows {
    BackupWindow w;
    QList<std::pair<QString, QWidget*>> all;

    ProgramWindows()
    {
        w.form().show();
        all = {{QStringLiteral("SearchForm"), &w.form()},
               {QStringLiteral("TForm1"), w.form1.get()},
               {QStringLiteral("TForm7"), w.form7.get()},
               {QStringLiteral("TForm8"), w.form8.get()},
               {QStringLiteral("TForm9"), w.form9.get()}};
        for (const auto& [name, window] : all) layOut(window);
    }
    QWidget* window(const QString& name) const
    {
        for (const auto& [own, window] : all)
            if (own == name) return window;
        return nullptr;
    }
};

void addFontRows(const QFont& startFont)
{
    QTest::addColumn<QFont>("font");
    // What the test platform starts with, what Qt on X11 takes without a desktop theme, and
    // the common size a desktop sets.
    QTest::newRow("test platform default") << startFont;
    QTest::newRow("DejaVu Sans 9") << QFont(kDesktopFamily, 9);
    QTest::newRow("DejaVu Sans 10") << QFont(kDesktopFamily, 10);
}

void failOnClipped(const QList<Clipped>& clipped)
{
    if (clipped.isEmpty()) return;
    // The list can outgrow a failure message's room: the whole of it goes to the log first.
    qWarning().noquote() << report(clipped);
    QFAIL(qPrintable(report(clipped)));
}

// Texts the program puts into captions of a fixed place while it runs, at their longest:
// the status line's messages, the found count's caption, the risk indicator, the counters of
// a fixed form, the countdown's heading and the details dialog's position and values.
struct LaterText {
    const char* window;
    const char* control;
    const char* text;
};
const LaterText kLaterTexts[] = {
    {"SearchForm", "Label12", "CZEKAJ - TWORZĘ KOPIĘ !"},
    {"SearchForm", "Label12", "Dodano plik(i) do listy ignorowań"},
    {"SearchForm", "Label12", "Gotowe..."},
    {"SearchForm", "Label12", "Kopia zapasowa gotowa..."},
    {"SearchForm", "Label12", "Kopia zapasowa nie powiodła się !"},
    {"SearchForm", "Label12", "Nie można skanować !"},
    {"SearchForm", "Label12", "Nie usunięto plików: 1234567"},
    {"SearchForm", "Label12", "Otwieranie antywirusa..."},
    {"SearchForm", "Label12", "Otwieranie pliku..."},
    {"SearchForm", "Label12", "Pauza skanowania"},
    {"SearchForm", "Label12", "Przejście do lokalizacji"},
    {"SearchForm", "Label12", "Skanuję. Proszę zaczekaj..."},
    {"SearchForm", "Label12", "Trwa naprawa wpisów..."},
    {"SearchForm", "Label12", "Trwa usuwanie plików..."},
    {"SearchForm", "Label12", "Ustawiono normalny atrybut..."},
    {"SearchForm", "Label12", "Usunięto zaznaczone pliki"},
    {"SearchForm", "Label12", "Usuwanie zakończone !"},
    {"SearchForm", "Label12", "Wczytano listę plików"},
    {"SearchForm", "Label12", "Wyczyszczono listę"},
    {"SearchForm", "Label12", "Wyeksportowano raport"},
    {"SearchForm", "Label12", "Wyrzucono pliki z listy"},
    {"SearchForm", "Label12", "Wystąpiły błędy !"},
    {"SearchForm", "Label12", "Wyszukiwanie gotowe !"},
    {"SearchForm", "Label12", "Zapisano listę plików"},
    {"SearchForm", "Label12", "Zaznaczanie plików"},
    {"SearchForm", "Label12", "Zaznaczono wszystkie pliki"},
    {"SearchForm", "Label11", "Wczytanych: "},
    {"SearchForm", "Label11", "Zostało: "},
    {"SearchForm", "LabelAlerty", "Średni"},
    {"SearchForm", "LabelAlerty", "Wysoki !"},
    {"SearchForm", "Label22", "2026-12-31, 23:59:59"},
    {"SearchForm", "Label26", "9765625 KB,  9765 MB"},
    {"SearchForm", "Label27", "59:59"},
    {"TForm7", "Label1", "Tworzenie kopii bezpieczeństwa plików..."},
    {"TForm8", "Label18", "Plik 12345  /  12345"},
    {"TForm8", "Label15", "2026-12-31,  23:59:59"},
    {"TForm8", "Label16", "Normalny (ustawiony automatycznie)"},
    {"TForm8", "Label16", "Tylko do odczytu, Ukryty, Katalog"},
};

// Whether a control takes a place of its own on screen: a caption, a field, a list, a bar
// or a group.
bool occupiesPlace(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control)) return !label->text().isEmpty() || !label->pixmap().isNull();
    return qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QLineEdit*>(control)
        || qobject_cast<const QAbstractScrollArea*>(control) || qobject_cast<const QProgressBar*>(control)
        || qobject_cast<const QGroupBox*>(control);
}

// Controls side by side in one parent must not cover each other. Two hidden ones may share a
// place (pictures or panels shown one at a time); a hidden one must not cover a visible one,
// since it shows later over it. The main window's internal step buttons are never shown.
QStringList overlaps(const QString& window, QWidget* root)
{
    static const QStringList kNeverShown = {QStringLiteral("UsunNormalnie"), QStringLiteral("UsunSzybko"),
                                            QStringLiteral("Button15"), QStringLiteral("PobierzBaze"),
                                            QStringLiteral("Instaluj")};
    QList<const QWidget*> placed;
    for (const QWidget* control : root->findChildren<QWidget*>()) {
        if (!occupiesPlace(control) || kNeverShown.contains(control->objectName())) continue;
        // The parts of a composite control (a list's viewport and bars, a tab bar's arrows)
        // are its own business.
        const QWidget* up = control->parentWidget();
        if (qobject_cast<const QTabBar*>(up) || qobject_cast<const QTabBar*>(control)) continue;
        if (up != root && !qobject_cast<const QGroupBox*>(up) && qobject_cast<const QAbstractScrollArea*>(up->parentWidget()))
            continue;
        placed.append(control);
    }
    QStringList found;
    for (qsizetype i = 0; i < placed.size(); ++i) {
        for (qsizetype j = i + 1; j < placed.size(); ++j) {
            const QWidget* a = placed[i];
            const QWidget* b = placed[j];
            if (a->parentWidget() != b->parentWidget() || (a->isHidden() && b->isHidden())) continue;
            if (!a->geometry().intersects(b->geometry())) continue;
            found << QStringLiteral("%1 %2 %3 and %4 %5")
                         .arg(window, controlName(a), QDebug::toString(a->geometry()), controlName(b),
                              QDebug::toString(b->geometry()));
        }
    }
    return found;
}

} // namespace

class CaptionsTest : public QObject {
    Q_OBJECT

    QFont m_startFont;

private slots:
    void initTestCase()
    {
        m_startFont = QApplication::font();
        const QFontInfo start(m_startFont);
        qInfo("style %s, start font %s %gpt (%d px), %d dpi", qPrintable(QApplication::style()->name()),
              qPrintable(start.family()), start.pointSizeF(), start.pixelSize(),
              QApplication::primaryScreen() ? int(QApplication::primaryScreen()->logicalDotsPerInch()) : 0);
        // Without the desktop's family the measuring would run with some fallback font and
        // prove nothing about a desktop.
        QVERIFY2(QFontDatabase::families().contains(kDesktopFamily),
                 "DejaVu Sans is not installed (fonts-dejavu-core); the sizes would not be a desktop's");
        QCOMPARE(QFontInfo(QFont(kDesktopFamily, 10)).family(), kDesktopFamily);
        // The default look: no skin's style sheet.
        QVERIFY(qApp->styleSheet().isEmpty());
    }
    void cleanup() { QApplication::setFont(m_startFont); }

    void everyCaptionFits_data() { addFontRows(m_startFont); }
    void everyCaptionFits()
    {
        QFETCH(QFont, font);
        QApplication::setFont(font);
        ProgramWindows windows;
        QVERIFY(qApp->styleSheet().isEmpty());
        // The main window keeps the desktop's family at its own size.
        QCOMPARE(QFontInfo(windows.w.form().font()).family(), QFontInfo(font).family());

        QList<Clipped> clipped;
        for (const auto& [name, window] : windows.all) {
            QList<QWidget*> controls = window->findChildren<QWidget*>();
            controls.prepend(window);
            for (const QWidget* control : std::as_const(controls)) checkCaption(name, control, clipped);
        }
        failOnClipped(clipped);
    }

    void textsShownLaterFit_data() { addFontRows(m_startFont); }
    void textsShownLaterFit()
    {
        QFETCH(QFont, font);
        QApplication::setFont(font);
        ProgramWindows windows;
        QList<Clipped> clipped;
        for (const LaterText& later : kLaterTexts) {
            const QString window = QString::fromLatin1(later.window);
            auto* label = windows.window(window)->findChild<QLabel*>(QString::fromLatin1(later.control));
            QVERIFY2(label, later.control);
            label->setText(QString::fromUtf8(later.text));
            checkCaption(window, label, clipped);
        }
        failOnClipped(clipped);
    }

    void controlsDoNotCoverEachOther_data() { addFontRows(m_startFont); }
    void controlsDoNotCoverEachOther()
    {
        QFETCH(QFont, font);
        QApplication::setFont(font);
        ProgramWindows windows;
        QStringList found;
        for (const auto& [name, window] : windows.all) found += overlaps(name, window);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(CaptionsTest)
#include "captions_test.moc"
