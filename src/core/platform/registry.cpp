/*
 * Holds the registry model in memory: for each hive, a map from the case-folded key path to the
 * key, with its path in original case and its named string values. Every operation normalises the
 * key path first, so extra backslashes never make two keys differ, and compares key paths and
 * value names without regard to case. RegistryKey pairs a Registry with one key path and an open
 * flag fixed when it is made.
 */
#include "core/platform/registry.h"

#include "core/common/errors.h"

#include <algorithm>
#include <vector>

namespace mtl {

std::string_view hiveName(Hive hive)
{
    switch (hive) {
    case Hive::CurrentUser: return "HKEY_CURRENT_USER";
    case Hive::LocalMachine: return "HKEY_LOCAL_MACHINE";
    case Hive::ClassesRoot: return "HKEY_CLASSES_ROOT";
    }
    // Reached only for a value outside the enumeration; gives an empty name.
    return {};
}

std::string normalizeKeyPath(std::string_view key)
{
    std::string path;
    path.reserve(key.size());
    for (const char c : key) {
        if (c == '\\' && (path.empty() || path.back() == '\\')) continue;
        path += c;
    }
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

bool RegistryTree::keyExists(Hive hive, std::string_view key) const
{
    const std::string path = normalizeKeyPath(key);
    // An empty path is the hive's root, which always exists.
    return path.empty() || hiveMap(hive).contains(foldCase(path));
}

void RegistryTree::createKey(Hive hive, std::string_view key)
{
    const std::string path = normalizeKeyPath(key);
    if (path.empty()) return;
    auto& map = hiveMap(hive);
    // Folding keeps every byte's place, so the folded prefixes are prefixes of one folded path.
    const std::string folded = foldCase(path);
    std::vector<std::size_t> ends;  // where each level's path ends
    for (std::size_t end = path.find('\\'); end != std::string::npos; end = path.find('\\', end + 1)) {
        ends.push_back(end);
    }
    ends.push_back(path.size());
    // Every prefix of an existing key exists too, so the missing levels are those below the
    // longest existing prefix. Looked for from the deepest level up, a key whose parent is
    // there costs two look-ups: a hive file names every parent before its children, and a
    // deep key would otherwise look its whole path up again level by level.
    std::size_t missing = ends.size();
    while (missing > 0 && !map.contains(folded.substr(0, ends[missing - 1]))) --missing;
    // Example: creating A\B\C when a\b exists gives ends 1, 3 and 5; the search stops after one
    // step, so only A\B\C is added. An entry already in the map is never replaced, so a key keeps
    // the case it was first created with.
    for (std::size_t level = missing; level < ends.size(); ++level) {
        map.emplace(folded.substr(0, ends[level]), Key{path.substr(0, ends[level]), {}});
    }
}

std::optional<std::string> RegistryTree::readValue(Hive hive, std::string_view key, std::string_view name) const
{
    const auto& map = hiveMap(hive);
    const auto it = map.find(foldCase(normalizeKeyPath(key)));
    if (it == map.end()) return std::nullopt;
    const std::string folded = foldCase(name);
    for (const auto& value : it->second.values) {
        // Value names compare without regard to case, and the first match is returned.
        if (foldCase(value.name) == folded) return value.data;
    }
    return std::nullopt;
}

void RegistryTree::writeValue(Hive hive, std::string_view key, std::string_view name, std::string_view data)
{
    auto& map = hiveMap(hive);
    const auto it = map.find(foldCase(normalizeKeyPath(key)));
    // Unlike createKey, writing a value never makes its key.
    if (it == map.end()) {
        throw RegistryError("Nie można zapisać wartości \"" + std::string(name) + "\": klucz rejestru \"" +
                            std::string(key) + "\" nie istnieje.");
    }
    const std::string folded = foldCase(name);
    for (auto& value : it->second.values) {
        if (foldCase(value.name) == folded) {
            // An existing value keeps the case of its name; only the data changes.
            value.data = data;
            return;
        }
    }
    it->second.values.push_back({std::string(name), std::string(data)});
}

bool RegistryTree::deleteValue(Hive hive, std::string_view key, std::string_view name)
{
    auto& map = hiveMap(hive);
    const auto it = map.find(foldCase(normalizeKeyPath(key)));
    if (it == map.end()) return false;
    const std::string folded = foldCase(name);
    auto& values = it->second.values;
    const auto found = std::find_if(values.begin(), values.end(),
                                    [&](const Value& v) { return foldCase(v.name) == folded; });
    if (found == values.end()) return false;
    values.erase(found);
    return true;
}

bool RegistryTree::deleteKey(Hive hive, std::string_view key)
{
    const std::string folded = foldCase(normalizeKeyPath(key));
    // The hive's root cannot be deleted, so an empty path returns false.
    if (folded.empty()) return false;
    auto& map = hiveMap(hive);
    bool removed = false;
    for (auto it = map.begin(); it != map.end();) {
        const std::string& k = it->first;
        // The key and every key below it are removed; the check for a backslash after the prefix
        // keeps deleting A from removing AB.
        if (k == folded || (k.size() > folded.size() && k.starts_with(folded) && k[folded.size()] == '\\')) {
            it = map.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

std::vector<const RegistryTree::Key*> RegistryTree::keys(Hive hive) const
{
    std::vector<const Key*> result;
    // Pointers into the map, listed in the map's own order.
    for (const auto& [folded, key] : hiveMap(hive)) result.push_back(&key);
    return result;
}

void RegistryTree::clear(Hive hive) { hiveMap(hive).clear(); }

RegistryKey RegistryKey::open(Registry& registry, Hive hive, std::string key, bool create)
{
    // Whether the key exists is fixed here; a later create or delete through the registry does not
    // change the flag.
    if (create) registry.createKey(hive, key);
    const bool exists = registry.keyExists(hive, key);
    return RegistryKey(registry, hive, std::move(key), exists);
}

std::string RegistryKey::readString(std::string_view name) const
{
    // A closed key reads as empty strings and deleteValue on it returns false, while writeString
    // throws.
    if (!m_open) return {};
    return m_registry->readValue(m_hive, m_key, name).value_or(std::string());
}

bool RegistryKey::valueExists(std::string_view name) const
{
    return m_open && m_registry->readValue(m_hive, m_key, name).has_value();
}

void RegistryKey::writeString(std::string_view name, std::string_view value)
{
    if (!m_open) {
        throw RegistryError("Nie można zapisać wartości \"" + std::string(name) + "\": klucz rejestru \"" +
                            m_key + "\" nie jest otwarty.");
    }
    m_registry->writeValue(m_hive, m_key, name, value);
}

bool RegistryKey::deleteValue(std::string_view name)
{
    return m_open && m_registry->deleteValue(m_hive, m_key, name);
}

} // namespace mtl
