#include "core/backup/filespec.h"

#include "core/common/asciitext.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

namespace mtl::backup {
namespace fs = std::filesystem;
namespace {

bool hasWildcard(std::string_view text)
{
    return text.find_first_of("*?") != std::string_view::npos;
}

class Collector {
public:
    Collector(BackupFileSystem& files, const CollectOptions& options) : m_files(files), m_options(options)
    {
        m_excluded.insert(options.excluded.begin(), options.excluded.end());
        for (const auto& path : options.excluded) {
            const EntryStatus st = m_files.status(path);
            if (st.kind == EntryKind::File) m_excludedIds.push_back({st.device, st.inode});
        }
    }

    void collect(std::string_view path, bool recursive)
    {
        const std::size_t slash = path.rfind('/');
        const std::string folder(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1));
        const std::string_view filePart = slash == std::string_view::npos ? path : path.substr(slash + 1);

        if (recursive) {
            for (const auto& entry : sortedEntries(folder)) {
                if (entry.kind != EntryKind::Directory || entry.name.starts_with('.')) continue;  // hidden
                collect(expandPath(folder + entry.name + "/" + std::string(filePart)), true);
            }
        }

        if (filePart.empty()) return;
        if (!hasWildcard(filePart)) {
            consider(folder + std::string(filePart), EntryKind::Missing);
            return;
        }
        const SpecMask mask(filePart);
        for (const auto& entry : sortedEntries(folder)) {
            if (entry.kind == EntryKind::Directory || !mask.matches(entry.name)) continue;
            consider(folder + entry.name, entry.kind);
        }
    }

    std::vector<std::string> take() { return std::move(m_list); }

private:
    std::vector<FolderEntry> sortedEntries(const std::string& folder)
    {
        auto entries = m_files.listFolder(folder.empty() ? fs::path(".") : fs::path(folder));
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        return entries;
    }

    // `listed` is the kind the folder listing gave, or Missing when unknown.
    void consider(const std::string& candidate, EntryKind listed)
    {
        // A link counts as the file it leads to; a link to a folder is never a file. A plain
        // file of a listing needs no second look unless it might be the archive itself.
        if (listed != EntryKind::File || !m_excludedIds.empty()) {
            const EntryStatus st = m_files.status(candidate);
            if (st.kind != EntryKind::File) return;
            for (const auto& [device, inode] : m_excludedIds) {
                if (st.device == device && st.inode == inode) return;
            }
        }
        std::string path = expandPath(candidate);
        if (m_seen.contains(path) || m_excluded.contains(path)) return;
        if (m_options.incremental && !m_files.archiveAttribute(path)) return;
        m_seen.insert(path);
        m_list.push_back(std::move(path));
    }

    BackupFileSystem& m_files;
    const CollectOptions& m_options;
    std::unordered_set<std::string> m_excluded;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_excludedIds;
    std::unordered_set<std::string> m_seen;
    std::vector<std::string> m_list;
};

} // namespace

ParsedSpec parseFileSpec(std::string_view spec)
{
    std::string_view text = spec;
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (text.size() >= 3 && text[text.size() - 2] == '/' && (text.back() == 's' || text.back() == 'S')
        && isBlank(text[text.size() - 3])) {
        return {std::string(trimBlanks(text.substr(0, text.size() - 2))), true};
    }
    return {std::string(spec), false};
}

namespace {

// An absolute path with no empty, "." or ".." part (a final separator aside) is its own
// normal form; most listed paths are, and building path objects for them costs more than the
// rest of collecting a file.
bool isNormalAbsolute(std::string_view path)
{
    if (!path.starts_with('/')) return false;
    std::size_t start = 1;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

} // namespace

std::string expandPath(std::string_view path)
{
    if (isNormalAbsolute(path)) return std::string(path);
    std::error_code ec;
    fs::path absolute = fs::absolute(fs::path(path), ec);
    if (ec) absolute = fs::path(path);
    return absolute.lexically_normal().string();
}

SpecMask::SpecMask(std::string_view text)
{
    // Read as two pieces, so that the tokens of the mask without a final ".*" are a prefix of
    // the tokens of the whole mask (a star only ever joins the star before it).
    const bool optionalExtension = text.ends_with(".*");
    const std::string_view head = optionalExtension ? text.substr(0, text.size() - 2) : text;
    std::vector<char32_t> chars(text.size());
    auto append = [&](std::string_view piece) {
        const std::size_t count = decodeFolded(piece, chars.data());
        for (std::size_t i = 0; i < count; ++i) {
            const char32_t c = chars[i];
            if (c == '*') {
                if (m_tokens.empty() || m_tokens.back().kind != MaskToken::Kind::Star)
                    m_tokens.push_back({MaskToken::Kind::Star});
            } else if (c == '?') {
                m_tokens.push_back({MaskToken::Kind::AnyChar});
            } else {
                m_tokens.push_back({MaskToken::Kind::Char, false, c});
            }
        }
    };
    append(head);
    m_headTokens = m_tokens.size();
    if (optionalExtension) append(text.substr(head.size()));
}

bool SpecMask::matches(std::string_view name) const
{
    const std::span<const MaskToken> all(m_tokens);
    if (matchWildcard(all, {}, name)) return true;
    return m_headTokens != m_tokens.size() && matchWildcard(all.first(m_headTokens), {}, name);
}

bool maskMatches(std::string_view mask, std::string_view name) { return SpecMask(mask).matches(name); }

std::vector<std::string> collectFiles(std::span<const std::string> specs, BackupFileSystem& files,
                                      const CollectOptions& options)
{
    Collector collector(files, options);
    for (const auto& spec : specs) {
        const ParsedSpec parsed = parseFileSpec(spec);
        collector.collect(parsed.path, parsed.recursive);
    }
    return collector.take();
}

} // namespace mtl::backup
