#include "core/integration/desktopentries.h"

#include "core/common/errors.h"
#include "core/common/fileio.h"
#include "core/common/utf8.h"
#include "core/platform/programfolder.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace mtl {
namespace {

constexpr std::string_view kFileBase = "miotlarz-miotluj-tutaj.desktop";

void install(const std::filesystem::path& file, std::string_view text, mode_t mode)
{
    // New folders private to the user, as base folders of the desktop should be.
    makeFolders(file.parent_path(), 0700);
    writeFileAtomic(file, text, mode);
}

std::string pathText(const std::filesystem::path& path) { return path.string(); }

} // namespace

DesktopPlaces DesktopPlaces::fromEnvironment() { return {mtl::configHome(), mtl::dataHome()}; }

std::filesystem::path DesktopPlaces::autostartEntry() const { return configHome / "autostart" / "MTL_Mon.desktop"; }
std::filesystem::path DesktopPlaces::folderApplication() const { return dataHome / "applications" / kFileBase; }
std::filesystem::path DesktopPlaces::serviceMenu() const { return dataHome / "kio" / "servicemenus" / kFileBase; }
std::filesystem::path DesktopPlaces::folderScript() const
{
    return dataHome / "nautilus" / "scripts" / std::string(kFolderActionName);
}

std::string desktopExecArgument(std::string_view argument)
{
    if (!isValidUtf8(argument))
        throw FileError("Ścieżka programu nie jest zapisana w UTF-8, więc nie może stanąć we wpisie pulpitu.");
    std::string quoted = "\"";
    for (const char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            throw FileError("Ścieżka programu zawiera znak sterujący, więc nie może stanąć we wpisie pulpitu.");
        // Field codes are expanded after the quoting is undone, so a literal '%' is doubled.
        if (c == '%') {
            quoted += "%%";
            continue;
        }
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    // The quoted argument is itself a string value, whose own escape rule doubles each
    // backslash once more (a literal '\' ends up as four).
    std::string value;
    for (const char c : quoted) {
        if (c == '\\') value += '\\';
        value += c;
    }
    return value;
}

std::string desktopExecProgram(const std::filesystem::path& program)
{
    const std::string path = pathText(program);
    std::string line = desktopExecArgument(path);
    if (path.find('%') != std::string::npos) line = "sh -c " + desktopExecArgument("exec \"$0\" \"$@\"") + " " + line;
    return line;
}

std::string shellQuoted(std::string_view text)
{
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string autostartEntryText(const std::filesystem::path& monitorProgram)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Miotlarz - Monitor Czystości Dysku\n"
           "Comment=Co czwarte logowanie sprawdza, ile zbędnych plików zebrało się na dysku\n"
           "Exec=" + desktopExecProgram(monitorProgram) + "\n"
           "Icon=miotlarz\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n";
}

std::string folderApplicationText(const std::filesystem::path& program)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + std::string(kFolderActionName) + "\n"
           "Comment=Skanuje ten folder programem Miotlarz\n"
           "Exec=" + desktopExecProgram(program) + " %f\n"
           "Icon=miotlarz\n"
           "Terminal=false\n"
           // Offered for folders in the file managers' menus, not listed among the programs.
           "NoDisplay=true\n"
           "MimeType=inode/directory;\n";
}

std::string serviceMenuText(const std::filesystem::path& program)
{
    return "[Desktop Entry]\n"
           "Type=Service\n"
           "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
           "MimeType=inode/directory;\n"
           "Actions=miotlujTutaj;\n"
           "X-KDE-Priority=TopLevel\n"
           "\n"
           "[Desktop Action miotlujTutaj]\n"
           "Name=" + std::string(kFolderActionName) + "\n"
           "Icon=miotlarz\n"
           "Exec=" + desktopExecProgram(program) + " %f\n";
}

std::string folderScriptText(const std::filesystem::path& program)
{
    // The file manager passes the chosen items as arguments (names relative to the folder
    // shown, its current folder) and nothing when the folder itself was clicked.
    return "#!/bin/sh\n"
           "# Starts Miotlarz on the chosen folder, or on the folder shown when nothing is chosen.\n"
           "program=" + shellQuoted(pathText(program)) + "\n"
           "if [ \"$#\" -gt 0 ]; then\n"
           "    folder=$1\n"
           "else\n"
           "    folder=$PWD\n"
           "fi\n"
           "case $folder in\n"
           "    /*) ;;\n"
           "    *) folder=$PWD/$folder ;;\n"
           "esac\n"
           "exec \"$program\" \"$folder\"\n";
}

void installAutostartEntry(const DesktopPlaces& places, const std::filesystem::path& monitorProgram)
{
    install(places.autostartEntry(), autostartEntryText(monitorProgram), 0644);
}

void installFolderAction(const DesktopPlaces& places, const std::filesystem::path& program)
{
    // Each text is made before anything is written, so a path that cannot be written into a
    // desktop entry leaves no partial set behind.
    const std::string application = folderApplicationText(program);
    const std::string serviceMenu = serviceMenuText(program);
    const std::string script = folderScriptText(program);
    install(places.folderApplication(), application, 0644);
    // The service menu is honoured only when executable, the script only runs when it is.
    install(places.serviceMenu(), serviceMenu, 0755);
    install(places.folderScript(), script, 0755);
}

void removeAutostartEntry(const DesktopPlaces& places) noexcept { removeFileQuietly(places.autostartEntry()); }

void removeFolderAction(const DesktopPlaces& places) noexcept
{
    removeFileQuietly(places.folderApplication());
    removeFileQuietly(places.serviceMenu());
    removeFileQuietly(places.folderScript());
}

} // namespace mtl
