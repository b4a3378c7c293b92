// The Qt side of the platform layer: the sliced yield, file dialog filters, the general
// error report at a handler's boundary, and paths handed to other programs and dialogs with
// every byte kept.
#include "core/common/errors.h"
#include "support/fakes.h"
#include "ui/platform/errorreport.h"
#include "ui/platform/pathtext.h"
#include "ui/platform/qtplatform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace mtl;
namespace fs = std::filesystem;

namespace {

// A folder standing in for the desktop, first and only in PATH while the object lives. Its
// xdg-open, and a program to start by path, write the name they were started by and their
// arguments, one a line, into a FIFO beside them; reading the FIFO to its end waits for the
// program without a clock. They let go of the test's output first, so one left waiting on the
// FIFO after a failure holds nothing up.
class FakeDesktop {
public:
    static constexpr const char* kProgram = "run\xff";

    FakeDesktop() : m_oldPath(qgetenv("PATH")), m_hadPath(qEnvironmentVariableIsSet("PATH"))
    {
        for (const char* name : {"xdg-open", kProgram}) {
            test::writeFile(folder() / name, "#!/bin/sh\nexec </dev/null >/dev/null 2>&1\n"
                                              "printf '%s\\n' \"$0\" \"$@\" > \"${0%/*}/argv\"\n");
            fs::permissions(folder() / name, fs::perms::owner_all);
        }
        if (::mkfifo((folder() / "argv").c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
        qputenv("PATH", QByteArray::fromStdString(folder().native()));
    }
    ~FakeDesktop()
    {
        if (m_hadPath)
            qputenv("PATH", m_oldPath);
        else
            qunsetenv("PATH");
    }
    const fs::path& folder() const { return m_dir.path(); }
    // What the started program wrote; blocks until it has run.
    std::string recorded() const { return test::readFile(folder() / "argv"); }

private:
    test::TempDir m_dir;
    QByteArray m_oldPath;
    bool m_hadPath;
};

// Receives the links the desktop would have opened.
class LinkRecorder : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) { opened << url; }

public:
    QList<QUrl> opened;
};

// Answers the next modal dialog as soon as it runs.
void whenDialogRuns(std::function<void(QDialog&)> answer)
{
    QTimer::singleShot(0, qApp, [answer = std::move(answer)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        answer(*dialog);
    });
}

QByteArray answer(const std::optional<std::string>& text)
{
    return text ? QByteArray::fromStdString(*text) : QByteArray("<cancelled>");
}

} // namespace

class QtPlatformTest : public QObject {
    Q_OBJECT
private slots:
    void slicedYieldRunsEventsOnlyOnceTheSliceHasPassed()
    {
        std::int64_t now = 1000;
        ui::QtEventPump pump(50, [&] { return now; });
        int fired = 0;
        const auto post = [&] { QTimer::singleShot(0, this, [&] { ++fired; }); };

        post();
        pump.yieldSliced();  // the slice started with the pump: nothing runs
        now += 49;
        pump.yieldSliced();
        QCOMPARE(fired, 0);
        now += 1;  // the slice has passed
        pump.yieldSliced();
        QCOMPARE(fired, 1);

        // Running the events started a new slice.
        post();
        now += 49;
        pump.yieldSliced();
        QCOMPARE(fired, 1);
        now += 1;
        pump.yieldSliced();
        QCOMPARE(fired, 2);

        // processPending runs what is pending whatever the time, and restarts the slice.
        now += 20;
        post();
        pump.processPending();
        QCOMPARE(fired, 3);
        post();
        now += 49;
        pump.yieldSliced();
        QCOMPARE(fired, 3);
        now += 1;
        pump.yieldSliced();
        QCOMPARE(fired, 4);
    }

