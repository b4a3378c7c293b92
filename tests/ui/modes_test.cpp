// The scan mode reactions: warnings, list loading, the counter and the gauge interval, and
// a mode file that has gone missing.
#include "formfixture.h"

#include "core/common/linelist.h"
#include "ui/widgets/checklistbox.h"

#include <QtTest>

using namespace mtl;
using namespace mtl::test;

// Each test gets a fresh FormFixture from init and loses it in cleanup, so radio states, list
// contents and recorded dialogs never carry over from one test to the next.
class ModesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> f;

private slots:
    void init()
    {
        // The usual settings are stored before create, so the form reads them while it is being
        // built.
        f = std::make_unique<FormFixture>();
        f->storeUsualSettings();
        f->create();
        // Anything shown while the form was created is discarded, so the message counts below
        // cover only what each test itself does.
        f->platform.dialogs.messages.clear();
    }
    void cleanup() { f.reset(); }

    // The interval column is the exact text expected in LabelProgres. The rows pin the step
    // between 99 masks ("99000") and 100 masks ("10000"), and an empty file, which gives "0000"
    // rather than "0".
    void intervalFollowsTheMaskCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("interval");
        QTest::newRow("99") << 99 << "99000";
        QTest::newRow("100") << 100 << "10000";
        QTest::newRow("250") << 250 << "25000";
        QTest::newRow("empty file") << 0 << "0000";
    }
    // RadioButton1 loads filtr_a2.dat, which this test has just rewritten with `count` masks. The
    // list size, the counter label and the interval must all follow that file, and choosing this
    // mode must show no dialog at all.
    void intervalFollowsTheMaskCount()
    {
        QFETCH(int, count);
        QFETCH(QString, interval);
        f->platform.writeFilter("filtr_a2.dat", masks(count));
        f->form->modeTab.RadioButton1->click();
        QVERIFY(f->form->modeTab.RadioButton1->isChecked());
        QCOMPARE(f->form->modeTab.ListBoxFiltry->count(), count);
        QCOMPARE(f->text("Label_LiczbaFiltrow"), QString::number(count));
        QCOMPARE(f->form->hidden.LabelProgres, interval);
        QCOMPARE(f->form->modeTab.Label_EdytowanyTryb->text(), QStringLiteral("Pośredni"));
        QVERIFY(f->platform.dialogs.messages.empty());
    }

    // RadioButton3 warns before it loads. The warning hook takes a snapshot of the list at the
    // moment the dialog is shown, so comparing that snapshot with `before` proves the list had not
    // yet changed.
    void warningComesBeforeTheListChangesAndOnlyOnce()
    {
        f->platform.writeFilter("filtr_a3.dat", masks(3, "*.adv"));
        const QStringList before = f->form->modeTab.ListBoxFiltry->lines();
        QStringList atWarning;
        f->platform.dialogs.onMessage = [&](const MessageRequest&) { atWarning = f->form->modeTab.ListBoxFiltry->lines(); };
        f->form->modeTab.RadioButton3->click();
        QCOMPARE(f->platform.dialogs.messages.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(f->platform.dialogs.messages[0].title), QStringLiteral("Uwaga !! "));
        QVERIFY(QString::fromStdString(f->platform.dialogs.messages[0].text)
                    .startsWith(QStringLiteral("Zaznaczyłeś opcję bardzo dokładnego szukania.\n\n")));
        QCOMPARE(atWarning, before);
        // The first mask of the new file shows that the reload did happen once the warning had
        // been answered.
        QCOMPARE(f->form->modeTab.ListBoxFiltry->line(0), QStringLiteral("*.adv0"));
        // Choosing the checked mode again neither warns nor reloads.
        f->platform.writeFilter("filtr_a3.dat", masks(1, "*.new"));
        // The file now holds a single mask, so a reload would leave a count of 1; a count that
        // stays at 3, with no second message, shows the click did nothing.
        f->form->modeTab.RadioButton3->click();
        QCOMPARE(f->platform.dialogs.messages.size(), std::size_t(1));
        QCOMPARE(f->form->modeTab.ListBoxFiltry->count(), 3);
    }

    // Each row names a radio button by its object name and the title its warning must begin with.
    void eachWarningHasItsTitle_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("express advanced") << "RadioButton9" << "Uwaga ! ";
        QTest::newRow("spyware") << "RadioButton5" << "Uwaga !";
        QTest::newRow("pornware") << "RadioButton6" << "Uwaga !";
    }
    void eachWarningHasItsTitle()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        // f->get looks the button up by object name, which the helper takes as a C string.
        f->get<QRadioButton>(button.toLatin1().constData())->click();
        QCOMPARE(f->platform.dialogs.messages.size(), std::size_t(1));
        // startsWith is used, so only the row's prefix of the title is checked, not the whole
        // title.
        QVERIFY(QString::fromStdString(f->platform.dialogs.messages[0].title).startsWith(title));
        QVERIFY(f->platform.dialogs.messages[0].icon == MessageIcon::Warning);
    }

    // The usual settings leave RadioButton4 checked. Choosing its express variant must uncheck it
    // and load filtr_exp-a1.dat in place of the normal file.
    void expressUnchecksItsNormalModeAndLoadsItsOwnFile()
    {
        f->platform.writeFilter("filtr_exp-a1.dat", "Thumbs.db\r\n");
        QVERIFY(f->form->modeTab.RadioButton4->isChecked());
        f->form->modeTab.RadioButton7->click();
        QVERIFY(!f->form->modeTab.RadioButton4->isChecked());
        QCOMPARE(f->form->modeTab.ListBoxFiltry->lines(), QStringList{QStringLiteral("Thumbs.db")});
        QCOMPARE(f->form->modeTab.Label_EdytowanyTryb->text(), QStringLiteral("Bezpieczny (Expresowy)"));
        // Any of the nine unchecks the other eight.
        f->form->modeTab.RadioButton2->click();
        int checked = 0;
        // Each isChecked() adds 0 or 1, so the total is the number of checked buttons among
        // RadioButton1 to RadioButton9.
        for (int i = 1; i <= 9; ++i) checked += f->get<QRadioButton>(("RadioButton" + std::to_string(i)).c_str())->isChecked();
        QCOMPARE(checked, 1);
    }

    void lineEndsAndNulFollowTheListRules()
    {
        // With an empty middle line and no line end after the last mask, the list must keep the
        // empty line and still load "*.b", so the counter reads 3.
        f->platform.writeFilter("filtr_user.dat", "*.a\r\n\r\n*.b");
        f->form->modeTab.RadioButton2->click();
        QCOMPARE(f->form->modeTab.ListBoxFiltry->lines(), (QStringList{"*.a", "", "*.b"}));
        QCOMPARE(f->text("Label_LiczbaFiltrow"), QStringLiteral("3"));

        // The explicit length carries the NUL and the bytes after it into the file; the expected
        // list stops at the NUL, so nothing after it is loaded.
        f->platform.writeFilter("filtr_a2.dat", std::string("*.x\n*.y\0z\n*.w", 12));
        f->form->modeTab.RadioButton1->click();
        QCOMPARE(f->form->modeTab.ListBoxFiltry->lines(), (QStringList{"*.x", "*.y"}));
    }

    // The first load sets the counter to 120 and the interval to "12000". After filtr_user.dat is
    // removed, choosing RadioButton2 must report an error naming that file. The button stays
    // checked and the list is left empty, while the counter and the interval keep their earlier
    // values.
    void missingModeFileIsReportedAndLeavesTheListEmpty()
    {
        f->platform.writeFilter("filtr_a2.dat", masks(120));
        f->form->modeTab.RadioButton1->click();
        QCOMPARE(f->form->hidden.LabelProgres, QStringLiteral("12000"));
        std::filesystem::remove(f->platform.filtersFolder() / "filtr_user.dat");
        f->form->modeTab.RadioButton2->click();
        QCOMPARE(f->platform.dialogs.messages.size(), std::size_t(1));
        const auto& report = f->platform.dialogs.messages[0];
        QVERIFY(report.icon == MessageIcon::Error);
        QCOMPARE(QString::fromStdString(report.title), QStringLiteral("Miotlarz 9.0 Pro"));
        QVERIFY(QString::fromStdString(report.text).contains(QStringLiteral("filtr_user.dat")));
        QVERIFY(f->form->modeTab.RadioButton2->isChecked());
        QCOMPARE(f->form->modeTab.ListBoxFiltry->count(), 0);
        QCOMPARE(f->form->modeTab.Label_EdytowanyTryb->text(), QStringLiteral("Użytkownika"));
        QCOMPARE(f->text("Label_LiczbaFiltrow"), QStringLiteral("120"));
        QCOMPARE(f->form->hidden.LabelProgres, QStringLiteral("12000"));
    }

    void clickingAMaskCopiesItIntoTheEditorField()
    {
        f->platform.writeFilter("filtr_user.dat", "*.a\r\n*.b\r\n");
        f->form->modeTab.RadioButton2->click();
        f->form->modeTab.EditDodajFiltr->setText(QStringLiteral("unchanged"));
        // With no current row the click handler must leave the editor field untouched.
        f->form->ListBoxFiltryClick();  // no current line yet
        QCOMPARE(f->form->modeTab.EditDodajFiltr->text(), QStringLiteral("unchanged"));
        // Row 1 holds "*.b", so the click must copy exactly that line.
        f->form->modeTab.ListBoxFiltry->setCurrentRow(1);
        f->form->ListBoxFiltryClick();
        QCOMPARE(f->form->modeTab.EditDodajFiltr->text(), QStringLiteral("*.b"));
        // A line's check box has no meaning for the list: unchecking keeps the mask listed.
        f->form->modeTab.ListBoxFiltry->setChecked(0, false);
        QCOMPARE(f->form->modeTab.ListBoxFiltry->lines(), (QStringList{"*.a", "*.b"}));
    }

    void sortedFlagKeepsLaterListsSorted()
    {
        f->platform.writeFilter("filtr_user.dat", "*.zz\r\nB*\r\n*.aa\r\n");
        // The flag is set before the mode is chosen, so the list is already sorted when it loads.
        // '*' sorts before 'B', which puts both "*." masks ahead of "B*".
        f->form->hidden.filtersSorted = true;
        f->form->modeTab.RadioButton2->click();
        QCOMPARE(f->form->modeTab.ListBoxFiltry->lines(), (QStringList{"*.aa", "*.zz", "B*"}));
    }
};

// QTEST_MAIN builds a full application object, which the form's widgets need.
QTEST_MAIN(ModesTest)
#include "modes_test.moc"
