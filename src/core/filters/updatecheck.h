// The database update over HTTP: fetching the information file of the published database
// set, showing it, comparing its version number with the installed one and, when it is newer
// and the user agrees, fetching the installer with a progress display, checking that it is
// the program the information file announced, and starting it in Filtry. The window gives
// the check its controls through UpdateDisplay; the whole check runs on the window's thread.
#pragma once

#include "core/platform/http.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mtl {

class Dialogs;
class EventPump;
class ProfileFile;
class Shell;

// The built-in update server; the value below overrides it.
inline constexpr std::string_view kDefaultUpdateServer = "https://www.kestrava.pl";
// The value under the key Ustawienia that names another update server (never written by the
// program itself).
inline constexpr std::string_view kUpdateServerValue = "SerwerAktualizacji";
inline constexpr std::string_view kUpdateInfoFile = "update.dll";
inline constexpr std::string_view kUpdateInstallerFile = "mtl_update";
// How long the installer is given before the user is asked to restart.
inline constexpr int kInstallerWaitMs = 4000;

// The server's base address from the stored value: the built-in one when the value is empty,
// the value without its final '/' otherwise. Nothing when it is not an http:// or https://
// address with a host.
std::optional<std::string> updateServerBase(std::string_view stored);
std::string updateInfoUrl(std::string_view base);       // base + "/download/update.dll"
std::string updateInstallerUrl(std::string_view base);  // base + "/download/mtl_update"

enum class VersionOrder { Older, Same, Newer };
// The published number against the installed one, as texts: character by character by code,
// a text that begins a longer one being the smaller. So "9" is newer than "10", as the
// server's numbering expects.
VersionOrder comparePublished(std::string_view published, std::string_view installed);

// What the information file says; every value as the profile reader gives it.
struct UpdateInfo {
    std::string mode;    // [vers] mode: the version number compared
    std::string code;    // [vers] code
    std::string size;    // [vers] size: the installer in kB, for display
    std::string date;    // [sygn] data
    std::string sha256;  // [vers] sha256: the installer's checksum
};
UpdateInfo readUpdateInfo(const std::filesystem::path& file);
// The same values from a profile already read.
UpdateInfo updateInfoFrom(const ProfileFile& profile);
// The three lines of the information area.
std::string updateInfoText(const UpdateInfo& info);
// 64 hexadecimal digits, either case.
bool isSha256Text(std::string_view text);
// "Pobrano R kB z T kB" for R bytes received of T kB.
std::string downloadProgressText(std::uint64_t receivedBytes, std::uint64_t totalKb);

// The update controls of the tab "Info i Pomoc" as the check drives them.
class UpdateDisplay {
public:
    virtual ~UpdateDisplay() = default;
    virtual void setInfo(const std::string& text) = 0;  // LabelAktualizacjaInfo
    virtual void setInfoVisible(bool visible) = 0;
    virtual void setProgressLine(const std::string& text) = 0;  // LabelPostep
    virtual void setProgressLineVisible(bool visible) = 0;
    virtual void setProgressMaximum(int kb) = 0;  // ProgressBar
    virtual void setProgressPosition(int kb) = 0;
    virtual void setProgressBarVisible(bool visible) = 0;
    virtual void setStatusText(const std::string& text) = 0;  // Sygnatura_Status, its colour kept
    virtual std::string installedVersion() const = 0;         // Sygnatura_WersjaMODE
};

struct UpdateEnvironment {
    HttpClient& http;
    Dialogs& dialogs;
    Shell& shell;
    EventPump& pump;
    std::filesystem::path filtersFolder;
    // The stored server value, read when a check starts.
    std::function<std::string()> storedServer;
    // The pause after starting the installer, during which the window does not react.
    std::function<void(int ms)> wait;
};

class UpdateCheck {
public:
    UpdateCheck(UpdateEnvironment environment, UpdateDisplay& display);

    // The whole check, as a click on the update link starts it; returns when it has ended,
    // the download and the installer's start included. A click while a check runs is ignored.
    void run();
    // The version comparison and what follows it, on the values of the last information file.
    void compareVersions();
    // The installation step, after a complete installer download.
    void install();

    bool running() const { return m_running; }
    const UpdateInfo& published() const { return m_published; }

private:
    // Runs a step, turning any failure into the failure ending.
    void guarded(void (UpdateCheck::*step)());
    void checkStep();
    void compareStep();
    void downloadStep();
    void installStep();
    // Opens the downloaded installer, checks it against the announced checksum and makes it
    // executable; a mismatch removes it and throws.
    void verifyInstaller();
    void failure();

    std::filesystem::path infoFile() const;
    std::filesystem::path installerFile() const;

    UpdateEnvironment m_env;
    UpdateDisplay& m_display;
    UpdateInfo m_published;  // the last check's values, kept for the rest of the run
    std::string m_base;
    bool m_running = false;
};

} // namespace mtl