    void shellHandsTheExactPathBytesToTheProgram_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("target");     // the path, or the program's name in the fake desktop
        QTest::addColumn<QByteArray>("parameter");  // for startProgram
        QTest::addColumn<QByteArray>("expected");   // after the name the program was started by
        QTest::newRow("open a file") << "open" << QByteArray("/home/u/a\xff b.txt") << QByteArray()
                                     << QByteArray("/home/u/a\xff b.txt\n");
        QTest::newRow("open a folder") << "open" << QByteArray("/home/\xc5\x82\xe9/") << QByteArray()
                                       << QByteArray("/home/\xc5\x82\xe9/\n");
        QTest::newRow("edit") << "edit" << QByteArray("/tmp/d\xe9j\xe0 vu.txt") << QByteArray()
                              << QByteArray("/tmp/d\xe9j\xe0 vu.txt\n");
        QTest::newRow("edit a name like an option") << "edit" << QByteArray("-h\xff.txt") << QByteArray()
                                                    << QByteArray("./-h\xff.txt\n");
        QTest::newRow("start with a parameter") << "start" << QByteArray(FakeDesktop::kProgram)
                                                << QByteArray("/x/\xfe \"$HOME\";*") << QByteArray("/x/\xfe \"$HOME\";*\n");
        QTest::newRow("start without a parameter") << "start" << QByteArray(FakeDesktop::kProgram)
                                                   << QByteArray() << QByteArray();
    }
    void shellHandsTheExactPathBytesToTheProgram()
    {
        QFETCH(QString, call);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, parameter);
        QFETCH(QByteArray, expected);
        FakeDesktop desktop;
        ui::QtShell shell;
        std::string program = (desktop.folder() / "xdg-open").native();
        bool started = false;
        if (call == u"open") {
            started = shell.open(target.toStdString());
        } else if (call == u"edit") {
            started = shell.openInTextEditor(target.toStdString());
        } else {
            program = (desktop.folder() / target.toStdString()).native();
            started = shell.startProgram(program, parameter.toStdString());
        }
        QVERIFY(started);
        const QByteArray recorded = QByteArray::fromStdString(desktop.recorded());
        // Detached: the program, run or still running, is no child of this process to be reaped.
        QCOMPARE(::waitpid(-1, nullptr, WNOHANG), -1);
        QCOMPARE(errno, ECHILD);
        QCOMPARE(recorded, QByteArray::fromStdString(program + "\n") + expected);
    }

    void shellReportsWhatCannotBeStarted_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("target");  // a program in the fake desktop, or a path to open
        QTest::newRow("no such program") << "start" << QByteArray("missing");
        QTest::newRow("not executable") << "start" << QByteArray("plain");
        QTest::newRow("open without xdg-open") << "open" << QByteArray("/tmp/a");
        QTest::newRow("edit without xdg-open") << "edit" << QByteArray("/tmp/a.txt");
    }
    void shellReportsWhatCannotBeStarted()
    {
        QFETCH(QString, call);
        QFETCH(QByteArray, target);
        FakeDesktop desktop;
        fs::remove(desktop.folder() / "xdg-open");
        // Root may run any file with an execute bit, but not one without.
        test::writeFile(desktop.folder() / "plain", "#!/bin/sh\n");
        fs::permissions(desktop.folder() / "plain", fs::perms::owner_read | fs::perms::owner_write);
        ui::QtShell shell;
        if (call == u"open")
            QVERIFY(!shell.open(target.toStdString()));
        else if (call == u"edit")
            QVERIFY(!shell.openInTextEditor(target.toStdString()));
        else
            QVERIFY(!shell.startProgram((desktop.folder() / target.toStdString()).native(), "x"));
    }

    void shellStartsAProgramInItsWorkingFolder()
    {
        FakeDesktop desktop;
        test::writeFile(desktop.folder() / "here", "#!/bin/sh\nexec </dev/null >/dev/null 2>&1\n"
                                                    "pwd -P > \"$1\"\n");
        fs::permissions(desktop.folder() / "here", fs::perms::owner_all);
        test::TempDir work;
        const fs::path folder = work.path() / "Filtry\xff";
        fs::create_directory(folder);
        ui::QtShell shell;
        // The program gets the FIFO by its full path and writes where it was started.
        QVERIFY(shell.startProgramIn((desktop.folder() / "here").native(), (desktop.folder() / "argv").native(),
                                     folder.native() + "/"));
        QCOMPARE(desktop.recorded(), fs::canonical(folder).native() + "\n");
        QVERIFY(!shell.startProgramIn((desktop.folder() / "here").native(), "", (work.path() / "brak").native()));
    }

    void shellOpensLinksThroughTheDesktop()
    {
        LinkRecorder recorder;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &recorder, "open");
        FakeDesktop desktop;  // a link must not reach xdg-open as a path
        ui::QtShell shell;
        QVERIFY(shell.open("http://example.com/miotlarz?x=1"));
        QVERIFY(shell.open("mailto:pomoc@example.com"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QCOMPARE(recorder.opened, (QList<QUrl>{QUrl(QStringLiteral("http://example.com/miotlarz?x=1")),
                                              QUrl(QStringLiteral("mailto:pomoc@example.com"))}));
    }

    void dialogsGiveBackTheExactBytes()
    {
        ui::QtDialogs dialogs;
        const std::string text = "/dane/\xff\xe9t\xe9 \xc5\x82.txt";
        whenDialogRuns([](QDialog& dialog) { dialog.accept(); });
        QCOMPARE(answer(dialogs.input("Tytu\xc5\x82", "Nazwa:", text)), QByteArray::fromStdString(text));

        test::TempDir dir;
        const std::string name = "kopia \xff\xfe.mtl";
        whenDialogRuns([](QDialog& dialog) { dialog.accept(); });
        const auto saved = dialogs.saveFile({"Zapisz", "Kopie|*.mtl", dir.path().native(), name});
        QCOMPARE(answer(saved), QByteArray::fromStdString(dir.path().native() + "/" + name));
    }

    void fileFiltersBecomeQtFilters_data()
    {
        QTest::addColumn<QString>("classic");
        QTest::addColumn<QString>("qt");
        QTest::newRow("one") << "Strona HTML|*.htm" << "Strona HTML (*.htm)";
        QTest::newRow("two patterns") << "Pliki wykonalne (EXE)|*.exe;*.bat" << "Pliki wykonalne (EXE) (*.exe *.bat)";
        QTest::newRow("two filters") << "A|*.a|B|*.b" << "A (*.a);;B (*.b)";
        QTest::newRow("empty") << "" << "";
    }
    void fileFiltersBecomeQtFilters()
    {
        QFETCH(QString, classic);
        QFETCH(QString, qt);
        QCOMPARE(ui::qtFileFilter(classic.toStdString()), qt);
    }

    void unforeseenFailureBecomesTheGeneralErrorReport()
    {
        test::FakeDialogs dialogs;
        bool after = false;
        const bool ok = ui::runGuarded(dialogs, [&] {
            throw FileError("Nie można otworzyć pliku \"/x/filtr_a1.dat\".");
            after = true;
        });
        QVERIFY(!ok);
        QVERIFY(!after);
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(dialogs.messages[0].text), QStringLiteral("Nie można otworzyć pliku \"/x/filtr_a1.dat\"."));
        QCOMPARE(QString::fromStdString(dialogs.messages[0].title), QStringLiteral("Miotlarz 9.0 Pro"));
        QVERIFY(dialogs.messages[0].icon == MessageIcon::Error);
        QVERIFY(dialogs.messages[0].buttons == MessageButtons::Ok);
        QVERIFY(ui::runGuarded(dialogs, [] {}));
        QCOMPARE(dialogs.messages.size(), std::size_t(1));
    }
};

QTEST_MAIN(QtPlatformTest)
#include "qtplatform_test.moc"
