#include "core/results/cleansettings.h"

#include "core/app/settingslayout.h"
#include "core/common/countertext.h"
#include "core/common/errors.h"
#include "core/platform/programfolder.h"
#include "core/platform/registry.h"

#include <algorithm>
#include <vector>

namespace mtl {

namespace {

// The state of each value of `Ustawienia` after start-up has applied the stored texts over
// the design state, in the order and by the rules the window's settings table uses.
class AppliedSettings {
public:
    explicit AppliedSettings(const RegistryKey& key)
    {
        std::vector<const SettingValue*> inLoadOrder;
        for (const SettingValue& value : settingsValues()) inLoadOrder.push_back(&value);
        std::stable_sort(inLoadOrder.begin(), inLoadOrder.end(),
                         [](const SettingValue* a, const SettingValue* b) { return a->loadStep < b->loadStep; });
        for (const SettingValue* value : inLoadOrder) {
            if (value->kind == SettingKind::Mode && value->designValue == "1") m_mode = findScanMode(value->name);
        }
        for (const SettingValue* value : inLoadOrder) {
            // A key that is not there reads as empty texts: every value keeps its design state.
            const std::string text = key.readString(value->name);
            switch (value->kind) {
            case SettingKind::Choice: applyChoice(*value, text); break;
            case SettingKind::Text: break;
            case SettingKind::Flag:
                if (text == "1" || text == "0") m_flags.emplace_back(value->name, text == "1");
                break;
            case SettingKind::Mode: {
                // The modes are one exclusive group: checking one unchecks the others, and
                // unchecking the checked one leaves none.
                const ScanMode* mode = findScanMode(value->name);
                if (text == "1") m_mode = mode;
                else if (text == "0" && m_mode == mode) m_mode = nullptr;
                break;
            }
            }
        }
    }

    bool flag(std::string_view name) const
    {
        for (auto it = m_flags.rbegin(); it != m_flags.rend(); ++it)
            if (it->first == name) return it->second;
        for (const SettingValue& value : settingsValues())
            if (value.name == name) return value.designValue == "1";
        return false;
    }
    const ScanMode* mode() const { return m_mode; }
    int compression() const { return m_compression; }

private:
    void applyChoice(const SettingValue& value, const std::string& text)
    {
        // Only the compression level is a choice; a text that is no position of its four
        // keeps the design choice, as the radio group does.
        if (value.name != "Kompresja" || text.empty()) return;
        try {
            const std::int64_t index = parseInteger(text);
            if (index >= 0 && index <= clMax) m_compression = int(index);
        } catch (const ConversionError&) {
        }
    }

    std::vector<std::pair<std::string_view, bool>> m_flags;
    const ScanMode* m_mode = nullptr;
    int m_compression = 0;
};

std::string storedOrZero(const RegistryKey& key, std::string_view name)
{
    std::string text = key.readString(name);
    return text.empty() ? "0" : text;
}

} // namespace

CleanSettings readCleanSettings(Registry& registry)
{
    CleanSettings settings;
    const auto stored = RegistryKey::open(registry, Hive::CurrentUser, programKey(kKeyUstawienia), false);
    const AppliedSettings applied(stored);
    settings.mode = applied.mode();
    const std::pair<std::string_view, TOptionsKind> options[] = {
        {"Podfoldery", okIncludeSubfolder},   {"TylkoOdczyt", okLookForReadOnlyFile},
        {"Ukryty", okLookForHiddenFile},      {"Systemowy", okLookForSystemFile},
        {"Archiwalny", okLookForArchiveFile}, {"BezAtrybutu", okLookForAnyFile},
    };
    for (const auto& [name, kind] : options)
        if (applied.flag(name)) settings.searchOptions.include(kind);
    settings.autoIgnore = applied.flag("Ignorowanie");
    settings.compression = static_cast<TCompressionLevel>(applied.compression());

    const auto stats = RegistryKey::open(registry, Hive::CurrentUser, programKey(kKeySkanowan), false);
    settings.ignoreThresholdText = stats.readString("RozmiarIgnoral");
    if (settings.ignoreThresholdText.empty()) settings.ignoreThresholdText = std::string(kDefaultIgnoreThreshold);
    settings.backupFolder = stats.readString("BAKKatalog");
    settings.logFolder = stats.readString("LOGKatalog");
    settings.scans = storedOrZero(stats, "Liczba");
    settings.deletedBytes = storedOrZero(stats, "Skasowano");
    settings.deletedSize = storedOrZero(stats, "SkasowanoMB");
    const auto deleted = RegistryKey::open(registry, Hive::CurrentUser, programKey(kKeyUsunieto), false);
    settings.deletedFiles = storedOrZero(deleted, "ListBox");
    // The window sets the field from the store only when the key is there.
    const auto monitor = RegistryKey::open(registry, Hive::CurrentUser, programKey(kKeyMonitor), false);
    settings.storedFolder = monitor.isOpen() ? monitor.readString("Dysk") : withTrailingSlash(homeFolder().string());
    return settings;
}

std::optional<std::int64_t> autoIgnoreThreshold(const CleanSettings& settings)
{
    if (!settings.autoIgnore) return std::nullopt;
    return parseInteger(settings.ignoreThresholdText);
}

bool isFolderSet(std::string_view folderText)
{
    return !folderText.empty() && folderText != "/" && folderText != "//";
}

const ScanMode* findScanModeByName(std::string_view name)
{
    if (name.empty()) return nullptr;
    for (const ScanMode& mode : scanModes())
        if (mode.editorText == name || mode.key == name) return &mode;
    const ScanMode* byCaption = nullptr;
    for (const ScanMode& mode : scanModes()) {
        if (mode.caption != name) continue;
        if (byCaption) return nullptr;  // "Express" stands for three modes
        byCaption = &mode;
    }
    return byCaption;
}

} // namespace mtl
