/*
 * Holds the single table of stored settings, built once on first use and returned by reference to
 * every caller. Each entry points to string literals, so the views never dangle.
 */
#include "core/app/settingslayout.h"

namespace mtl {

// The function-local static is initialised once, and that start is thread-safe in C++11 and later.
// The returned reference stays valid for the rest of the program.
const std::array<SettingValue, 29>& settingsValues()
{
    // The array order is the save order, while loadStep is a separate permutation of 0 to 28. For
    // example, "Ignorowanie" sits at index 14 but has step 11, and the three entries before it
    // take steps 12 to 14. A loader must therefore order by loadStep rather than by position.
    // Among the Mode entries, only "Bezpieczny" starts at "1".
    static const std::array<SettingValue, 29> values = {{
        {"Kompresja", "rgCompressionLevel", "0", SettingKind::Choice, 0},
        {"Skin", "EditSkin", "", SettingKind::Text, 1},
        {"Antywirus", "EditAntywirus", "", SettingKind::Text, 2},
        {"WiekBazy", "EditWiekBazy", "21", SettingKind::Text, 3},
        {"IntegrujMenu", "CheckBox1", "1", SettingKind::Flag, 4},
        {"AutoLog", "CheckBox100", "1", SettingKind::Flag, 5},
        {"Podpowiedzi", "CheckBox99", "1", SettingKind::Flag, 6},
        {"Podfoldery", "cbRecursive", "1", SettingKind::Flag, 7},
        {"AutoHTML", "CheckBox102", "0", SettingKind::Flag, 8},
        {"AutoAtrybut", "CheckBox103", "1", SettingKind::Flag, 9},
        {"AutoKopia", "CheckBox122", "1", SettingKind::Flag, 10},
        {"SpeedUp", "CheckBoxSpeed", "0", SettingKind::Flag, 12},
        {"Dzwieki", "CheckBoxDzwieki", "1", SettingKind::Flag, 13},
        {"UpdateInfo", "CheckBoxUpdate", "1", SettingKind::Flag, 14},
        {"Ignorowanie", "CheckBox141", "1", SettingKind::Flag, 11},
        {"TylkoOdczyt", "CheckBox144", "1", SettingKind::Flag, 15},
        {"Ukryty", "CheckBox145", "1", SettingKind::Flag, 16},
        {"Systemowy", "CheckBox146", "1", SettingKind::Flag, 17},
        {"Archiwalny", "CheckBox148", "1", SettingKind::Flag, 18},
        {"BezAtrybutu", "CheckBox149", "1", SettingKind::Flag, 19},
        {"Mniej_bezp", "RadioButton1", "0", SettingKind::Mode, 20},
        {"TrybUsera", "RadioButton2", "0", SettingKind::Mode, 21},
        {"Zaawansowany", "RadioButton3", "0", SettingKind::Mode, 22},
        {"Bezpieczny", "RadioButton4", "1", SettingKind::Mode, 23},
        {"Antyspyware", "RadioButton5", "0", SettingKind::Mode, 24},
        {"Antypornware", "RadioButton6", "0", SettingKind::Mode, 25},
        {"Bezpieczny_Expres", "RadioButton7", "0", SettingKind::Mode, 26},
        {"Mniej_bezp_Expres", "RadioButton8", "0", SettingKind::Mode, 27},
        {"Zaawansowany_Expres", "RadioButton9", "0", SettingKind::Mode, 28},
    }};
    return values;
}

} // namespace mtl
