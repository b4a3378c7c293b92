// The stored settings' layout: the values of the key `Ustawienia` in the order the settings
// save writes them, with the control behind each, its design state, its kind and its place
// in the order start-up applies them. One table drives the save, the start-up load and the
// first start's design values.
#pragma once

#include <array>
#include <string_view>

namespace mtl {

enum class SettingKind {
    Choice,  // the index of a radio group's selected item
    Text,    // a field's text
    Flag,    // a check box: "1" or "0"
    Mode,    // a scan mode's radio button: "1" or "0"
};

struct SettingValue {
    std::string_view name;         // "Kompresja"
    std::string_view control;      // "rgCompressionLevel"
    std::string_view designValue;  // "0"
    SettingKind kind;
    int loadStep;  // start-up applies the values in the order of this number
};

const std::array<SettingValue, 29>& settingsValues();

// Key names below the program's key.
inline constexpr std::string_view kKeySkanowan = "Skanowan";
inline constexpr std::string_view kKeyUsunieto = "Usunieto";
inline constexpr std::string_view kKeyMonitor = "Monitor";
inline constexpr std::string_view kKeyUstawienia = "Ustawienia";

inline constexpr std::string_view kDefaultIgnoreThreshold = "2570000";

} // namespace mtl
