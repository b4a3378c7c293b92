#include "core/app/userprogramfolder.h"

#include "core/common/beneath.h"
#include "core/common/errors.h"
#include "core/common/fileio.h"
#include "core/common/sha256.h"
#include "core/filters/updatecheck.h"
#include "core/platform/profile.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mtl {
namespace {

using Path = std::filesystem::path;

constexpr std::string_view kStateHeader = "Miotlarz: dane programu 1";
constexpr std::string_view kVersionTag = "wersja ";
constexpr std::string_view kDeclinedTag = "odrzucona ";
constexpr std::string_view kFileTag = "plik ";
// Temporary names of files being copied; one left by a copy that died is removed at the next.
constexpr std::string_view kCopyPrefix = ".mtl-copy-";
constexpr std::string_view kSignatureFile = "Filtry/sygn.dll";
constexpr int kDepthLimit = 16;

[[noreturn]] void fail(std::string_view what, const Path& file, int error)
{
    throw FileError(fileErrorText(what, file, error));
}

bool isHexDigest(std::string_view text)
{
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A name that can stand on a line of the state file.
bool plainName(std::string_view name)
{
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code < 0x20 || code == 0x7f;
    });
}

std::string joined(const std::string& prefix, const std::string& name)
{
    return prefix.empty() ? name : prefix + '/' + name;
}

std::pair<std::string, std::string> splitLast(const std::string& relative)
{
    const auto slash = relative.rfind('/');
    if (slash == std::string::npos) return {std::string(), relative};
    return {relative.substr(0, slash), relative.substr(slash + 1)};
}

struct DirCloser {
    void operator()(DIR* listing) const { ::closedir(listing); }
};

// The names in an open folder, sorted, without "." and "..".
std::vector<std::string> entryNames(int folderFd, const Path& folderForErrors)
{
    const int listingFd = ::dup(folderFd);  // closedir closes the descriptor it was given
    if (listingFd < 0) fail("Nie można odczytać folderu", folderForErrors, errno);
    std::unique_ptr<DIR, DirCloser> listing(::fdopendir(listingFd));
    if (!listing) {
        const int error = errno;
        ::close(listingFd);
        fail("Nie można odczytać folderu", folderForErrors, error);
    }
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing.get());
        if (!entry) break;
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    if (errno != 0) fail("Nie można odczytać folderu", folderForErrors, errno);
    std::sort(names.begin(), names.end());
    return names;
}

// What the build lays out as the program's data (data/CMakeLists.txt): Filtry/, Skiny/, the
// help page and the sounds. A copy beside the executables also holds the executables and what
// its owner's runs wrote there (the autosave list, the animation), none of which is copied.
bool shipped(const std::string& name, bool folder)
{
    if (folder) return name == "Filtry" || name == "Skiny";
    return name == "pomoc.htm" || (name.size() > 4 && name.ends_with(".wav"));
}

// The installed set: its folders (each before its subfolders) and regular files, as paths
// below the data folder. Links and other kinds of entries are passed over.
struct Tree {
    std::vector<std::string> folders;
    std::vector<std::string> files;
};

void listTree(int folderFd, const std::string& prefix, const Path& root, Tree& tree, int depth)
{
    for (const std::string& name : entryNames(folderFd, root / prefix)) {
        if (!plainName(name) || name.starts_with(kCopyPrefix)) continue;
        struct stat info {};
        if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
        const std::string relative = joined(prefix, name);
        if (depth == 0 && !shipped(name, S_ISDIR(info.st_mode))) continue;
        if (S_ISREG(info.st_mode)) {
            tree.files.push_back(relative);
        } else if (S_ISDIR(info.st_mode) && depth < kDepthLimit) {
            tree.folders.push_back(relative);
            const UniqueFd sub(::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!sub) fail("Nie można otworzyć folderu", root / relative, errno);
            listTree(sub.get(), relative, root, tree, depth + 1);
        }
    }
}

