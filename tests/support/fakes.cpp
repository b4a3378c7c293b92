/*
 * Implements the test doubles declared in fakes.h. The registry checks each change against the
 * prefixes passed to failChangesUnder before handing it to the in-memory tree, and records only
 * the writes that succeed. The dialogs and the HTTP client answer from queues and maps that the
 * test fills in, and record every request. TestPlatform fills a fresh mkdtemp folder with the
 * built program's data. removeTreeAt deletes a tree through folder descriptors, with only one
 * folder open at a time.
 */
#include "support/fakes.h"

#include "core/common/errors.h"
#include "core/common/fileio.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifndef MIOTLARZ_PROGRAM_DIR
#error "MIOTLARZ_PROGRAM_DIR must name the built program folder"
#endif

namespace mtl::test {

void FakeRegistry::check(Hive hive, std::string_view key) const
{
    // Both the key and the stored prefixes go through normalizeKeyPath and foldCase, so they match
    // whatever their case or path spelling.
    const std::string folded = foldCase(normalizeKeyPath(key));
    for (const auto& [failingHive, prefix] : m_failing) {
        if (failingHive == hive && folded.starts_with(prefix)) {
            throw RegistryError("Odmowa dostępu do klucza rejestru \"" + std::string(key) + "\".");
        }
    }
}

void FakeRegistry::createKey(Hive hive, std::string_view key)
{
    // An existing key passes without a check, so only making a new key under a failing prefix
    // throws.
    if (!keyExists(hive, key)) check(hive, key);
    RegistryTree::createKey(hive, key);
}

void FakeRegistry::writeValue(Hive hive, std::string_view key, std::string_view name, std::string_view value)
{
    // The check runs before the tree changes, so a refused write leaves both the tree and `writes`
    // untouched.
    check(hive, key);
    RegistryTree::writeValue(hive, key, name, value);
    writes.push_back({hive, std::string(key), std::string(name), std::string(value)});
}

bool FakeRegistry::deleteValue(Hive hive, std::string_view key, std::string_view name)
{
    // Deletes are checked like writes but are never recorded in `writes`.
    check(hive, key);
    return RegistryTree::deleteValue(hive, key, name);
}

bool FakeRegistry::deleteKey(Hive hive, std::string_view key)
{
    check(hive, key);
    return RegistryTree::deleteKey(hive, key);
}

void FakeRegistry::failChangesUnder(Hive hive, std::string keyPrefix)
{
    // Stored already folded, so that check compares like with like.
    m_failing.emplace_back(hive, foldCase(normalizeKeyPath(keyPrefix)));
}

std::string FakeRegistry::value(Hive hive, std::string_view key, std::string_view name) const
{
    // An absent value and an empty value both read as "".
    return readValue(hive, key, name).value_or(std::string());
}

void FakeRegistry::set(Hive hive, std::string_view key, std::string_view name, std::string_view value)
{
    // Calls the base class directly: no fault check and no entry in `writes`, so a test can seed
    // values even under a failing prefix.
    RegistryTree::createKey(hive, key);
    RegistryTree::writeValue(hive, key, name, value);
}

MessageAnswer FakeDialogs::message(const MessageRequest& request)
{
    messages.push_back(request);
    // The hook runs before an answer is taken, while the request is already in `messages`.
    if (onMessage) onMessage(request);
    if (!answers.empty()) {
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Once the queue is empty, an OK-only box answers Ok and every other box answers No.
    return request.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
}

namespace {
std::optional<std::string> take(std::deque<std::optional<std::string>>& queue)
{
    // An exhausted queue answers nullopt, the same as a queued nullopt.
    if (queue.empty()) return std::nullopt;
    auto answer = queue.front();
    queue.pop_front();
    return answer;
}
} // namespace

std::optional<std::string> FakeDialogs::openFile(const FileDialogRequest& request)
{
    fileRequests.push_back(request);
    return take(fileAnswers);
}

std::optional<std::string> FakeDialogs::saveFile(const FileDialogRequest& request)
{
    // Open and save dialogs share one request list and one answer queue, so their answers are used
    // in the order the dialogs are shown.
    fileRequests.push_back(request);
    return take(fileAnswers);
}

std::optional<std::string> FakeDialogs::chooseFolder(const std::string& title, const std::string&)
{
    folderRequests.push_back(title);
    return take(folderAnswers);
}

std::optional<std::string> FakeDialogs::input(const std::string& title, const std::string&, const std::string&)
{
    inputRequests.push_back(title);
    return take(inputAnswers);
}

std::vector<std::string> FakeDialogs::texts() const
{
    std::vector<std::string> result;
    for (const auto& m : messages) result.push_back(m.text);
    return result;
}

bool FakeShell::open(const std::string& target)
{
    // One `result` answers every shell call.
    opened.push_back(target);
    return result;
}

bool FakeShell::startProgram(const std::string& program, const std::string& parameter)
{
    started.emplace_back(program, parameter);
    return result;
}

bool FakeShell::startProgramIn(const std::string& program, const std::string& parameter,
                               const std::string& workingFolder)
{
    startedIn.push_back({program, parameter, workingFolder});
    if (onStartIn) onStartIn(startedIn.back());
    return result;
}

HttpResult FakeHttpClient::get(const std::string& url, const std::filesystem::path& target,
                               const HttpProgress& progress)
{
    // The address is recorded before the lookup, so unknown addresses show in `requested` as well.
    requested.push_back(url);
    const auto found = answers.find(url);
    if (found == answers.end()) throw HttpError("Brak połączenia z " + url);
    const Answer& answer = found->second;
    // `answered` gets the announced length, which may be empty.
    if (progress.answered) progress.answered(answer.contentLength);
    HttpResult result{200, answer.contentLength, 0};
    std::string written;
    // The body goes out in 1024-byte blocks. For example, 2500 bytes report progress at 1024, 2048
    // and 2500.
    for (std::size_t at = 0; at < answer.body.size(); at += 1024) {
        const std::string block = answer.body.substr(at, 1024);
        written += block;
        result.received += block.size();
        // This throws only when the body is longer than the announced length; `serve` announces
        // exactly the body's size.
        if (answer.contentLength && result.received > *answer.contentLength) throw HttpError("za długa treść");
        if (progress.received) progress.received(result.received);
        // The break comes after the first block's progress, so one block is reported. An empty
        // body never enters the loop and does not break.
        if (answer.failAfterHeaders) throw HttpError("zerwane połączenie");
    }
    // `target` is written only after the whole body has arrived, so a throw above leaves it
    // unwritten by this call.
    writeFileAtomic(target, written);
    return result;
}

void FakeHttpClient::serve(const std::string& url, const std::string& body)
{
    answers[url] = Answer{body, body.size(), false};
}

bool FakeShell::openInTextEditor(const std::string& file)
{
    edited.push_back(file);
    return result;
}

void FakeEventPump::processPending()
{
    ++pendingCalls;
    if (onPending) onPending();
}

void FakeEventPump::yieldSliced()
{
    ++slicedCalls;
    if (onPending) onPending();
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "miotlarz-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so `pattern` then holds the folder it made.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing; a failed removal is ignored.
    std::filesystem::remove_all(m_path, ec);
}

TestPlatform::TestPlatform()
{
    namespace fs = std::filesystem;
    const fs::path source = MIOTLARZ_PROGRAM_DIR;
    fs::create_directories(programFolder());
    fs::create_directories(scratch());
    // Only the top level is scanned: Filtry and Skiny are copied with all their contents, plus
    // every .wav file and pomoc.htm; everything else is skipped.
    for (const auto& entry : fs::directory_iterator(source)) {
        const auto name = entry.path().filename().string();
        if (entry.is_directory()) {
            if (name == "Filtry" || name == "Skiny") {
                fs::copy(entry.path(), programFolder() / name, fs::copy_options::recursive);
            }
        } else if (entry.path().extension() == ".wav" || name == "pomoc.htm") {
            fs::copy_file(entry.path(), programFolder() / name);
        }
    }
}

Services TestPlatform::services()
{
    // `*http` is read at each call, so a test that swaps `http` before calling services gets its
    // own client.
    return Services{registry, dialogs, shell, sounds, clock, pump, programFolder(), *http, programFolder()};
}

void TestPlatform::writeFilter(const std::string& name, const std::string& bytes) const
{
    writeFile(filtersFolder() / name, bytes);
}

void removeTreeAt(int folderFd, const std::string& name)
{
    // A non-folder is removed by this one call. Any error other than EISDIR also ends here.
    if (::unlinkat(folderFd, name.c_str(), 0) == 0 || errno != EISDIR) return;
    // One folder open at a time, however deep the tree: down into the first subfolder left,
    // back up through ".." once a folder is empty, keeping only the names on the way.
    std::vector<std::string> down{name};
    int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    while (fd >= 0) {
        std::string subfolder;
        // fdopendir takes over the descriptor and closedir closes it, so a duplicate keeps `fd`
        // open for the unlinkat calls below.
        const int listingFd = ::dup(fd);
        if (DIR* listing = listingFd >= 0 ? ::fdopendir(listingFd) : nullptr) {
            while (const dirent* entry = ::readdir(listing)) {
                const std::string child = entry->d_name;
                if (child == "." || child == "..") continue;
                // Each pass removes every non-folder child but remembers only the first subfolder.
                // The other subfolders are found again when the loop climbs back and lists this
                // folder anew.
                if (::unlinkat(fd, child.c_str(), 0) != 0 && errno == EISDIR && subfolder.empty()) subfolder = child;
            }
            ::closedir(listing);
        }
        if (!subfolder.empty()) {
            const int next = ::openat(fd, subfolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            ::close(fd);
            // `fd` is already closed here.
            if (next < 0) return;  // left as it is
            fd = next;
            down.push_back(subfolder);
            continue;
        }
        // At the top, the folder is removed relative to `folderFd`, so nothing is opened. Below
        // it, ".." is opened before `fd` is closed. For a/b/c, a listing of a finds b, b's listing
        // removes c, b is removed through the opened a, and a's next listing is empty, so a is
        // removed from `folderFd`.
        const int parent = down.size() == 1 ? -1 : ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        ::unlinkat(down.size() == 1 ? folderFd : parent, down.back().c_str(), AT_REMOVEDIR);
        down.pop_back();
        // The loop ends when the path is empty or when ".." could not be opened.
        fd = down.empty() ? -1 : parent;
    }
}

void writeFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // Only a failure to open throws; the write itself is not checked.
    if (!out) throw std::runtime_error("cannot write " + file.string());
    out << bytes;
}

std::string readFile(const std::filesystem::path& file)
{
    // A file that cannot be opened reads as "".
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace mtl::test
