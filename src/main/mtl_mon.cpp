// mtl_mon: the disk-cleanliness monitor started at login and by the settings tab's button.
// Reads its arguments, sets up the stored settings, the desktop's notifications and the start
// of the main program, and runs one start of the monitor (core/integration/diskmonitor.h).
#include "core/app/userprogramfolder.h"
#include "core/integration/diskmonitor.h"
#include "core/platform/clock.h"
#include "core/platform/eventpump.h"
#include "core/platform/fileregistry.h"
#include "core/platform/programfolder.h"
#include "ui/platform/desktopnotifier.h"
#include "ui/platform/qtplatform.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    mtl::MonitorOptions options;
    try {
        options = mtl::parseMonitorArguments(args);
    } catch (const mtl::MonitorUsageError& error) {
        std::fprintf(stderr, "mtl_mon: %s\n%.*s", error.text.c_str(), int(mtl::monitorUsage().size()),
                     mtl::monitorUsage().data());
        return mtl::kMonitorUsage;
    }
    if (options.help) {
        std::fwrite(mtl::monitorUsage().data(), 1, mtl::monitorUsage().size(), stdout);
        return std::fflush(stdout) == 0 ? mtl::kMonitorDone : mtl::kMonitorFailed;
    }

    // The event loop the notification waits in; no window is ever shown.
    QCoreApplication app(argc, argv);
    try {
        mtl::FileRegistry registry(mtl::FileRegistry::defaultFolder());
        mtl::ui::DesktopNotifier notifier(mtl::kMonitorNotificationWait);
        mtl::ui::QtShell shell;
        mtl::NoEventPump pump;
        mtl::SystemClock clock;
        // An installed program's data is in the user's own folder; a newer installed set whose
        // lists the user edited waits for the program to ask.
        const auto folder = mtl::startInProgramFolder(
            mtl::chooseProgramFolder(), [](const mtl::NewerDataSet&) { return mtl::EditedFilesAnswer::Later; });
        const mtl::MonitorServices services{registry, notifier, shell, pump, clock, folder.folder,
                                            mtl::executableFolder(),
                                            [](const std::string& line) {
                                                std::fprintf(stderr, "mtl_mon: %s\n", line.c_str());
                                            }};
        return mtl::runDiskMonitor(services, options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "mtl_mon: %s\n", error.what());
        return mtl::kMonitorFailed;
    }
}
