// The command-line tool's program folder: chosen as the window program chooses it, and for an
// installed program made or brought up to date once per run, asking nothing.
#include "commands.h"
#include "output.h"

#include "core/app/userprogramfolder.h"

#include <string>

namespace cli {

const std::filesystem::path& programFolder()
{
    static const std::filesystem::path folder = [] {
        const auto keepForNow = [](const mtl::NewerDataSet& set) {
            std::string files;
            for (const std::string& file : set.editedFiles) files += (files.empty() ? "" : ", ") + shown(file);
            errFormat("miotlarz-cli: note: databases %s are installed, but %s has edited files (%s); they are "
                      "kept for now, start miotlarz to choose\n",
                      shown(set.installedVersion).c_str(), shown(set.folder.string()).c_str(), files.c_str());
            return mtl::EditedFilesAnswer::Later;
        };
        const auto start = mtl::startInProgramFolder(mtl::chooseProgramFolder(), keepForNow);
        if (!start.error.empty()) {
            std::string reason = start.error;
            for (char& c : reason)
                if (c == '\n') c = ' ';
            errFormat("miotlarz-cli: cannot prepare %s (%s); reading the installed data in %s\n",
                      shown(start.choice.folder.string()).c_str(), reason.c_str(),
                      shown(start.folder.string()).c_str());
        }
        return start.folder;
    }();
    return folder;
}

} // namespace cli
