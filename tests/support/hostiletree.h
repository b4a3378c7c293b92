// A hostile tree for the end-to-end tests of the command line and the window: links to a
// canary file and a canary folder beside the tree (absolute, and relative ones leading out),
// link loops, a folder chain deeper than PATH_MAX, a very wide folder, names with every
// control character and bytes that are not UTF-8, a FIFO and (as root) a device node, all
// among files the mask "*.tmp" matches. Also a picture of a folder's entries to show that
// nothing outside the chosen folders changed, and a guard that turns a blocked run into a
// failure instead of a hang.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace mtl::test {

struct HostileTreeOptions {
    int depth = 10000;     // folders in the chain tree/deep/d/d/...
    int wide = 100000;     // empty files in tree/wide, every 10 000th of them a hit
};

struct HostileTree {
    std::filesystem::path base;    // holds the tree, the canaries and nothing else of the test's
    std::filesystem::path tree;    // base/tree
    std::filesystem::path canary;  // base/canary: secret.tmp and folder/ (with sub/)
    // The regular files the mask finds, relative to the tree, with their bytes; the deep
    // ones are listed by their level in `deepHits` instead (their paths exceed PATH_MAX).
    std::map<std::string, std::string> files;
    std::vector<int> deepHits;     // levels below tree/deep holding "x.tmp" (with bytes "level N")
    std::string fifo;              // relative: the FIFO, named as a hit
    std::string device;            // relative: the device node, empty when not root
    std::vector<std::string> links;  // relative: links named as hits
    int depth = 0;

    // Builds it below `base`, which must exist and be empty.
    static HostileTree build(const std::filesystem::path& base, const HostileTreeOptions& options = {});
    // Reads a deep hit's bytes (through folders opened one at a time); "" when absent.
    std::string readDeep(int level) const;
    bool deepExists(int level) const;
    // Removes the deep chain (fs::remove_all cannot below PATH_MAX).
    void removeDeep() const;
};

// Each entry below `folder` (its own entry as "."), links not followed, none of `skip` (names
// directly below `folder`) entered: type, mode, owner, size, mtime to the nanosecond, the
// target of a link and the bytes of a regular file.
std::map<std::string, std::string> pictureOf(const std::filesystem::path& folder,
                                             const std::set<std::string>& skip = {});

// While it lives, a FIFO's writing end waits in a thread of its own: it opens as soon as
// anything opens the FIFO for reading, which `openedForReading` then tells.
class FifoWatch {
public:
    explicit FifoWatch(std::filesystem::path fifo);
    ~FifoWatch();
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;
    bool openedForReading();

private:
    struct State;
    State* m_state;
};

struct GuardedRun {
    int status = -1;  // the exit code, 128 + signal, -1 not started
    bool timedOut = false;
    std::string out, err;
};

// Runs a program (no shell) with its output in files below `scratch`, killing it once
// `limit` has passed: a blocked run ends as a failure instead of a hanging test. `env`
// entries ("NAME=value") are added to the environment; as root with `unprivileged` set, the
// program runs as the user nobody through setpriv.
GuardedRun runGuarded(std::vector<std::string> argv, const std::filesystem::path& scratch,
                      std::chrono::seconds limit, const std::vector<std::string>& env = {},
                      bool unprivileged = false);

// The prefix that runs a program as nobody when this is root, nothing otherwise.
std::vector<std::string> asNobody();

} // namespace mtl::test
