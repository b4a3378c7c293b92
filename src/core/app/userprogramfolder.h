// The per-user program folder of an installed program. The installed data (Filtry/, the
// sounds, the help page, the skins) is never written; every account runs from a copy of its
// own, made at the first start and brought up to a newer installed database set at a later
// one without losing lists the user edited.
//
// A state file in the folder records what was copied: the signature version of the set and
// each file's SHA-256. It is written last, after every file is in place, so a copy that was
// interrupted never looks complete and is made again at the next start. Each file is copied
// into a temporary file beside its name, flushed and renamed, so no file is ever half there.
#pragma once

#include "core/platform/dialogs.h"
#include "core/platform/programfolder.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mtl {

// The state file, in the per-user folder.
inline constexpr std::string_view kDataStateFile = ".dane-programu";

struct DataCopyState {
    std::string version;   // the signature's [vers] mode of the set last brought in
    std::string declined;  // a newer version whose replacement of edited files the user refused
    std::map<std::string, std::string> files;  // path below the folder -> SHA-256 as copied

    bool operator==(const DataCopyState&) const = default;
};
std::string dataCopyStateText(const DataCopyState& state);
// Nothing when the text is not a state file this program wrote.
std::optional<DataCopyState> parseDataCopyState(std::string_view text);

// A newer installed set would replace files the user changed since they were copied.
struct NewerDataSet {
    std::filesystem::path folder;      // the per-user folder
    std::string installedVersion;      // as the info tab shows it: code-mode
    std::string userVersion;
    std::vector<std::string> editedFiles;  // paths below the folder, sorted
};

enum class EditedFilesAnswer {
    Replace,  // the installed files replace the edited ones too
    Keep,     // the edited files stay, the others are replaced; not asked again for this version
    Later,    // nothing of the newer set is taken now; asked again at the next start
};
using EditedFilesQuestion = std::function<EditedFilesAnswer(const NewerDataSet&)>;

enum class UserFolderOutcome {
    Reused,     // nothing was written
    Created,    // the whole set was copied (a first start, or a copy that had not completed)
    Updated,    // some files were copied or the record changed
    Postponed,  // the question was answered Later
};

struct UserFolderReport {
    UserFolderOutcome outcome = UserFolderOutcome::Reused;
    std::vector<std::string> copied;       // the files written, paths below the folder
    std::optional<NewerDataSet> question;  // what was asked, if anything
};

struct UserFolderSync {
    std::filesystem::path installedData;
    std::filesystem::path userFolder;
    EditedFilesQuestion ask;
    // Called after each file is in place; tests stop a copy halfway by throwing from it.
    std::function<void(const std::string& file)> fileCopied;
};

// Makes the per-user folder (private to the user when new) and brings it up to the installed
// data: Filtry/, Skiny/, the help page and the sounds. Only regular files are copied; links in
// the installed data are passed over, and nothing in the per-user folder is followed through a
// link. Files there that are not part of the set (Kopie/, Logi/, autosave.mff, downloaded
// updates) are left alone. Throws FileError.
UserFolderReport syncUserProgramFolder(const UserFolderSync& sync);

// The window's question: Yes replaces the edited files, No keeps them.
MessageRequest editedFilesQuestion(const NewerDataSet& set);
EditedFilesQuestion askThrough(Dialogs& dialogs);

// Where the program runs, once its folder is ready.
struct ProgramFolderStart {
    std::filesystem::path folder;
    // Empty when all went well. Otherwise why the per-user folder could not be made; `folder`
    // is then the installed data itself, which the program only reads.
    std::string error;
    ProgramFolderChoice choice;
};
ProgramFolderStart startInProgramFolder(const ProgramFolderChoice& choice, const EditedFilesQuestion& ask);
// The window's message when the per-user folder could not be made.
MessageRequest programFolderProblem(const ProgramFolderStart& start);

} // namespace mtl