std::string readAll(int fd, const Path& fileForErrors)
{
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail("Nie można odczytać pliku", fileForErrors, errno);
        if (got == 0) return bytes;
        bytes.append(buffer, std::size_t(got));
    }
}

struct SetVersion {
    std::string mode;   // compared
    std::string label;  // shown: code-mode, as the info tab shows the installed databases
};

// The set's version from its signature file; empty when the file is missing or unreadable.
SetVersion versionOf(int rootFd)
{
    int error = 0;
    const UniqueFd fd = openBeneath(rootFd, kSignatureFile, O_RDONLY, error);
    if (!fd) return {};
    std::string bytes;
    try {
        bytes = readAll(fd.get(), std::string(kSignatureFile));
    } catch (const FileError&) {
        return {};
    }
    const ProfileFile profile = ProfileFile::parse(bytes);
    const std::string mode = profile.readString("vers", "mode");
    return {mode, profile.readString("vers", "code") + "-" + mode};
}

// The SHA-256 of the file at `relative`: nothing when no entry is there, "" when something
// other than a regular file stands there (a link, a folder), which matches no recorded file.
std::optional<std::string> digestOf(int rootFd, const std::string& relative, const Path& rootForErrors)
{
    int error = 0;
    const UniqueFd fd = openBeneath(rootFd, relative, O_RDONLY | O_NONBLOCK, error);
    if (!fd) {
        if (error == ENOENT) return std::nullopt;
        if (error == ELOOP || error == ENOTDIR || error == EXDEV) return std::string();
        fail("Nie można otworzyć pliku", rootForErrors / relative, error);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) fail("Nie można odczytać pliku", rootForErrors / relative, errno);
    if (!S_ISREG(info.st_mode)) return std::string();
    return sha256HexOfFd(fd.get(), rootForErrors / relative);
}

// Whether nothing at all stands at `relative` (a link or a folder there is something).
bool isMissing(int rootFd, const std::string& relative)
{
    const auto [parent, name] = splitLast(relative);
    int error = 0;
    const UniqueFd folder = openBeneath(rootFd, parent, O_RDONLY | O_DIRECTORY, error);
    if (!folder) return error == ENOENT;
    struct stat info {};
    return ::fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

UniqueFd openSubfolder(int rootFd, const std::string& relative, const Path& rootForErrors)
{
    int error = 0;
    UniqueFd fd = openBeneath(rootFd, relative, O_RDONLY | O_DIRECTORY, error);
    if (!fd) fail("Nie można otworzyć folderu", rootForErrors / relative, error);
    return fd;
}

void removeStaleCopies(int folderFd, const Path& folderForErrors)
{
    for (const std::string& name : entryNames(folderFd, folderForErrors))
        if (name.starts_with(kCopyPrefix)) (void)::unlinkat(folderFd, name.c_str(), 0);
}

// Makes the set's folders in the per-user folder (a link in their place is refused) and
// clears them of temporary files an interrupted copy left.
void prepareFolders(int userFd, const Tree& tree, const Path& userFolder)
{
    removeStaleCopies(userFd, userFolder);
    for (const std::string& relative : tree.folders) {
        const auto [parent, name] = splitLast(relative);
        const UniqueFd parentFd = openSubfolder(userFd, parent, userFolder);
        if (::mkdirat(parentFd.get(), name.c_str(), 0777) != 0 && errno != EEXIST)
            fail("Nie można utworzyć folderu", userFolder / relative, errno);
        const UniqueFd folder = openSubfolder(userFd, relative, userFolder);
        removeStaleCopies(folder.get(), userFolder / relative);
    }
}

// Copies one file into a temporary file beside its name, flushes it and renames it into place;
// gives the SHA-256 of the bytes copied.
std::string copyFile(int installedFd, int userFd, const std::string& relative, const UserFolderSync& sync)
{
    const Path source = sync.installedData / relative, target = sync.userFolder / relative;
    const auto [parent, name] = splitLast(relative);
    int error = 0;
    const UniqueFd in = openBeneath(installedFd, relative, O_RDONLY, error);
    if (!in) fail("Nie można otworzyć pliku", source, error);
    const UniqueFd folder = openSubfolder(userFd, parent, sync.userFolder);
    TempFile out = TempFile::create(folder.get(), kCopyPrefix, error);
    if (!out.valid()) fail("Nie można zapisać pliku", target, error);
    Sha256 hash;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail("Nie można odczytać pliku", source, errno);
        if (got == 0) break;
        hash.update(buffer, std::size_t(got));
        if ((error = writeAll(out.fd(), std::string_view(buffer, std::size_t(got)))) != 0)
            fail("Nie można zapisać pliku", target, error);
    }
    if (::fsync(out.fd()) != 0) fail("Nie można zapisać pliku", target, errno);
    if ((error = out.replace(name)) != 0) fail("Nie można zapisać pliku", target, error);
    return hash.finishHex();
}

