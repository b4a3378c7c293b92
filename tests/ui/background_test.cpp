// Background mode through the window: "W tle" hides the window into the tray icon and the
// tray menu brings it back, minimizing hides it into the tray for the rest of the run, the
// end of a scan brings it back, and a desktop without a notification area only minimizes.
#include "formfixture.h"

#include "ui/app/background.h"
#include "ui/app/regions/components.h"

#include <QAction>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QtTest>

using namespace mtl;
using namespace mtl::test;

class BackgroundTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FormFixture> f;

    TSearchForm& form() const { return *f->form; }
    QSystemTrayIcon& tray() const { return *form().components.TrayIcon; }

private slots:
    void init()
    {
        f = std::make_unique<FormFixture>();
        f->storeUsualSettings();
        f->create();
        form().show();
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
    }
    void cleanup() { f.reset(); }

    void intoTheTrayAndBack()
    {
        form().background->setTrayAvailable([] { return true; });
        QVERIFY(!tray().isVisible());
        QCOMPARE(tray().toolTip(), QStringLiteral("Miotlarz 9"));
        form().left.Praca_W_Tle->click();
        QVERIFY(!form().isVisible());
        QVERIFY(tray().isVisible());
        QVERIFY(form().background->minimizeToTray());

        form().menus.Przywrokno1->trigger();
        QVERIFY(form().isVisible());
        QVERIFY(!tray().isVisible());
        // Minimizing now goes into the tray, for the rest of the run.
        QVERIFY(form().background->minimizeToTray());
        form().showMinimized();
        QTRY_VERIFY(!form().isVisible());
        QVERIFY(tray().isVisible());
        form().menus.Przywrokno1->trigger();
        QVERIFY(form().isVisible());
        QVERIFY(!form().isMinimized());
    }

    void withoutANotificationAreaTheWindowIsOnlyMinimized()
    {
        form().background->setTrayAvailable([] { return false; });
        form().left.Praca_W_Tle->click();
        QVERIFY(form().isVisible());
        QTRY_VERIFY(form().isMinimized());
        QVERIFY(!tray().isVisible());
        QVERIFY(!form().background->minimizeToTray());
        // Minimizing stays plain minimizing.
        form().showNormal();
        form().showMinimized();
        QTest::qWait(0);
        QVERIFY(form().isVisible());
    }
};

QTEST_MAIN(BackgroundTest)
#include "background_test.moc"
