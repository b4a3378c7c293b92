/*
 * Keeps the program's own registry as one text file per hive in a folder, in the format of
 * registry export files. The constructor loads each hive file that exists into an in-memory
 * RegistryTree, and every read is answered from that tree. Every change that really alters the
 * tree goes through change(), which applies it, rewrites that hive's whole file and puts the
 * earlier tree back when the new file is not on disk. formatRegistryExport and parseRegistryExport
 * turn one hive of a tree into file text and back.
 */
#include "core/platform/fileregistry.h"

#include "core/common/errors.h"
#include "core/common/fileio.h"
#include "core/platform/programfolder.h"

#include <system_error>

namespace mtl {
namespace {

// The first line of every file written; the parser skips a line equal to it wherever it appears.
constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";

// Wraps text in double quotes and escapes backslash, quote, newline and carriage return, so each
// value stays on one line; for example C:\dir is written "C:\\dir". unquote reverses it.
std::string exportQuoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    out += '"';
    return out;
}

// Reads a quoted string starting at `pos` (on the opening quote); advances past it.
std::optional<std::string> unquote(std::string_view line, std::size_t& pos)
{
    if (pos >= line.size() || line[pos] != '"') return std::nullopt;
    std::string out;
    for (++pos; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (c == '"') {
            ++pos;
            return out;
        }
        // A backslash turns n and r into newline and carriage return, and any other following
        // character into itself.
        if (c == '\\' && pos + 1 < line.size()) {
            const char next = line[++pos];
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            out += c;
        }
    }
    // With no closing quote the whole string is rejected.
    return std::nullopt;
}

// Matches one of the three hive names without regard to case; `known` is needed because the
// returned hive is only a fallback when no name matched.
Hive hiveOf(std::string_view name, bool& known)
{
    known = true;
    for (Hive hive : {Hive::CurrentUser, Hive::LocalMachine, Hive::ClassesRoot}) {
        if (foldCase(name) == foldCase(hiveName(hive))) return hive;
    }
    known = false;
    return Hive::CurrentUser;
}

} // namespace

std::string formatRegistryExport(const RegistryTree& tree, Hive hive)
{
    std::string text(kHeader);
    text += "\n";
    // Each key gives a bracketed line with the hive name and key path, then one name=data line per
    // value, in the tree's key order and each key's value order.
    for (const auto* key : tree.keys(hive)) {
        text += "\n[";
        text += hiveName(hive);
        text += '\\';
        text += key->path;
        text += "]\n";
        for (const auto& value : key->values) {
            // A key's default (unnamed) value is written "@", as export files do.
            text += value.name.empty() ? std::string("@") : exportQuoted(value.name);
            text += '=';
            text += exportQuoted(value.data);
            text += '\n';
        }
    }
    return text;
}

void parseRegistryExport(std::string_view text, RegistryTree& tree, Hive hive)
{
    std::string currentKey;
    bool inKey = false;
    std::size_t start = 0;
    // The <= lets a last line without a newline be read; text ending in a newline yields one extra
    // empty line, which is skipped.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line == kHeader) continue;
        // A key line sets the current key. A line for another hive, for an unknown hive, or with a
        // hive name but no path turns values off until the next key line. The key is created even
        // when no value follows, so empty keys survive a round trip.
        if (line.front() == '[' && line.back() == ']') {
            const std::string_view full = line.substr(1, line.size() - 2);
            const auto slash = full.find('\\');
            bool known = false;
            const Hive named = hiveOf(full.substr(0, slash), known);
            inKey = known && named == hive && slash != std::string_view::npos;
            if (inKey) {
                currentKey = normalizeKeyPath(full.substr(slash + 1));
                tree.createKey(hive, currentKey);
            }
            continue;
        }
        if (!inKey) continue;
        std::size_t pos = 0;
        std::optional<std::string> name;
        if (line.front() == '@') {
            name = std::string();
            pos = 1;
        } else {
            name = unquote(line, pos);
        }
        // Lines that are not a name, '=' and quoted data are passed over without an error, and so
        // is a value whose data has no closing quote.
        if (!name || pos >= line.size() || line[pos] != '=') continue;
        ++pos;
        const auto data = unquote(line, pos);
        if (data) tree.writeValue(hive, currentKey, *name, *data);
    }
}

