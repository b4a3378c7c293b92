// A folder lister for search engine tests: it wraps the system lister, so the walk meets a
// real tree, and lets a test make chosen folders fail to open, break off after their first
// entry, fail every entry look-up (as a folder that may be read but not searched does), open
// slowly, withhold entry types (as file systems without d_type do), or change the tree right
// before a folder is opened (the moment a race would hit). What was opened and listed is
// recorded in order. Folders are opened and read on the engine's helper thread; a test looks
// at the records after the walk.
#pragma once

#include "core/scan/directorylister.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace mtl::test {

class ScriptedLister : public DirectoryLister {
public:
    // Folders are named by their path as opened: the full path ending in '/'.
    std::map<std::string, int> failOpen;    // -> errno
    std::map<std::string, int> breakOff;    // -> errno after one entry
    std::map<std::string, int> slowOpen;    // -> milliseconds it takes
    std::map<std::string, int> failLookUp;  // -> errno of every entry look-up there
    bool withholdTypes = false;
    // Runs right before a folder below the root is opened, with its path.
    std::function<void(const std::string&)> beforeOpen;
    std::vector<std::pair<std::string, bool>> opened;  // path, opened as the root (by its path)
    std::map<std::string, std::vector<std::string>> listed;

    std::unique_ptr<DirectoryListing> open(const std::string& path, int& error) override
    {
        return wrap(path, true, error, [&] { return m_inner.open(path, error); });
    }

private:
    class Listing : public DirectoryListing {
    public:
        Listing(ScriptedLister& owner, std::string path, std::unique_ptr<DirectoryListing> inner)
            : m_owner(owner), m_path(std::move(path)), m_inner(std::move(inner))
        {
            if (const auto it = owner.breakOff.find(m_path); it != owner.breakOff.end()) m_breakOff = it->second;
            if (const auto it = owner.failLookUp.find(m_path); it != owner.failLookUp.end()) m_lookUpError = it->second;
        }
        bool next(DirEntry& entry) override
        {
            if (m_breakOff != 0 && m_count == 1) {
                m_error = m_breakOff;
                return false;
            }
            if (!m_inner->next(entry)) return false;
            ++m_count;
            m_owner.listed[m_path].emplace_back(entry.name);
            if (m_owner.withholdTypes) entry.type = EntryType::Unknown;
            return true;
        }
        int error() const override { return m_error ? m_error : m_inner->error(); }
        int lookUp(const char* name, EntryStatus& out) override
        {
            return m_lookUpError ? m_lookUpError : m_inner->lookUp(name, out);
        }
        std::unique_ptr<DirectoryListing> openBelow(std::string_view relative, int& error) override
        {
            const std::string path = relative.empty() ? m_path : m_path + std::string(relative) + "/";
            if (m_owner.beforeOpen) m_owner.beforeOpen(path);
            return m_owner.wrap(path, false, error, [&] { return m_inner->openBelow(relative, error); });
        }

    private:
        ScriptedLister& m_owner;
        std::string m_path;
        std::unique_ptr<DirectoryListing> m_inner;
        int m_breakOff = 0;
        int m_lookUpError = 0;
        int m_count = 0;
        int m_error = 0;
    };

    template <typename Open>
    std::unique_ptr<DirectoryListing> wrap(const std::string& path, bool asRoot, int& error, Open openInner)
    {
        opened.emplace_back(path, asRoot);
        if (const auto it = slowOpen.find(path); it != slowOpen.end())
            std::this_thread::sleep_for(std::chrono::milliseconds(it->second));
        if (const auto it = failOpen.find(path); it != failOpen.end()) {
            error = it->second;
            return nullptr;
        }
        auto inner = openInner();
        if (!inner) return nullptr;
        return std::make_unique<Listing>(*this, path, std::move(inner));
    }

    SystemDirectoryLister m_inner;
};

} // namespace mtl::test
