// The desktop's own places for what the program keeps in its shell-menu and autostart
// registry entries, so those work on a Linux desktop too: an autostart entry that starts the
// disk monitor at login, and a "Miotluj tutaj !" action on folders in the common file
// managers (an application entry for folders, a service menu, a file manager script).
//
// Every file is written atomically into the user's own base folders and names the program
// by its full path, quoted and escaped so that any path (blanks, quotes, '%', '$', '\')
// reaches the program unchanged.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace mtl {

// The files, below the user's configuration and data base folders.
struct DesktopPlaces {
    std::filesystem::path configHome;  // $XDG_CONFIG_HOME, ~/.config
    std::filesystem::path dataHome;    // $XDG_DATA_HOME, ~/.local/share

    static DesktopPlaces fromEnvironment();

    std::filesystem::path autostartEntry() const;     // autostart/MTL_Mon.desktop
    std::filesystem::path folderApplication() const;  // applications/miotlarz-miotluj-tutaj.desktop
    std::filesystem::path serviceMenu() const;        // kio/servicemenus/miotlarz-miotluj-tutaj.desktop
    std::filesystem::path folderScript() const;       // nautilus/scripts/Miotluj tutaj !
};

// The name every file manager shows for the folder action.
inline constexpr std::string_view kFolderActionName = "Miotluj tutaj !";

// One argument of an Exec line: quoted, with '"', '`', '$' and '\' escaped for the quoting,
// '%' doubled, and then escaped again as a desktop entry string value. Throws FileError
// when the text cannot stand in a desktop entry at all (not UTF-8, or a control character).
std::string desktopExecArgument(std::string_view argument);
// The start of an Exec line that runs `program`: its quoted path, or, when the path holds a
// '%', the path handed to "sh -c" (launchers look the program of an Exec line up before
// expanding its "%%", so such a path must not stand first).
std::string desktopExecProgram(const std::filesystem::path& program);
// A text for a POSIX shell script: between single quotes, each quote as '\''.
std::string shellQuoted(std::string_view text);

std::string autostartEntryText(const std::filesystem::path& monitorProgram);
std::string folderApplicationText(const std::filesystem::path& program);
std::string serviceMenuText(const std::filesystem::path& program);
std::string folderScriptText(const std::filesystem::path& program);

// Writes (or rewrites, so a moved program is found again) the autostart entry; the folders
// on the way are made. Throws FileError.
void installAutostartEntry(const DesktopPlaces& places, const std::filesystem::path& monitorProgram);
// The three folder-action files. Throws FileError; files written before a failure stay.
void installFolderAction(const DesktopPlaces& places, const std::filesystem::path& program);
// Removing what is not there, or what cannot be removed, is passed over.
void removeAutostartEntry(const DesktopPlaces& places) noexcept;
void removeFolderAction(const DesktopPlaces& places) noexcept;

} // namespace mtl
