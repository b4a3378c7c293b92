// Shared by the backup archive tests: a file system that fails chosen operations (the tests
// run as root, where permissions make nothing unreadable), an archive reader written from the
// format alone on plain zlib (to show that archives restore with any reader of the format),
// and small helpers for files and archive bytes.
#pragma once

#include "core/backup/archiveformat.h"
#include "core/backup/backupfile.h"
#include "core/backup/backupfs.h"
#include "core/common/errors.h"
#include "support/fakes.h"
#include "support/faultyfilesystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <zlib.h>

namespace mtl::test::backup {

using mtl::backup::BackupFileSystem;
using mtl::backup::EntryKind;
using mtl::backup::EntryStatus;

// --- An archive reader from the format alone ------------------------------------------

struct StoredFile {
    std::string name;
    std::int32_t date = 0;
    std::string content;
};

struct ReadArchive {
    std::string title;
    std::int32_t totalSize = 0, fileCount = 0;
    std::vector<StoredFile> files;     // file records and the identity list, content joined across volumes
    std::vector<std::int32_t> chunkLengths;  // every chunk length field, in order
    int volumes = 1;
    bool ended = false;                // the end record was found
};

// Reads volumes given as byte strings, in order; throws std::runtime_error on any damage.
inline ReadArchive readIndependently(const std::vector<std::string>& volumes)
{
    ReadArchive result;
    std::size_t v = 0, at = 0;
    auto need = [&](std::size_t n) {
        if (at + n > volumes[v].size()) throw std::runtime_error("truncated");
    };
    auto int32 = [&] {
        need(4);
        const auto* p = reinterpret_cast<const unsigned char*>(volumes[v].data() + at);
        at += 4;
        return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
                                          | std::uint32_t(p[3]) << 24);
    };
    auto text = [&](std::int32_t n) {
        need(std::size_t(n));
        std::string s = volumes[v].substr(at, std::size_t(n));
        at += std::size_t(n);
        return s;
    };
    auto block = [&](std::string& into) {
        if (text(4) != std::string("EC2\0", 4)) throw std::runtime_error("magic");
        for (;;) {
            const std::int32_t length = int32();
            if (length == 0) return;
            result.chunkLengths.push_back(length);
            if (length < 0) {
                into += text(-length);
                continue;
            }
            const std::string payload = text(length);
            std::string out(16384, '\0');
            uLongf outLength = out.size();
            if (uncompress(reinterpret_cast<Bytef*>(out.data()), &outLength,
                           reinterpret_cast<const Bytef*>(payload.data()), payload.size()) != Z_OK) {
                throw std::runtime_error("inflate");
            }
            into.append(out.data(), outLength);
        }
    };
    result.title = text(int32());
    result.totalSize = int32();
    result.fileCount = int32();
    for (;;) {
        const std::int32_t length = int32();
        if (length < 0) continue;
        if (length == 0) {
            result.ended = true;
            break;
        }
        const std::string name = text(length);
        if (name.starts_with("NEXT:DISK")) {
            if (++v >= volumes.size()) throw std::runtime_error("missing volume");
            at = 0;
            ++result.volumes;
            block(result.files.back().content);
            continue;
        }
        StoredFile file{name, int32(), {}};
        result.files.push_back(file);
        block(result.files.back().content);
    }
    return result;
}

// --- Helpers --------------------------------------------------------------------------

inline std::string randomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (auto& c : bytes) c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

inline std::string textBytes(std::size_t size)
{
    std::string text;
    for (int line = 0; text.size() < size; ++line) {
        text += "Wiersz " + std::to_string(line) + ": zażółć gęślą jaźń, the quick brown fox.\r\n";
    }
    text.resize(size);
    return text;
}

inline std::string int32Bytes(std::int32_t value)
{
    std::string bytes;
    mtl::backup::appendInt32(bytes, value);
    return bytes;
}

