/*
 * Builds a hostile test tree beside a canary folder and gives tests ways to inspect it, snapshot
 * folders, watch a FIFO and run programs under a time limit. `build` makes the canaries first,
 * with fixed modes and old times, then the tree of hits, links, odd names, special files, the deep
 * chain and the wide folder, and records each hit in the returned struct. The deep chain is only
 * ever reached through descriptors opened one level at a time, so no path passed to the kernel
 * grows past the chain's root. `FifoWatch` shares its state with a writer thread until the
 * destructor releases and joins it.
 */
#include "support/hostiletree.h"

#include "support/fakes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace mtl::test {

namespace fs = std::filesystem;

namespace {

void check(bool ok, const std::string& what)
{
    // errno is read here, so this must run straight after the failing call, before anything else
    // can change it.
    if (!ok) throw std::runtime_error(what + ": " + std::strerror(errno));
}

// A fixed time in the past for the canaries, so that a change to now would show.
void setOldTime(const fs::path& path)
{
    // Both the access and the modification time get the same fixed value; AT_SYMLINK_NOFOLLOW
    // makes a link get its own time rather than its target's.
    const struct timespec times[2] = {{1500000000, 123456789}, {1500000000, 123456789}};
    check(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0, "utimensat " + path.string());
}

void writeAt(int folder, const std::string& name, const std::string& bytes, mode_t mode = 0644)
{
    // O_EXCL makes the call fail if the name already exists, so a leftover entry or a link in its
    // place is never written through.
    const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    check(fd >= 0, "create " + name);
    // An empty `bytes` skips the write and counts as success; a short write counts as failure.
    const bool ok = bytes.empty() || ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    ::close(fd);
    check(ok, "write " + name);
}

int openFolderAt(int folder, const char* name)
{
    // O_NOFOLLOW makes a link standing where a folder should be fail to open instead of being
    // entered.
    return ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The folder `level` steps below tree/deep, or -1.
int openDeep(const fs::path& tree, int level)
{
    // Level 0 is tree/deep itself; level 3 opens deep, then d three times, closing each parent
    // once its child is open. A missing level stops the loop with -1.
    int fd = ::open((tree / "deep").c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    for (int i = 0; i < level && fd >= 0; ++i) {
        const int next = openFolderAt(fd, "d");
        ::close(fd);
        fd = next;
    }
    return fd;
}

} // namespace

HostileTree HostileTree::build(const fs::path& base, const HostileTreeOptions& options)
{
    HostileTree t;
    t.base = base;
    t.tree = base / "tree";
    t.canary = base / "canary";
    t.depth = options.depth;

    // The canaries are made before the tree, so the absolute links below can point at them.
    fs::create_directories(t.canary / "folder" / "sub");
    writeFile(t.canary / "secret.tmp", "canary file bytes\n");
    writeFile(t.canary / "folder" / "inner.tmp", "canary folder bytes\n");
    writeFile(t.canary / "folder" / "sub" / "deeper.tmp", "deeper canary\n");
    check(::chmod((t.canary / "secret.tmp").c_str(), 0640) == 0, "chmod");
    check(::chmod((t.canary / "folder" / "inner.tmp").c_str(), 0444) == 0, "chmod");
    check(::chmod((t.canary / "folder").c_str(), 0750) == 0, "chmod");
    // Times are set last, after every write and chmod inside these folders, so nothing resets the
    // folder times afterwards.
    for (const char* name : {"secret.tmp", "folder/inner.tmp", "folder/sub/deeper.tmp", "folder/sub", "folder"})
        setOldTime(t.canary / name);

    fs::create_directories(t.tree / "sub" / "inner");
    fs::create_directories(t.tree / "loop");
    const auto file = [&](const std::string& relative, const std::string& bytes, mode_t mode = 0644) {
        // The chmod comes after writing, so a 0444 file can still be written first.
        writeFile(t.tree / relative, bytes);
        check(::chmod((t.tree / relative).c_str(), mode) == 0, "chmod " + relative);
        // Only files made through this lambda are listed as hits; keep.txt is written directly and
        // stays unlisted.
        t.files[relative] = bytes;
    };
    std::string random(70000, '\0');
    // The bytes are derived from each index, so every build writes the same contents.
    for (std::size_t i = 0; i < random.size(); ++i) random[i] = char((i * 2654435761u) >> 13);
    file("plain.tmp", random);
    file("sub/inner/nested.tmp", "nested\n");
    file("readonly.tmp", "read-only bytes\n", 0444);
    writeFile(t.tree / "keep.txt", "not a hit\n");

    // Links: absolute ones to the canaries, relative ones leading out of the tree, loops.
    const auto link = [&](const fs::path& target, const std::string& relative, bool hit) {
        fs::create_symlink(target, t.tree / relative);
        // Links passed with `hit` false (walk-into, sub/out-folder, loop/up, loop/here) do not
        // carry the hit's name and are left out of `links`.
        if (hit) t.links.push_back(relative);
    };
    link(t.canary / "secret.tmp", "file-link.tmp", true);
    link(t.canary / "folder", "folder-link.tmp", true);
    link(t.canary / "folder", "walk-into", false);
    link("../../canary/secret.tmp", "sub/out-file.tmp", true);
    link("../../canary/folder", "sub/out-folder", false);
    link("b.tmp", "loop/a.tmp", true);
    link("a.tmp", "loop/b.tmp", true);
    link("self.tmp", "loop/self.tmp", true);
    link("..", "loop/up", false);
    link(".", "loop/here", false);

    // Every control character and some bytes that are not UTF-8, each in a hit's name.
    fs::create_directories(t.tree / "names");
    std::vector<std::string> odd;
    // Codes 1 to 0x1f; code 0 is left out because a name cannot hold it.
    for (int c = 1; c < 0x20; ++c) odd.push_back(std::string("c") + char(c) + ".tmp");
    odd.push_back("del\x7f.tmp");
    for (const char* bad : {"bad\xff\xfe.tmp", "cut\xc3.tmp", "\x80lead.tmp", "long\xf0\x9f\x98.tmp",
                            "over\xc0\xaf.tmp", "sur\xed\xa0\x80.tmp", "ok-\xc5\xbc\xc3\xb3\xc5\x82w.tmp"})
        odd.push_back(bad);
    // Each odd name's bytes carry its index, so a test can tell the files apart by content.
    for (std::size_t i = 0; i < odd.size(); ++i) file("names/" + odd[i], "odd " + std::to_string(i) + "\n");

    check(::mkfifo((t.tree / "pipe.tmp").c_str(), 0644) == 0, "mkfifo");
    t.fifo = "pipe.tmp";
    // Only root may create the device node; otherwise `device` stays empty.
    if (::geteuid() == 0) {
        check(::mknod((t.tree / "null.tmp").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0, "mknod");
        t.device = "null.tmp";
    }

    // The deep chain, built one folder at a time below the one made before.
    fs::create_directories(t.tree / "deep");
    int fd = openDeep(t.tree, 0);
    check(fd >= 0, "open deep");
    for (int level = 0; level <= options.depth; ++level) {
        // With the default depth of 10000 the hits sit at levels 0, 2500, 5000, 7500 and 10000;
        // with a depth of 3000, at 0, 2500 and 3000.
        if (level % 2500 == 0 || level == options.depth) {
            writeAt(fd, "x.tmp", "level " + std::to_string(level));
            t.deepHits.push_back(level);
        }
        // The last level gets its x.tmp but no further d, so the chain holds `depth` folders below
        // tree/deep.
        if (level == options.depth) break;
        check(::mkdirat(fd, "d", 0755) == 0, "mkdirat");
        const int next = openFolderAt(fd, "d");
        ::close(fd);
        fd = next;
        check(fd >= 0, "open d");
    }
    ::close(fd);

    // The wide folder: empty files, one in 10 000 of them a hit.
    fs::create_directories(t.tree / "wide");
    fd = ::open((t.tree / "wide").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    check(fd >= 0, "open wide");
    char name[32];
    for (int i = 0; i < options.wide; ++i) {
        const bool hit = i % 10000 == 0;
        // With the default 100000 files, names w000000.tmp, w010000.tmp and so on up to
        // w090000.tmp are the 10 hits; every other name ends in .dat.
        std::snprintf(name, sizeof name, hit ? "w%06d.tmp" : "w%06d.dat", i);
        const int made = ::openat(fd, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        check(made >= 0, "create wide file");
        ::close(made);
        if (hit) t.files[std::string("wide/") + name] = "";
    }
    ::close(fd);
    return t;
}

std::string HostileTree::readDeep(int level) const
{
    const int folder = openDeep(tree, level);
    if (folder < 0) return "";
    // Absent folder and absent file both give "", so does an empty file.
    const int fd = ::openat(folder, "x.tmp", O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    ::close(folder);
    if (fd < 0) return "";
    std::string bytes;
    char buffer[256];
    // Reads in 256-byte chunks until end of file; a read error also ends the loop and keeps what
    // was read.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, std::size_t(n));
    ::close(fd);
    return bytes;
}

bool HostileTree::deepExists(int level) const
{
    const int folder = openDeep(tree, level);
    if (folder < 0) return false;
    struct stat st {};
    // Any entry named x.tmp counts, a link or a folder as well, since the look-up does not follow
    // links.
    const bool there = ::fstatat(folder, "x.tmp", &st, AT_SYMLINK_NOFOLLOW) == 0;
    ::close(folder);
    return there;
}

void HostileTree::removeDeep() const
{
    const int fd = ::open(tree.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Passing the tree's descriptor and the name lets the removal work relative to descriptors
    // instead of through full paths below the chain.
    removeTreeAt(fd, "deep");
    ::close(fd);
}

std::map<std::string, std::string> pictureOf(const fs::path& folder, const std::set<std::string>& skip)
{
    std::map<std::string, std::string> entries;
    const auto describe = [](const fs::path& path) {
        struct stat st {};
        // "gone" covers an entry that vanished between being listed and being looked up.
        if (::lstat(path.c_str(), &st) != 0) return std::string("gone");
        std::string text = "mode " + std::to_string(st.st_mode) + " uid " + std::to_string(st.st_uid) + " gid " +
                           std::to_string(st.st_gid) + " size " + std::to_string(st.st_size) + " mtime " +
                           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
        // `describe` uses lstat, so a link's own mode and time are recorded and its target is
        // shown as text, never read.
        if (S_ISLNK(st.st_mode)) text += " -> " + fs::read_symlink(path).string();
        else if (S_ISREG(st.st_mode)) text += " bytes " + readFile(path);
        return text;
    };
    entries["."] = describe(folder);
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        // Only names directly below `folder` are skipped; a name matching `skip` deeper down is
        // still recorded.
        if (it.depth() == 0 && skip.contains(it->path().filename().string())) {
            // This keeps a skipped folder from being entered; skipped names get no entry of their
            // own either.
            it.disable_recursion_pending();
            continue;
        }
        entries[fs::relative(it->path(), folder).string()] = describe(it->path());
    }
    return entries;
}

struct FifoWatch::State {
    fs::path fifo;  // through a descriptor of the FIFO itself: the name may be deleted meanwhile
    int handle = -1;
    std::atomic<bool> releasing{false};
    std::atomic<bool> opened{false};
    std::thread writer;
};

FifoWatch::FifoWatch(fs::path fifo) : m_state(new State)
{
    m_state->handle = ::open(fifo.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    // The path through /proc/self/fd reopens the FIFO held by `handle`, so a deleted or replaced
    // name does not matter.
    m_state->fifo = "/proc/self/fd/" + std::to_string(m_state->handle);
    m_state->writer = std::thread([state = m_state] {
        // Waits until a reader opens the FIFO; closed at once, so a reader sees its end.
        const int fd = ::open(state->fifo.c_str(), O_WRONLY | O_CLOEXEC);
        // A writer released by the destructor's own reader sees `releasing` already set and leaves
        // `opened` false.
        if (fd >= 0 && !state->releasing.load()) state->opened = true;
        if (fd >= 0) ::close(fd);
    });
}

bool FifoWatch::openedForReading() { return m_state->opened.load(); }

FifoWatch::~FifoWatch()
{
    // `releasing` must be set before the destructor opens its own reader, or the writer could
    // count that reader as the program's.
    m_state->releasing = true;
    // Our own reader releases the waiting writer; the FIFO has no other writer to wait for.
    const int fd = ::open(m_state->fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // The join must precede `delete`, since the thread holds a pointer to the same state.
    m_state->writer.join();
    if (fd >= 0) ::close(fd);
    if (m_state->handle >= 0) ::close(m_state->handle);
    delete m_state;
}

std::vector<std::string> asNobody()
{
    if (::geteuid() == 0) return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    return {};
}

GuardedRun runGuarded(std::vector<std::string> argv, const fs::path& scratch, std::chrono::seconds limit,
                      const std::vector<std::string>& env, bool unprivileged)
{
    if (unprivileged) {
        const auto prefix = asNobody();
        argv.insert(argv.begin(), prefix.begin(), prefix.end());
    }
    const fs::path outFile = scratch / "stdout", errFile = scratch / "stderr";
    GuardedRun run;
    const pid_t child = ::fork();
    // A failed fork returns status -1 with empty output.
    if (child < 0) return run;
    if (child == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int in = ::open("/dev/null", O_RDONLY);
        // Any failed redirection ends the child with 127, the same code as a failed exec.
        if (out < 0 || err < 0 || in < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::dup2(in, 0) < 0) ::_exit(127);
        // putenv in the child changes only the child's environment, never the test process's.
        for (const auto& entry : env) ::putenv(const_cast<char*>(entry.c_str()));
        std::vector<char*> args;
        for (auto& part : argv) args.push_back(part.data());
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        // Polling with WNOHANG every 20 ms lets the deadline be checked while the child runs.
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (std::chrono::steady_clock::now() > until) {
            run.timedOut = true;
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = readFile(outFile);
    run.err = readFile(errFile);
    return run;
}

} // namespace mtl::test
