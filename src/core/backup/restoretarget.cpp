#include "core/backup/restoretarget.h"

#include <cerrno>
#include <optional>
#include <vector>

namespace mtl::backup {
namespace {

// Links passed through for one folder at most, as the kernel allows in one path.
constexpr int kMaxLinks = 40;
// Folder descriptors kept open between files.
constexpr std::size_t kMaxOpen = 256;

std::vector<std::string_view> components(std::string_view path)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start) parts.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

std::string_view fileName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

RestoreTarget restoreTarget(std::string_view storedName, std::string_view destination, bool fullPath)
{
    RestoreTarget result;
    // A NUL would cut the path short at the system call; ".." would climb out.
    if (storedName.find('\0') != std::string_view::npos) result.refused = true;
    for (std::string_view part : components(storedName)) {
        if (part == "..") result.refused = true;
    }

    if (destination.empty()) {
        result.path = std::string(storedName);
        if (!storedName.starts_with('/')) result.refused = true;  // a stored path is absolute
    } else if (fullPath) {
        std::string_view relative = storedName;
        while (relative.starts_with('/')) relative.remove_prefix(1);
        result.path = std::string(destination) + std::string(relative);
    } else {
        result.path = std::string(destination) + std::string(fileName(storedName));
    }

    const std::string_view name = fileName(result.path);
    if (name.empty() || name == "." || name == "..") result.refused = true;
    return result;
}

RestoreFolders::RestoreFolders(BackupFileSystem& files, std::string destination, std::uint32_t user)
    : m_files(files), m_destination(std::move(destination)), m_user(user)
{
}

FolderFound RestoreFolders::start(bool absolute)
{
    FolderFound& base = absolute ? m_root : m_current;
    if (base.state != FolderState::Ready) {
        int error = 0;
        UniqueFd fd = m_files.openFolderPath(absolute ? "/" : ".", error);
        if (fd) base = {FolderState::Ready, std::make_shared<const UniqueFd>(std::move(fd)), false};
    }
    return base;
}

FolderFound RestoreFolders::find(std::string_view folder, bool create, std::vector<std::string>* made)
{
    const std::string key(folder);
    if (const auto it = m_open.find(key); it != m_open.end()) return it->second;
    if (m_open.size() >= kMaxOpen) m_open.clear();

    if (!m_destination.empty() && key.starts_with(m_destination)) {
        if (m_destinationFolder.state != FolderState::Ready) {
            // The destination is the user's choice and may be reached through links; it is
            // opened once and everything below it is reached from that one descriptor.
            const bool absolute = m_destination.starts_with('/');
            const FolderFound found = walk(m_destination, absolute ? 1 : 0, start(absolute), LinkRule::Follow, create, made);
            if (found.state != FolderState::Ready) return found;
            m_destinationFolder = found;
        }
        return walk(key, m_destination.size(), m_destinationFolder, LinkRule::Refuse, create, made);
    }
    const bool absolute = key.starts_with('/');
    return walk(key, absolute ? 1 : 0, start(absolute), LinkRule::OwnedOnly, create, made);
}

FolderFound RestoreFolders::walk(const std::string& key, std::size_t from, FolderFound base, LinkRule rule, bool create,
                                 std::vector<std::string>* made)
{
    if (base.state != FolderState::Ready) return base;
    std::vector<std::size_t> ends;  // where each level's path ends, after its "/"
    for (std::size_t i = from; i < key.size(); ++i) {
        if (key[i] == '/') ends.push_back(i + 1);
    }
    // Levels of the destination's own path are never kept: they were reached by another rule.
    const bool keep = rule != LinkRule::Follow;
    std::size_t next = 0;
    FolderFound here = base;
    for (std::size_t k = ends.size(); keep && k-- > 0;) {
        if (const auto it = m_open.find(key.substr(0, ends[k])); it != m_open.end()) {
            here = it->second;
            next = k + 1;
            break;
        }
    }
    int links = 0;
    for (std::size_t k = next; k < ends.size(); ++k) {
        const std::size_t begin = k == 0 ? from : ends[k - 1];
        const std::string name = key.substr(begin, ends[k] - 1 - begin);
        if (!name.empty() && name != ".") {
            bool madeHere = false;
            const FolderState state = step(here.folder, name, rule, create, madeHere, links);
            if (state != FolderState::Ready) return {state, nullptr, false};
            here.made = madeHere;
            if (madeHere && made) made->push_back(key.substr(0, ends[k] - 1));
        }
        if (keep) m_open[key.substr(0, ends[k])] = here;
    }
    return here;
}

FolderState RestoreFolders::step(FolderHandle& at, const std::string& name, LinkRule rule, bool create, bool& made,
                                 int& links)
{
    made = false;
    const bool follow = rule == LinkRule::Follow;
    int error = 0;
    UniqueFd fd = m_files.openSubfolder(at->get(), name, follow, error);
    if (!fd && error == ENOENT && create) {
        made = m_files.makeSubfolder(at->get(), name);
        // Opened again without following a link: had the new folder been swapped for one in
        // between, this fails instead of leading wherever the link points.
        fd = m_files.openSubfolder(at->get(), name, follow, error);
    }
    if (fd) {
        at = std::make_shared<const UniqueFd>(std::move(fd));
        return FolderState::Ready;
    }
    if (error == ENOENT || follow) return FolderState::Missing;
    if (m_files.entryStatus(at->get(), name).kind != EntryKind::Symlink) return FolderState::Missing;
    if (rule == LinkRule::Refuse) return FolderState::Refused;

    // A stored path's own folders: a link is followed only when the restoring user or root
    // made it, and its target is walked by the same rule, folder by folder.
    const std::optional<LinkInfo> link = m_files.readLink(at->get(), name);
    if (!link) return FolderState::Missing;  // replaced by something else meanwhile
    if ((link->owner != m_user && link->owner != 0) || link->target.empty() || ++links > kMaxLinks) {
        return FolderState::Refused;
    }
    FolderHandle here = at;
    if (link->target.starts_with('/')) {
        const FolderFound root = start(true);
        if (root.state != FolderState::Ready) return FolderState::Missing;
        here = root.folder;
    }
    for (std::string_view part : components(link->target)) {
        if (part == ".") continue;
        bool ignored = false;
        const FolderState state = step(here, std::string(part), rule, false, ignored, links);
        if (state != FolderState::Ready) return state;
    }
    at = std::move(here);
    return FolderState::Ready;
}

} // namespace mtl::backup