void syncFolders(int userFd, const Tree& tree, const Path& userFolder)
{
    for (const std::string& relative : tree.folders) {
        const UniqueFd folder = openSubfolder(userFd, relative, userFolder);
        if (const int error = syncFolder(folder.get()); error != 0)
            fail("Nie można zapisać folderu", userFolder / relative, error);
    }
    if (const int error = syncFolder(userFd); error != 0) fail("Nie można zapisać folderu", userFolder, error);
}

std::optional<DataCopyState> readState(int userFd, const Path& userFolder)
{
    int error = 0;
    const UniqueFd fd = openBeneath(userFd, kDataStateFile, O_RDONLY | O_NONBLOCK, error);
    if (!fd) {
        // Missing, or something other than the program's file in its place: no record.
        if (error == ENOENT || error == ELOOP) return std::nullopt;
        fail("Nie można otworzyć pliku", userFolder / kDataStateFile, error);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return parseDataCopyState(readAll(fd.get(), userFolder / kDataStateFile));
}

void writeState(int userFd, const DataCopyState& state, const Path& userFolder)
{
    const Path file = userFolder / kDataStateFile;
    int error = 0;
    TempFile temp = TempFile::create(userFd, ".mtl-write-", error);
    if (!temp.valid()) fail("Nie można zapisać pliku", file, error);
    if ((error = writeAll(temp.fd(), dataCopyStateText(state))) != 0) fail("Nie można zapisać pliku", file, error);
    if (::fsync(temp.fd()) != 0) fail("Nie można zapisać pliku", file, errno);
    if ((error = temp.replace(kDataStateFile)) != 0) fail("Nie można zapisać pliku", file, error);
    if ((error = syncFolder(userFd)) != 0) fail("Nie można zapisać folderu", userFolder, error);
}

// Held while the folder is looked at and written, so two starts at once do not copy over each
// other; released while the user is asked.
class FolderLock {
public:
    explicit FolderLock(int folderFd) : m_fd(folderFd) { lock(); }
    ~FolderLock() { unlock(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    void lock()
    {
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    void unlock() { (void)::flock(m_fd, LOCK_UN); }

private:
    int m_fd;
};

// What a start has to do, found before anything is written.
struct Plan {
    std::optional<DataCopyState> state;  // nothing: no complete copy yet, everything is copied
    std::string installedVersion;
    std::vector<std::string> restore;  // missing from the per-user folder
    // Set when the installed set is newer than the user's and not refused before:
    std::string newerVersion;
    std::vector<std::string> replace;           // unedited files it replaces
    std::map<std::string, std::string> matched;  // the user's file already equals the newer one
    std::optional<NewerDataSet> question;        // edited files it would replace
};

Plan makePlan(int installedFd, int userFd, const Tree& tree, const UserFolderSync& sync)
{
    Plan plan;
    const SetVersion installed = versionOf(installedFd);
    plan.installedVersion = installed.mode;
    plan.state = readState(userFd, sync.userFolder);
    if (!plan.state) return plan;

    const SetVersion user = versionOf(userFd);
    const bool newer = comparePublished(installed.mode, user.mode) == VersionOrder::Newer &&
                       installed.mode != plan.state->declined;
    std::vector<std::string> edited;
    for (const std::string& relative : tree.files) {
        if (isMissing(userFd, relative)) {
            plan.restore.push_back(relative);
            continue;
        }
        if (!newer) continue;
        const std::string userDigest = digestOf(userFd, relative, sync.userFolder).value_or("");
        const std::string installedDigest = digestOf(installedFd, relative, sync.installedData).value_or("");
        if (!installedDigest.empty() && userDigest == installedDigest) {
            plan.matched[relative] = installedDigest;
            continue;
        }
        const auto recorded = plan.state->files.find(relative);
        if (recorded != plan.state->files.end() && recorded->second == userDigest)
            plan.replace.push_back(relative);
        else
            edited.push_back(relative);
    }
    if (newer) {
        plan.newerVersion = installed.mode;
        if (!edited.empty()) plan.question = NewerDataSet{sync.userFolder, installed.label, user.label, edited};
    }
    return plan;
}

bool sameQuestion(const std::optional<NewerDataSet>& a, const std::optional<NewerDataSet>& b)
{
    return a && b && a->installedVersion == b->installedVersion && a->editedFiles == b->editedFiles;
}

UserFolderReport carryOut(const Plan& plan, std::optional<EditedFilesAnswer> answer, int installedFd, int userFd,
                          const Tree& tree, const UserFolderSync& sync)
{
    UserFolderReport report;
    report.question = plan.question;
    DataCopyState next = plan.state.value_or(DataCopyState{});
    std::vector<std::string> toCopy;
    if (!plan.state) {
        next = DataCopyState{};
        next.version = plan.installedVersion;
        toCopy = tree.files;
    } else {
        toCopy = plan.restore;
        if (!plan.newerVersion.empty() && answer != EditedFilesAnswer::Later) {
            toCopy.insert(toCopy.end(), plan.replace.begin(), plan.replace.end());
            for (const auto& [file, digest] : plan.matched) next.files[file] = digest;
            next.version = plan.newerVersion;
            if (answer == EditedFilesAnswer::Replace)
                toCopy.insert(toCopy.end(), plan.question->editedFiles.begin(), plan.question->editedFiles.end());
            if (answer == EditedFilesAnswer::Keep) next.declined = plan.newerVersion;
        }
    }
    std::sort(toCopy.begin(), toCopy.end());

    if (!toCopy.empty()) {
        prepareFolders(userFd, tree, sync.userFolder);
        for (const std::string& file : toCopy) {
            next.files[file] = copyFile(installedFd, userFd, file, sync);
            report.copied.push_back(file);
            if (sync.fileCopied) sync.fileCopied(file);
        }
        syncFolders(userFd, tree, sync.userFolder);
    }
    // The record goes last: until it is written, the copy is no complete one.
    const bool recordChanged = !plan.state || next != *plan.state;
    if (recordChanged) writeState(userFd, next, sync.userFolder);

    if (!plan.state)
        report.outcome = UserFolderOutcome::Created;
    else if (answer == EditedFilesAnswer::Later)
        report.outcome = UserFolderOutcome::Postponed;
    else if (!toCopy.empty() || recordChanged)
        report.outcome = UserFolderOutcome::Updated;
    return report;
}

} // namespace

std::string dataCopyStateText(const DataCopyState& state)
{
    std::string text(kStateHeader);
    text += '\n';
    text += std::string(kVersionTag) + state.version + '\n';
    if (!state.declined.empty()) text += std::string(kDeclinedTag) + state.declined + '\n';
    for (const auto& [file, digest] : state.files) text += std::string(kFileTag) + digest + ' ' + file + '\n';
    return text;
}

std::optional<DataCopyState> parseDataCopyState(std::string_view text)
{
    DataCopyState state;
    bool header = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        if (end == std::string_view::npos) return std::nullopt;  // a file cut short
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (!header) {
            if (line != kStateHeader) return std::nullopt;
            header = true;
        } else if (line.starts_with(kVersionTag)) {
            state.version = line.substr(kVersionTag.size());
        } else if (line.starts_with(kDeclinedTag)) {
            state.declined = line.substr(kDeclinedTag.size());
        } else if (line.starts_with(kFileTag)) {
            const std::string_view rest = line.substr(kFileTag.size());
            if (rest.size() < 66 || rest[64] != ' ' || !isHexDigest(rest.substr(0, 64))) return std::nullopt;
            state.files[std::string(rest.substr(65))] = std::string(rest.substr(0, 64));
        } else {
            return std::nullopt;
        }
    }
    if (!header) return std::nullopt;
    return state;
}

UserFolderReport syncUserProgramFolder(const UserFolderSync& sync)
{
    const UniqueFd installedFd = openFolder(sync.installedData);
    if (!installedFd) fail("Nie można otworzyć folderu", sync.installedData, errno);
    Tree tree;
    listTree(installedFd.get(), std::string(), sync.installedData, tree, 0);

    // The folder itself is taken as named (a link the user made there is followed); nothing
    // below it is.
    makeFolders(sync.userFolder, 0700);
    const UniqueFd userFd = openFolder(sync.userFolder);
    if (!userFd) fail("Nie można otworzyć folderu", sync.userFolder, errno);

    FolderLock lock(userFd.get());
    Plan plan = makePlan(installedFd.get(), userFd.get(), tree, sync);
    std::optional<EditedFilesAnswer> answer;
    if (plan.question) {
        lock.unlock();
        const EditedFilesAnswer given = sync.ask ? sync.ask(*plan.question) : EditedFilesAnswer::Later;
        lock.lock();
        // Another start may have changed the folder while the user thought it over: the answer
        // holds only for the question it was given to.
        Plan again = makePlan(installedFd.get(), userFd.get(), tree, sync);
        if (again.question) answer = sameQuestion(plan.question, again.question) ? given : EditedFilesAnswer::Later;
        plan = std::move(again);
    }
    return carryOut(plan, answer, installedFd.get(), userFd.get(), tree, sync);
}

MessageRequest editedFilesQuestion(const NewerDataSet& set)
{
    std::string text = "Zainstalowano nowszą wersję baz (" + set.installedVersion + ", używana: " + set.userVersion +
                       ").\nW folderze programu \"" + set.folder.string() +
                       "\"\nzmieniono jednak pliki, które ona zastępuje:\n";
    for (const std::string& file : set.editedFiles) text += "    " + file + "\n";
    text += "\nCzy zastąpić je nowymi wersjami? Zmiany w tych plikach zostaną utracone.\n"
            "\"Nie\" zachowuje zmienione pliki; pozostałe pliki baz zostaną zaktualizowane.";
    return {text, kApplicationTitle, MessageIcon::Question, MessageButtons::YesNo};
}

EditedFilesQuestion askThrough(Dialogs& dialogs)
{
    return [&dialogs](const NewerDataSet& set) {
        return dialogs.message(editedFilesQuestion(set)) == MessageAnswer::Yes ? EditedFilesAnswer::Replace
                                                                               : EditedFilesAnswer::Keep;
    };
}

ProgramFolderStart startInProgramFolder(const ProgramFolderChoice& choice, const EditedFilesQuestion& ask)
{
    if (!choice.perUser()) return {choice.folder, {}, choice};
    try {
        (void)syncUserProgramFolder({choice.installedData, choice.folder, ask, {}});
        return {choice.folder, {}, choice};
    } catch (const FileError& error) {
        // The program still runs, on the installed data it only reads.
        return {choice.installedData, error.what(), choice};
    }
}

MessageRequest programFolderProblem(const ProgramFolderStart& start)
{
    return {"Nie można przygotować folderu programu \"" + start.choice.folder.string() + "\".\n" + start.error +
                "\n\nProgram korzysta z zainstalowanych danych w \"" + start.choice.installedData.string() +
                "\", których nie może zmieniać.",
            kApplicationTitle, MessageIcon::Warning, MessageButtons::Ok};
}

} // namespace mtl
