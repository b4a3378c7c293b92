// Miotlarz: the desktop program. Sets up the platform services and the five windows, then
// runs the event loop until the program is ended.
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

#include <algorithm>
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
        const mtl::Services services{registry, dialogs, shell, sounds, clock, pump, mtl::programFolder(), http};

        mtl::ui::prepareFirstStart(registry);

        // The folder to scan comes as the exact bytes it was given (Qt's own list of arguments
        // would decode it through the locale). Qt has taken its own options out of argv.
        std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);

        mtl::ui::Program program(services, std::move(arguments));
        QObject::connect(&program.searchForm(), &TSearchForm::endRequested, &app, &QApplication::quit,
                         Qt::QueuedConnection);
        program.show();
        return QApplication::exec();
    } catch (const std::exception& error) {
        mtl::ui::showGeneralError(dialogs, error);
        return 1;
    }
}
