// The platform services a window is given. Everything the operating system provides reaches
// the program through these, so tests swap each for a double.
#pragma once

#include "core/platform/http.h"

#include <filesystem>

namespace mtl {

class Registry;
class Dialogs;
class Shell;
class Sounds;
class Clock;
class EventPump;

struct Services {
    Registry& registry;
    Dialogs& dialogs;
    Shell& shell;
    Sounds& sounds;
    Clock& clock;
    EventPump& pump;
    std::filesystem::path programFolder;  // holds Filtry/, the sounds, the help page
    // Last, with a default, so that code which never goes on line need not name one.
    HttpClient& http = noHttpClient();
    // The folder of the executables, where the companion programs are. An installed program
    // runs in a per-user program folder, so this is a folder of its own; where the two are
    // one (the build tree, tests) it need not be named.
    std::filesystem::path executableFolder = programFolder;

    std::filesystem::path filtersFolder() const { return programFolder / "Filtry"; }
};

} // namespace mtl
