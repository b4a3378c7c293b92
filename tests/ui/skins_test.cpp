// Skins through the window: a skin file chosen in "Skiny" re-skins the program at once, a
// cancelled choice changes nothing, the stored choice is applied at start-up, an empty one
// gives the default look, and a file that cannot be read leaves the look as it was.
#include "formfixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace mtl;
using namespace mtl::test;

class SkinsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> f;

    std::string skin(const char* name) const { return (f->platform.programFolder() / "Skiny" / name).string(); }
    QString sheetOf(const char* name) const { return QString::fromStdString(readFile(skin(name))); }

private slots:
    void init()
    {
        qApp->setStyleSheet(QString());
        f = std::make_unique<FormFixture>();
        f->storeUsualSettings();
    }
    void cleanup()
    {
        f.reset();
        qApp->setStyleSheet(QString());
    }

    void chosenSkinAppliesAtOnce()
    {
        f->create();
        f->platform.dialogs.fileAnswers = {skin("Ciemna.skn")};
        f->get<QPushButton>("Button30")->click();
        const FileDialogRequest& asked = f->platform.dialogs.fileRequests.at(0);
        QCOMPARE(asked.initialDir, (f->platform.programFolder() / "Skiny").string());
        QCOMPARE(asked.filter, std::string("Plik Skórki   (SKN)|*.skn"));
        QCOMPARE(qApp->styleSheet(), sheetOf("Ciemna.skn"));
        QVERIFY(!qApp->styleSheet().isEmpty());
        QCOMPARE(f->form->settingsTab.EditSkin->text(), QString::fromStdString(skin("Ciemna.skn")));

        // Cancelled: the skin and the field stay.
        f->platform.dialogs.fileAnswers = {std::nullopt};
        f->get<QPushButton>("Button30")->click();
        QCOMPARE(qApp->styleSheet(), sheetOf("Ciemna.skn"));
        QCOMPARE(f->form->settingsTab.EditSkin->text(), QString::fromStdString(skin("Ciemna.skn")));
    }

    void storedSkinAtStartAndEmptyGivesTheDefault()
    {
        f->setting("Skin", skin("Jasna.skn"));
        f->create();
        QCOMPARE(qApp->styleSheet(), sheetOf("Jasna.skn"));
        f->form.reset();
        f->setting("Skin", "");
        f->create();
        QVERIFY(qApp->styleSheet().isEmpty());
    }

    void unreadableSkinLeavesTheLook()
    {
        f->create();
        f->platform.dialogs.fileAnswers = {skin("Niebieska.skn"), skin("nie-ma.skn")};
        f->get<QPushButton>("Button30")->click();
        f->get<QPushButton>("Button30")->click();
        QCOMPARE(qApp->styleSheet(), sheetOf("Niebieska.skn"));
        QVERIFY(f->platform.dialogs.messages.empty());
    }
};

QTEST_MAIN(SkinsTest)
#include "skins_test.moc"
