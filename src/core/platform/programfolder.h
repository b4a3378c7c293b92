// Where the program's files are: the folder of the executables, the program folder (the data
// the program reads and writes: Filtry/, the sounds, the help page, the skins) and the
// desktop's per-user base folders.
//
// The program folder is, in this order: the folder MIOTLARZ_HOME names; the folder of the
// executables when it holds the data itself (the build tree, an unpacked copy) and the user
// may write to it; otherwise the per-user folder `$XDG_DATA_HOME/Miotlarz`, made from the
// shipped data (userprogramfolder.h) that lies either beside the executables or, in an
// installed program, at `<executables>/../share/miotlarz` (the path from the install layout).
#pragma once

#include <filesystem>
#include <string>

namespace mtl {

// The folder of the running executable: the program and its companion programs.
std::filesystem::path executableFolder();

// The shipped data of an installed program as seen from its executables' folder, for the
// install layout the program was built for ("../share/miotlarz" by default). Lexically
// normal, not looked at on disk.
std::filesystem::path installedDataFolder(const std::filesystem::path& executables);

// Which program folder the program runs in, and where that folder's data comes from.
struct ProgramFolderChoice {
    std::filesystem::path folder;
    // The shipped data the per-user folder `folder` is made from; empty when `folder` is
    // itself the data folder (MIOTLARZ_HOME, the build tree).
    std::filesystem::path installedData;

    bool perUser() const { return !installedData.empty(); }
};

// The choice for the running program, from MIOTLARZ_HOME, the executable's folder and the
// user's data folder.
ProgramFolderChoice chooseProgramFolder();
// The same from given values: `home` is MIOTLARZ_HOME's value (empty when unset).
ProgramFolderChoice chooseProgramFolder(const std::string& home, const std::filesystem::path& executables,
                                        const std::filesystem::path& userFolder);

// The program folder the running program uses: chooseProgramFolder().folder. A per-user
// folder is only named here; userprogramfolder.h makes it.
std::filesystem::path programFolder();
// The user's home folder (HOME, or the password database).
std::filesystem::path homeFolder();
// The desktop's per-user base folders: the variable when it holds an absolute path (a
// relative one is to be ignored), otherwise ~/.config, ~/.local/share and ~/.cache.
std::filesystem::path configHome();
std::filesystem::path dataHome();
std::filesystem::path cacheHome();
// `$XDG_DATA_HOME/Miotlarz`, `~/.local/share/Miotlarz` when the variable is unset: the
// per-user program folder of an installed program, and the first start's backup and log
// folders (Kopie/, Logi/).
std::filesystem::path userDataFolder();

// A folder text as the program keeps it: ending with '/'.
std::string withTrailingSlash(std::string folder);

} // namespace mtl