inline std::string magic()
{
    return std::string("EC2\0", 4);
}

// Sets a file's modification time from a packed date (so dates are exact to the format).
inline void setDosDate(const fs::path& file, std::int32_t packed)
{
    const auto when = mtl::backup::unpackDosDate(packed);
    const struct timespec times[2] = {{0, UTIME_OMIT}, {*when, 0}};
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
}

inline std::int32_t dosDateOf(const fs::path& file)
{
    return mtl::backup::systemFileSystem().status(file).date;
}

// Collects what the component reports.
struct Recorder {
    std::vector<std::pair<std::int32_t, std::string>> errors;
    std::vector<std::pair<std::string, int>> progress;
    std::vector<int> disks;

    void attach(TBackupFile& component)
    {
        component.OnError = [this](TBackupFile&, std::int32_t code, const std::string& text) {
            errors.emplace_back(code, text);
        };
        component.OnProgress = [this](TBackupFile&, const std::string& name, TPercentage percent, bool&) {
            progress.emplace_back(name, int(percent));
        };
    }
    std::vector<std::int32_t> codes() const
    {
        std::vector<std::int32_t> result;
        for (const auto& e : errors) result.push_back(e.first);
        return result;
    }
};

inline constexpr std::int32_t kStored = (40 << 25) | (6 << 21) | (15 << 16) | (12 << 11) | (30 << 5) | 10;  // 2020-06-15 12:30:20

// --- Archives built by hand from the format --------------------------------------------

inline std::string header(std::int32_t total, std::int32_t count, const std::string& title = "t")
{
    return int32Bytes(std::int32_t(title.size())) + title + int32Bytes(total) + int32Bytes(count);
}

inline std::string rawBlock(const std::string& content)
{
    std::string block = magic();
    for (std::size_t at = 0; at < content.size(); at += 16384) {
        const std::string piece = content.substr(at, 16384);
        block += int32Bytes(-std::int32_t(piece.size())) + piece;
    }
    return block + int32Bytes(0);
}

inline std::string record(const std::string& name, std::int32_t date, const std::string& block)
{
    return int32Bytes(std::int32_t(name.size())) + name + int32Bytes(date) + block;
}

inline const std::string kEnd = int32Bytes(0);

// A restore test's working set: a folder, the component over a FaultyFileSystem, its events.
struct RestoreFixture {
    mtl::test::TempDir dir;
    mtl::test::FakeEventPump pump;
    FaultyFileSystem files;
    TBackupFile component{pump, nullptr, &files};
    Recorder recorder;

    // `threads` 0 restores on the calling thread only; 1 writes files on a second thread.
    explicit RestoreFixture(int threads = 1)
    {
        recorder.attach(component);
        component.setCompressionThreads(threads);
    }
    fs::path path(const std::string& name) const { return dir.path() / name; }
    fs::path file(const std::string& name, const std::string& content, std::int32_t date = kStored)
    {
        const auto p = path(name);
        fs::create_directories(p.parent_path());
        mtl::test::writeFile(p, content);
        setDosDate(p, date);
        return p;
    }
    std::string archive(const std::string& bytes)
    {
        const auto p = path("a.mtb");
        mtl::test::writeFile(p, bytes);
        return p.string();
    }
    std::string backup(const std::vector<fs::path>& paths, bool identity = false)
    {
        std::vector<std::string> specs;
        for (const auto& p : paths) specs.push_back(p.string());
        component.SaveFileID = identity;
        const auto archive = path("made.mtb").string();
        EXPECT_TRUE(component.Backup(specs, archive));
        recorder.progress.clear();
        return archive;
    }
    // Files of a folder apart from the archives, relative names.
    std::set<std::string> tree(const fs::path& root) const
    {
        std::set<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (!e.is_directory()) names.insert(fs::relative(e.path(), root).string());
        }
        return names;
    }
};

} // namespace mtl::test::backup
