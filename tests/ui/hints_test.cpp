// The hints switch "Pokaż podpowiedzi do przycisków": it takes the hints of exactly its
// controls away and gives the same texts back, leaves every other hint alone, and runs only
// when the box's state changes. The folder tree starts without its hint.
#include "formfixture.h"

#include "ui/app/hints.h"
#include "ui/widgets/foldertree.h"

#include <QMap>
#include <QtTest>

using namespace mtl;
using namespace mtl::test;

namespace {

// Names of the 38 controls whose tool tips the hints switch takes away and gives back;
// uncheckingClearsExactlyTheSwitchedHints treats every other named control as outside the switch,
// so a control added to or dropped from the switch has to be added to or dropped from this list
// too.
const QStringList kSwitched{
    "DhCheckFolder1", "SpeedButton1", "SpeedButton4", "Button1",      "Button2",          "Button3",
    "Button4",        "Button5",      "Button6",      "ZapiszUstawienia", "Button10",     "Button14",
    "Button16",       "Button17",     "Button20",     "ZapiszWyborTrybu", "Button23",     "Button24",
    "Button27",       "Button29",     "Button31",     "Button35",     "btnStop",          "EditWyszukaj",
    "LabelAlerty",    "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4",     "RadioButton5",
    "RadioButton6",   "CheckBoxSpeed", "Alert_Niski", "Alert_Sredni", "Alert_Wysoki",     "FileListBox1",
    "FileListBox2",   "Praca_W_Tle",
};

// The folder tree's hint text: hintOf returns it even while the tree's tool tip is empty, and
// showFolderTreeHint or switching hints on puts it in place.
const QString kFolderHint = QString::fromUtf8(
    "Zaznacz folder lub dysk.\r\n\r\nObiekt musi być podświetlony.\r\nMożesz wybrać dowolny\r\nfolder "
    "podrzędny.");

// Every named control's tool tip.
QMap<QString, QString> toolTips(const QWidget& window)
{
    // Keyed by object name, so the snapshots from before and after a switch can be compared
    // control by control; when two controls share a name, QMap::insert keeps the one found last.
    QMap<QString, QString> tips;
    // Unnamed widgets are skipped because no name in kSwitched could match them.
    for (const QWidget* control : window.findChildren<QWidget*>())
        if (!control->objectName().isEmpty()) tips.insert(control->objectName(), control->toolTip());
    return tips;
}

} // namespace

// Each test slot gets a fresh window from init, which stores the usual settings before creating
// it, and cleanup destroys the window, so no switch state carries over from one slot to the next.
class HintsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> f;

