// Miotlarz: the desktop program. Sets up the program folder, the platform services and the
// five windows, then runs the event loop until the program is ended.
//
// MIOTLARZ_QUIT_WHEN_IDLE=1 ends the program as soon as the main window's first show is done
// and the event loop runs, with the usual shut-down: the installation test starts the
// installed program with it to see it reach its idle state.
#include "core/app/userprogramfolder.h"
#include "core/platform/clock.h"
#include "core/platform/fileregistry.h"
#include "core/platform/programfolder.h"
#include "core/platform/services.h"
#include "ui/app/program.h"
#include "ui/app/searchform.h"
#include "ui/platform/errorreport.h"
#include "ui/platform/qthttp.h"
#include "ui/platform/qtplatform.h"
#include "ui/widgets/pictures.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Miotlarz 9.0 Pro"));
    QApplication::setWindowIcon(mtl::ui::pictures::applicationIcon());

    mtl::ui::QtDialogs dialogs;
    try {
        mtl::FileRegistry registry(mtl::FileRegistry::defaultFolder());
        mtl::ui::QtShell shell;
        mtl::ui::QtSounds sounds;
        mtl::SystemClock clock;
        mtl::ui::QtEventPump pump;
        mtl::ui::QtHttpClient http;
        // An installed program runs in a folder of the user's own, made or brought up to date here.
        const auto folder = mtl::startInProgramFolder(mtl::chooseProgramFolder(), mtl::askThrough(dialogs));
        if (!folder.error.empty()) dialogs.message(mtl::programFolderProblem(folder));
        const mtl::Services services{registry, dialogs, shell, sounds, clock, pump, folder.folder, http,
                                     mtl::executableFolder()};

        mtl::ui::prepareFirstStart(registry);

        // The folder to scan comes as the exact bytes it was given (Qt's own list of arguments
        // would decode it through the locale). Qt has taken its own options out of argv.
        std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);

        mtl::ui::Program program(services, std::move(arguments));
        QObject::connect(&program.searchForm(), &TSearchForm::endRequested, &app, &QApplication::quit,
                         Qt::QueuedConnection);
        program.show();
        if (const char* quit = std::getenv("MIOTLARZ_QUIT_WHEN_IDLE"); quit && std::strcmp(quit, "1") == 0)
            QTimer::singleShot(0, &app, &QApplication::quit);
        return QApplication::exec();
    } catch (const std::exception& error) {
        mtl::ui::showGeneralError(dialogs, error);
        return 1;
    }
}