FileRegistry::FileRegistry(std::filesystem::path folder) : m_folder(std::move(folder))
{
    // A hive with no file on disk starts empty.
    for (Hive hive : {Hive::CurrentUser, Hive::LocalMachine, Hive::ClassesRoot}) load(hive);
}

std::filesystem::path FileRegistry::defaultFolder()
{
    return configHome() / "Kestrava";
}

std::filesystem::path FileRegistry::hiveFile(Hive hive) const
{
    return m_folder / (std::string(hiveName(hive)) + ".reg");
}

void FileRegistry::load(Hive hive)
{
    std::error_code ec;
    // A file whose existence cannot be checked is treated as missing.
    if (!std::filesystem::exists(hiveFile(hive), ec)) return;
    parseRegistryExport(readFileBytes(hiveFile(hive)), m_tree, hive);
}

void FileRegistry::save(Hive hive)
{
    std::error_code ec;
    // Errors here are ignored, so only the write's own failure is reported.
    std::filesystem::create_directories(m_folder, ec);
    try {
        writeFileAtomic(hiveFile(hive), formatRegistryExport(m_tree, hive));
    } catch (const FileError& error) {
        throw RegistryError(std::string("Nie można zapisać rejestru programu: ") + error.what());
    }
}

bool FileRegistry::keyExists(Hive hive, std::string_view key) const { return m_tree.keyExists(hive, key); }

template <typename Change>
auto FileRegistry::change(Hive hive, Change&& apply)
{
    // What is in memory must stay what is on disk: a change whose file could not be written
    // did not happen.
    RegistryTree before = m_tree;
    // The change is made on the live tree first, so save() writes the changed state.
    auto result = apply();
    try {
        save(hive);
    } catch (...) {
        // Most failures come before the rename and leave the old file. One in the folder's
        // flush comes after it: the new file is then in place and is what the next start
        // loads, so the change stays in memory too.
        bool onDisk = false;
        try {
            onDisk = readFileBytes(hiveFile(hive)) == formatRegistryExport(m_tree, hive);
        } catch (const FileError&) {
        }
        if (!onDisk) m_tree = std::move(before);
        throw;
    }
    return result;
}

void FileRegistry::createKey(Hive hive, std::string_view key)
{
    // An existing key changes nothing, so no file is written.
    if (m_tree.keyExists(hive, key)) return;
    change(hive, [&] { m_tree.createKey(hive, key); return true; });
}

std::optional<std::string> FileRegistry::readValue(Hive hive, std::string_view key, std::string_view name) const
{
    return m_tree.readValue(hive, key, name);
}

void FileRegistry::writeValue(Hive hive, std::string_view key, std::string_view name, std::string_view value)
{
    // Writing the data already stored writes no file; the name is matched without regard to case,
    // the data exactly.
    if (m_tree.readValue(hive, key, name) == std::optional<std::string>(std::string(value))) return;
    change(hive, [&] { m_tree.writeValue(hive, key, name, value); return true; });
}

bool FileRegistry::deleteValue(Hive hive, std::string_view key, std::string_view name)
{
    // A missing value returns false without touching the file; otherwise the result is the tree's.
    if (!m_tree.readValue(hive, key, name)) return false;
    return change(hive, [&] { return m_tree.deleteValue(hive, key, name); });
}

bool FileRegistry::deleteKey(Hive hive, std::string_view key)
{
    if (!m_tree.keyExists(hive, key)) return false;
    return change(hive, [&] { return m_tree.deleteKey(hive, key); });
}

} // namespace mtl
