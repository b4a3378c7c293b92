// A file system for the archive component that fails chosen operations: tests run as root,
// where permissions make nothing unreadable, so failures are injected here instead. Shared by
// the archive tests and the window tests that back up and restore through the component.
#pragma once

#include "core/backup/backupfs.h"
#include "core/common/errors.h"

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace mtl::test::backup {

namespace fs = std::filesystem;
using mtl::backup::BackupFileSystem;
using mtl::backup::EntryKind;
using mtl::backup::EntryStatus;

enum class Op {
    Status,          // status() says Missing
    SourceMissing,   // opening a file to store finds nothing there (it vanished)
    OpenSource,      // opening a file to store
    ReadSource,      // reading a stored file's content
    OpenArchive,
    CreateArchive,
    WriteArchive,    // a write to an archive volume
    SyncArchive,     // flushing a finished archive volume to the disk
    WriteTemp,       // the temporary identity file
    CreateRestored,
    WriteRestored,
    CommitRestored,
    MakeFolder,
};

// Wraps the real file system; an operation on a path that contains `pathPart` fails from its
// `fromCall`-th call on (1 = the first). For writes, `afterBytes` lets that many bytes through
// first. Safe to use from the encoder threads.
class FaultyFileSystem final : public BackupFileSystem {
public:
    struct Fault {
        Op op;
        std::string pathPart;
        int fromCall = 1;
        std::uint64_t afterBytes = 0;
    };

    void failOn(Fault fault)
    {
        std::lock_guard lock(m_mutex);
        m_faults.push_back({fault, 0});
    }
    // Paths whose archive attribute is set (Linux has none; the incremental mode needs one).
    std::set<std::string> archiveMarked;
    std::vector<std::string> attributeCleared;

    EntryStatus status(const fs::path& path) override
    {
        if (hit(Op::Status, path)) return {};
        return real().status(path);
    }
    EntryStatus linkStatus(const fs::path& path) override { return real().linkStatus(path); }
    std::vector<mtl::backup::FolderEntry> listFolder(const fs::path& folder) override { return real().listFolder(folder); }
    std::unique_ptr<mtl::backup::SourceFile> openSource(const fs::path& path) override
    {
        if (hit(Op::SourceMissing, path)) return nullptr;
        if (hit(Op::OpenSource, path)) throw FileError("open refused: " + path.string());
        auto inner = real().openSource(path);
        if (!inner) return nullptr;
        return std::make_unique<Source>(*this, path, std::move(inner));
    }
    std::unique_ptr<mtl::backup::ReadableFile> openArchive(const fs::path& path) override
    {
        if (hit(Op::OpenArchive, path)) throw FileError("open refused: " + path.string());
        return real().openArchive(path);
    }
    std::unique_ptr<mtl::backup::WritableFile> createArchive(const fs::path& path) override
    {
        if (hit(Op::CreateArchive, path)) throw FileError("create refused: " + path.string());
        return std::make_unique<Writer<mtl::backup::WritableFile>>(*this, Op::WriteArchive, path, real().createArchive(path));
    }
    fs::path writeTempFile(std::string_view prefix, std::string_view bytes) override
    {
        if (hit(Op::WriteTemp, std::string(prefix))) throw FileError("temp refused");
        fs::path made = real().writeTempFile(prefix, bytes);
        std::lock_guard lock(m_mutex);
        tempFiles.push_back(made);
        return made;
    }
    bool removeFile(const fs::path& path) override { return real().removeFile(path); }
    mtl::UniqueFd openFolderPath(const fs::path& path, int& error) override { return real().openFolderPath(path, error); }
    mtl::UniqueFd openSubfolder(int folder, const std::string& name, bool followLink, int& error) override
    {
        return real().openSubfolder(folder, name, followLink, error);
    }
    bool makeSubfolder(int folder, const std::string& name) override
    {
        const fs::path path = pathOf(folder) / name;
        if (hit(Op::MakeFolder, path)) return false;
        const bool made = real().makeSubfolder(folder, name);
        if (made && afterMakeFolder) afterMakeFolder(path);
        return made;
    }
    EntryStatus entryStatus(int folder, const std::string& name) override { return real().entryStatus(folder, name); }
    std::optional<mtl::backup::LinkInfo> readLink(int folder, const std::string& name) override
    {
        auto link = real().readLink(folder, name);
        std::lock_guard lock(m_mutex);
        if (const auto it = linkOwners.find((pathOf(folder) / name).string()); link && it != linkOwners.end()) {
            link->owner = it->second;
        }
        return link;
    }
    std::unique_ptr<mtl::backup::RestoredFile> createRestored(mtl::backup::FolderHandle folder, const std::string& name,
                                                              const std::string& shown, const EntryStatus& existing) override
    {
        if (hit(Op::CreateRestored, shown)) throw FileError("create refused: " + shown);
        if (beforeCreateRestored) beforeCreateRestored(shown);
        return std::make_unique<Restored>(*this, shown, real().createRestored(std::move(folder), name, shown, existing));
    }

    // Where a folder descriptor stands now.
    static fs::path pathOf(int folder)
    {
        std::error_code ec;
        return fs::read_symlink("/proc/self/fd/" + std::to_string(folder), ec);
    }
    // Run between steps, to change the tree under the restore: right after a folder was made,
    // and before a restored file is created (on the writer thread when there is one).
    std::function<void(const fs::path& made)> afterMakeFolder;
    std::function<void(const std::string& target)> beforeCreateRestored;
    // The owner readLink reports for a link (by its full path), in place of the real one.
    std::map<std::string, std::uint32_t> linkOwners;
    bool archiveAttribute(const fs::path& path) override { return archiveMarked.contains(path.string()); }
    void clearArchiveAttribute(const fs::path& path) override
    {
        std::lock_guard lock(m_mutex);
        attributeCleared.push_back(path.string());
    }

    std::vector<fs::path> tempFiles;

private:
    static BackupFileSystem& real() { return mtl::backup::systemFileSystem(); }

    // Whether this call fails; counts calls per fault.
    bool hit(Op op, const fs::path& path)
    {
        std::lock_guard lock(m_mutex);
        for (auto& [fault, calls] : m_faults) {
            if (fault.op != op || path.string().find(fault.pathPart) == std::string::npos) continue;
            if (++calls >= fault.fromCall) return true;
        }
        return false;
    }
    // How many bytes a writer of this kind may still write in all, when a fault limits it.
    std::optional<std::uint64_t> writeLimit(Op op, const fs::path& path)
    {
        std::lock_guard lock(m_mutex);
        for (auto& [fault, calls] : m_faults) {
            if (fault.op == op && path.string().find(fault.pathPart) != std::string::npos) return fault.afterBytes;
        }
        return std::nullopt;
    }

    class Source final : public mtl::backup::SourceFile {
    public:
        Source(FaultyFileSystem& owner, fs::path path, std::unique_ptr<mtl::backup::SourceFile> inner)
            : m_owner(owner), m_path(std::move(path)), m_inner(std::move(inner)) {}
        std::uint64_t size() const override { return m_inner->size(); }
        std::int32_t date() const override { return m_inner->date(); }
        std::size_t readAt(std::uint64_t offset, std::span<unsigned char> into) override
        {
            if (m_owner.hit(Op::ReadSource, m_path)) throw FileError("read refused: " + m_path.string());
            return m_inner->readAt(offset, into);
        }

    private:
        FaultyFileSystem& m_owner;
        fs::path m_path;
        std::unique_ptr<mtl::backup::SourceFile> m_inner;
    };

    template <typename Base>
    class Writer : public Base {
    public:
        Writer(FaultyFileSystem& owner, Op op, fs::path path, std::unique_ptr<Base> inner)
            : m_owner(owner), m_op(op), m_path(std::move(path)), m_inner(std::move(inner)) {}
        using mtl::backup::WritableFile::write;
        void write(std::span<const unsigned char> bytes) override
        {
            const auto limit = m_owner.writeLimit(m_op, m_path);
            if (limit && m_written + bytes.size() > *limit) {
                const std::uint64_t allowed = *limit > m_written ? *limit - m_written : 0;
                m_inner->write(bytes.first(static_cast<std::size_t>(allowed)));
                m_written += allowed;
                throw FileError("write refused: " + m_path.string());
            }
            m_inner->write(bytes);
            m_written += bytes.size();
        }
        std::uint64_t position() const override { return m_inner->position(); }
        void flush() override { m_inner->flush(); }
        void sync() override
        {
            if (m_owner.hit(Op::SyncArchive, m_path)) throw FileError("sync refused: " + m_path.string());
            m_inner->sync();
        }

    protected:
        FaultyFileSystem& m_owner;
        Op m_op;
        fs::path m_path;
        std::unique_ptr<Base> m_inner;
        std::uint64_t m_written = 0;
    };

    class Restored final : public Writer<mtl::backup::RestoredFile> {
    public:
        Restored(FaultyFileSystem& owner, fs::path path, std::unique_ptr<mtl::backup::RestoredFile> inner)
            : Writer(owner, Op::WriteRestored, std::move(path), std::move(inner)) {}
        void commit(std::int32_t date) override
        {
            if (m_owner.hit(Op::CommitRestored, m_path)) throw FileError("commit refused: " + m_path.string());
            m_inner->commit(date);
        }
    };

    std::mutex m_mutex;
    std::vector<std::pair<Fault, int>> m_faults;
};

} // namespace mtl::test::backup
