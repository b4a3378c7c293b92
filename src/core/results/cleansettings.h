// The stored settings a clean pass outside the window works with, read the way the window's
// start-up reads them: the scan mode, the attribute options, the auto-ignore threshold, the
// backup and log folders, the stored folder to scan, the compression level and the lifetime
// statistics the log shows. A value that is not stored keeps the window's design state, as it
// does in the window. Only reading: the store is left as it is.
#pragma once

#include "core/backup/backupfile.h"
#include "core/filters/scanmodes.h"
#include "core/scan/searchtypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mtl {

class Registry;

struct CleanSettings {
    // The checked scan mode; none when the stored values uncheck the design one and check
    // no other.
    const ScanMode* mode = nullptr;
    // Subfolders and the five attribute options; folder names are never searched for (the
    // window keeps that option off).
    TOptions searchOptions;
    bool autoIgnore = true;
    // The stored threshold text ("RozmiarIgnoral"); the default when none is stored.
    std::string ignoreThresholdText;
    // Folder texts as stored ("BAKKatalog", "LOGKatalog"); empty when none is set.
    std::string backupFolder;
    std::string logFolder;
    // The folder the settings tab stores as the analysed disk ("Monitor\Dysk", the field
    // "Analizowany dysk"): the one folder a saved setting names for scanning, so what a clean
    // started by no one (a timer) takes. Without the key it is the field's design text, the
    // home folder and '/'; a stored empty text stays empty (no folder set).
    std::string storedFolder;
    TCompressionLevel compression = clFastest;
    // Lifetime statistics as stored, "0" for one that is not.
    std::string deletedFiles;  // Usunieto\ListBox
    std::string scans;         // Skanowan\Liczba
    std::string deletedBytes;  // Skanowan\Skasowano
    std::string deletedSize;   // Skanowan\SkasowanoMB
};

CleanSettings readCleanSettings(Registry& registry);

// The auto-ignore threshold in bytes: entries bigger than it are left out. Nothing when
// auto-ignore is off; throws ConversionError when the stored text is not a whole number.
std::optional<std::int64_t> autoIgnoreThreshold(const CleanSettings& settings);

// A folder text that names a folder: the window takes an empty text, "/" and "//" (the
// Windows program's bare drive) as no folder chosen.
bool isFolderSet(std::string_view folderText);

// A scan mode by the name the mask editor shows ("Bezpieczny", "Pośredni (Expresowy)"), by
// its setting name ("Bezpieczny_Expres"), or by its caption in the mode tab when no other
// mode shares it. Nothing for any other text.
const ScanMode* findScanModeByName(std::string_view name);

} // namespace mtl