private slots:
    void init()
    {
        f = std::make_unique<FormFixture>();
        // Settings are read when the window is created, so they have to be in place before create.
        f->storeUsualSettings();
        f->create();
    }
    void cleanup() { f.reset(); }

    // Every name must match a child widget; a renamed control fails with its own name in the
    // message.
    void switchCoversThirtyEightNamedControls()
    {
        QCOMPARE(kSwitched.size(), 38);
        for (const QString& name : kSwitched)
            QVERIFY2(f->form->findChild<QWidget*>(name), qPrintable(name));
    }

    void folderTreeStartsWithoutItsHint()
    {
        // At start the tool tip is empty, but hintOf still returns the text, so the hint is held
        // back rather than missing.
        QCOMPARE(f->form->left.DhCheckFolder1->toolTip(), QString());
        QCOMPARE(mtl::ui::hintOf(*f->form->left.DhCheckFolder1), kFolderHint);
        f->form->left.showFolderTreeHint();
        QCOMPARE(f->form->left.DhCheckFolder1->toolTip(), kFolderHint);
    }

    void uncheckingClearsExactlyTheSwitchedHints()
    {
        const QMap<QString, QString> before = toolTips(*f->form);
        f->form->settingsTab.CheckBox99->setChecked(false);
        const QMap<QString, QString> after = toolTips(*f->form);
        // Equal key lists show that switching off neither adds nor removes any named control.
        QCOMPARE(after.keys(), before.keys());
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QString& name = it.key();
            if (kSwitched.contains(name))
                QVERIFY2(after[name].isEmpty(), qPrintable(name));
            else
                QVERIFY2(after[name] == it.value(), qPrintable(name));
        }
        // These go on showing theirs.
        for (const char* name : {"RozpocznijSkanowanie", "SkanujDysk", "EditRozmiarIgnorowania"})
            QVERIFY(!after[QString::fromLatin1(name)].isEmpty());
    }

    void checkingGivesTheSameTextsBack()
    {
        // Gives the tree its hint before the snapshot, because switching on restores it (see
        // switchingOnAlsoGivesTheFolderTreeItsHint); without it the restored map would differ from
        // the snapshot.
        f->form->left.showFolderTreeHint();
        const QMap<QString, QString> before = toolTips(*f->form);
        int withHints = 0;
        for (const QString& name : kSwitched)
            withHints += before[name].isEmpty() ? 0 : 1;
        // All 38 names except EditWyszukaj.
        QCOMPARE(withHints, 37);  // the search field has no hint text of its own
        f->form->settingsTab.CheckBox99->setChecked(false);
        f->form->settingsTab.CheckBox99->setChecked(true);
        QCOMPARE(toolTips(*f->form), before);
    }

    void switchingOnAlsoGivesTheFolderTreeItsHint()
    {
        f->form->settingsTab.CheckBox99->setChecked(false);
        QCOMPARE(f->form->left.DhCheckFolder1->toolTip(), QString());
        f->form->settingsTab.CheckBox99->setChecked(true);
        QCOMPARE(f->form->left.DhCheckFolder1->toolTip(), kFolderHint);
        // A folder choice after switching off turns the tree's hint on by itself.
        f->form->settingsTab.CheckBox99->setChecked(false);
        // Even with hints off, showFolderTreeHint still sets the tree's tool tip.
        f->form->left.showFolderTreeHint();
        QCOMPARE(f->form->left.DhCheckFolder1->toolTip(), kFolderHint);
    }

    void settingTheSameStateRunsNothing()
    {
        // Checked at design: checking it again must not run the switch, which would give the
        // folder tree its hint before any folder was chosen.
        f->form->settingsTab.CheckBox99->setChecked(true);
        // The box is already checked, so setChecked(true) changes nothing and Qt emits no toggled
        // signal; the tree stays without its hint while Button4 keeps its own.
        QCOMPARE(f->form->left.DhCheckFolder1->toolTip(), QString());
        QVERIFY(!f->form->left.Button4->toolTip().isEmpty());
    }

    void storedSettingOffStartsWithHintsOff()
    {
        // The window built by init is destroyed before this test builds its own, with a setting
        // stored between storeUsualSettings and create.
        f.reset();
        f = std::make_unique<FormFixture>();
        f->storeUsualSettings();
        f->setting("Podpowiedzi", "0");
        f->create();
        QVERIFY(!f->form->settingsTab.CheckBox99->isChecked());
        for (const QString& name : kSwitched)
            QVERIFY2(f->form->findChild<QWidget*>(name)->toolTip().isEmpty(), qPrintable(name));
        // A control outside kSwitched still has its hint when the stored setting is off.
        QVERIFY(!f->form->left.RozpocznijSkanowanie->toolTip().isEmpty());
        f->form->settingsTab.CheckBox99->setChecked(true);
        // Switching on after an off start restores each text from the control's own hint, even
        // though the window never showed it.
        QCOMPARE(f->form->ignoreTab.Button31->toolTip(),
                 QString::fromUtf8("Wczytaj ścieżkę automatycznie, wybierając plik do ignorowania z dysku"));
    }

    void userClickSwitches()
    {
        // The window is shown on the settings page, so click() goes through the user's path
        // (toggling and emitting clicked) rather than a plain setChecked.
        f->form->show();
        f->form->pages.PageControl1->setCurrentWidget(f->form->pages.TabSheet2);
        f->form->settingsTab.CheckBox99->click();
        QVERIFY(!f->form->settingsTab.CheckBox99->isChecked());
        QCOMPARE(f->form->left.btnStop->toolTip(), QString());
        f->form->settingsTab.CheckBox99->click();
        QCOMPARE(f->form->left.btnStop->toolTip(), QString::fromUtf8("Wstrzymuje skanowanie na żądanie użytkownika"));
    }
};

QTEST_MAIN(HintsTest)
#include "hints_test.moc"
