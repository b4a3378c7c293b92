/*
 * Drives the database update. run fetches and shows the information file, then hands over to the
 * version comparison; on a newer version and the user's yes, that downloads the installer,
 * verifies its SHA-256 and starts it. All three public entry points share m_running, so a call
 * made while any of them runs returns at once. Each of them runs its step through guarded, so an
 * exception thrown anywhere in the chain ends in the single failure message. m_published and
 * m_base carry the information file's values and the server's base address from the check to the
 * later steps.
 */
#include "core/filters/updatecheck.h"

#include "core/common/asciitext.h"
#include "core/common/errors.h"
#include "core/common/fileio.h"
#include "core/common/flagscope.h"
#include "core/common/sha256.h"
#include "core/common/uniquefd.h"
#include "core/platform/dialogs.h"
#include "core/platform/eventpump.h"
#include "core/platform/profile.h"
#include "core/platform/shell.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace mtl {
namespace {

const char* const kTitle = "Aktualizacja bazy - Miotlarz 9.0 Pro      ";
const char* const kStatusLoaded = "Bazy załadowane - OK";

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && equalFoldingCase(text.substr(0, prefix.size()), prefix);
}

} // namespace

std::optional<std::string> updateServerBase(std::string_view stored)
{
    std::string base(stored.empty() ? kDefaultUpdateServer : stored);
    // Only one final slash is dropped.
    if (base.ends_with('/')) base.pop_back();
    std::string_view rest;
    if (startsWithNoCase(base, "https://")) rest = std::string_view(base).substr(8);
    else if (startsWithNoCase(base, "http://")) rest = std::string_view(base).substr(7);
    else return std::nullopt;
    // A host must follow, and nothing that could end the request line or start a header.
    if (rest.empty() || rest.front() == '/') return std::nullopt;
    // The whole address is tested, scheme included; bytes above 0x7f pass.
    if (std::any_of(base.begin(), base.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; }))
        return std::nullopt;
    return base;
}

std::string updateInfoUrl(std::string_view base) { return std::string(base) + "/download/update.dll"; }
std::string updateInstallerUrl(std::string_view base) { return std::string(base) + "/download/mtl_update"; }

VersionOrder comparePublished(std::string_view published, std::string_view installed)
{
    // char_traits<char> compares as unsigned char, that is by character code.
    const int order = published.compare(installed);
    if (order > 0) return VersionOrder::Newer;
    if (order < 0) return VersionOrder::Older;
    return VersionOrder::Same;
}

UpdateInfo readUpdateInfo(const std::filesystem::path& file) { return updateInfoFrom(ProfileFile::load(file)); }

UpdateInfo updateInfoFrom(const ProfileFile& profile)
{
    UpdateInfo info;
    info.mode = profile.readString("vers", "mode");
    info.code = profile.readString("vers", "code");
    info.size = profile.readString("vers", "size");
    info.date = profile.readString("sygn", "data");
    info.sha256 = profile.readString("vers", "sha256");
    return info;
}

std::string updateInfoText(const UpdateInfo& info)
{
    return "Data bazy:      " + info.date + "\nWersja bazy:   " + info.code + "-" + info.mode +
           "\nRozmiar:         " + info.size + " kB";
}

bool isSha256Text(std::string_view text)
{
    return text.size() == 64 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

std::string downloadProgressText(std::uint64_t receivedBytes, std::uint64_t totalKb)
{
    // Bytes are rounded down to whole kB: 1536 bytes of a 3 kB file read "Pobrano 1 kB z 3 kB".
    return "Pobrano " + std::to_string(receivedBytes / 1024) + " kB z " + std::to_string(totalKb) + " kB";
}

UpdateCheck::UpdateCheck(UpdateEnvironment environment, UpdateDisplay& display)
    : m_env(std::move(environment)), m_display(display)
{
}

std::filesystem::path UpdateCheck::infoFile() const { return m_env.filtersFolder / kUpdateInfoFile; }
std::filesystem::path UpdateCheck::installerFile() const { return m_env.filtersFolder / kUpdateInstallerFile; }

void UpdateCheck::run()
{
    // Events pumped during a check can deliver another click, so this early return keeps a second
    // check from nesting inside the first.
    if (m_running) return;
    const FlagScope running(m_running);
    guarded(&UpdateCheck::checkStep);
}

void UpdateCheck::compareVersions()
{
    if (m_running) return;
    const FlagScope running(m_running);
    guarded(&UpdateCheck::compareStep);
}

void UpdateCheck::install()
{
    if (m_running) return;
    const FlagScope running(m_running);
    guarded(&UpdateCheck::installStep);
}

void UpdateCheck::guarded(void (UpdateCheck::*step)())
{
    try {
        (this->*step)();
    } catch (const std::exception&) {
        // Whatever went wrong on the way (the server, the answer, a local file, the
        // checksum), the user gets the one failure message.
        failure();
    }
}

void UpdateCheck::checkStep()
{
    m_display.setInfo("\nCzekaj... trwa sprawdzanie bazy\nna serwerze uaktualnień");
    // Lets the window show the waiting text before the HTTP request blocks.
    m_env.pump.processPending();

    // An unset storedServer counts as an empty value and so selects the built-in server.
    const std::optional<std::string> base = updateServerBase(m_env.storedServer ? m_env.storedServer() : "");
    if (!base) throw HttpError("Adres serwera aktualizacji nie jest adresem http:// ani https://.");
    // Kept so that downloadStep does not read the server value again.
    m_base = *base;
    // The answer is saved whatever it is: an error page reads as empty values below.
    m_env.http.get(updateInfoUrl(m_base), infoFile(), {});

    m_published = readUpdateInfo(infoFile());
    m_display.setInfo(updateInfoText(m_published));
    m_display.setInfoVisible(true);
    m_env.pump.processPending();
    // Called directly rather than through guarded, so its exceptions reach the guarded of run.
    compareStep();
}

void UpdateCheck::compareStep()
{
    switch (comparePublished(m_published.mode, m_display.installedVersion())) {
    case VersionOrder::Newer: {
        const MessageAnswer answer = m_env.dialogs.message(
            {"Jest nowa wersja bazy !\nDodatkowe informacje przy linku aktualizacji.\n\nCzy chcesz ją pobrać ?",
             kTitle, MessageIcon::Information, MessageButtons::YesNo});
        if (answer == MessageAnswer::Yes) {
            downloadStep();
            return;
        }
        // When the user declines, the information file is deleted, but m_published stays in memory
        // for a later compareVersions.
        m_display.setStatusText(kStatusLoaded);
        m_display.setInfo("");
        m_display.setProgressLine("");
        m_display.setProgressBarVisible(false);
        removeFileQuietly(infoFile());
        return;
    }
    case VersionOrder::Same:
        m_display.setProgressBarVisible(false);
        m_display.setProgressLineVisible(false);
        m_display.setInfo("\nBaza filtrów jest aktualna");
        m_env.dialogs.message({"Posiadasz aktualną bazę filtrów.", kTitle, MessageIcon::Information, MessageButtons::Ok});
        removeFileQuietly(infoFile());
        m_display.setInfo("");
        return;
    case VersionOrder::Older:
        // The information area keeps the published data and the file stays.
        return;
    }
}

void UpdateCheck::downloadStep()
{
    m_display.setProgressPosition(0);
    m_display.setProgressBarVisible(true);
    m_display.setProgressLine("");
    m_display.setProgressLineVisible(true);
    m_display.setInfo("\nPobieranie bazy z serwera...\nMoże to chwilę potrwać.");
    m_env.pump.processPending();

    // Nothing is fetched that could not be trusted afterwards.
    if (!isSha256Text(m_published.sha256))
        throw HttpError("Plik informacji nie podaje sumy kontrolnej SHA-256 instalatora.");
    // Empty when compareVersions leads to a download in an object whose checkStep never ran.
    if (m_base.empty()) {
        const auto base = updateServerBase(m_env.storedServer ? m_env.storedServer() : "");
        if (!base) throw HttpError("Adres serwera aktualizacji nie jest adresem http:// ani https://.");
        m_base = *base;
    }

    m_display.setProgressLine("Łączenie z serwerem...");
    std::uint64_t totalKb = 0;
    HttpProgress progress;
    // totalKb lives in this frame and both callbacks refer to it; it stays 0 until answered has
    // run.
    progress.answered = [&](std::optional<std::uint64_t> length) {
        m_display.setProgressLine("Czekanie na odpowiedź...");
        // The progress display needs the size, so an answer without one is a failure.
        if (!length) throw HttpError("Serwer nie podał długości pliku instalatora.");
        // For example, a 2,500,000-byte installer gives a maximum of 2441.
        totalKb = *length / 1024;
        m_display.setProgressMaximum(int(totalKb));
    };
    progress.received = [&](std::uint64_t received) {
        m_display.setProgressLine(downloadProgressText(received, totalKb));
        // Progress is set in kB, the same unit as the maximum.
        m_display.setProgressPosition(int(received / 1024));
    };
    m_env.http.get(updateInstallerUrl(m_base), installerFile(), progress);
    installStep();
}

void UpdateCheck::verifyInstaller()
{
    const std::filesystem::path file = installerFile();
    const UniqueFd folder = openFolder(m_env.filtersFolder);
    if (!folder) throw FileError(fileErrorText("Nie można otworzyć folderu", m_env.filtersFolder, errno));
    const std::string name(kUpdateInstallerFile);
    // The rejected file is unlinked inside the folder that was opened, and the HttpError leaves
    // through guarded to the failure message.
    const auto reject = [&](const std::string& why) {
        ::unlinkat(folder.get(), name.c_str(), 0);
        throw HttpError(why);
    };
    // The file is checked and made executable through one descriptor, so what is checked is
    // what gets the right to run.
    const UniqueFd fd(::openat(folder.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) throw FileError(fileErrorText("Nie można otworzyć pliku", file, errno));
    struct stat info {};
    // A failing fstat is rejected in the same way as a file that is not regular.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) reject("Instalator nie jest zwykłym plikiem.");
    const std::string digest = sha256HexOfFd(fd.get(), file);
    // Letter case is ignored because isSha256Text accepts announced digits in either case.
    if (!equalFoldingCase(digest, m_published.sha256)) reject("Suma kontrolna instalatora nie zgadza się z zapowiedzianą.");
    // Executable for whoever may read it; nothing else changes, no set-ID bit is ever given.
    mode_t mode = info.st_mode & 0777;
    mode |= S_IXUSR;
    if (mode & S_IRGRP) mode |= S_IXGRP;
    if (mode & S_IROTH) mode |= S_IXOTH;
    if (::fchmod(fd.get(), mode) != 0) throw FileError(fileErrorText("Nie można zmienić praw pliku", file, errno));
}

void UpdateCheck::installStep()
{
    m_display.setInfo("\nInstalowanie nowej bazy...");
    // A rejected installer stops the step here, before the information file is removed.
    verifyInstaller();
    removeFileQuietly(infoFile());
    // Whether the installer starts or succeeds is its own affair: the restart message follows
    // all the same.
    m_env.shell.startProgramIn(installerFile().string(), {}, (m_env.filtersFolder / "").string());
    m_env.pump.processPending();
    // With no wait set, the restart message follows without a pause.
    if (m_env.wait) m_env.wait(kInstallerWaitMs);
    m_display.setInfo("\nAktualizacja zakończona...\nUruchom ponownie Miotlarz");
    m_env.dialogs.message({"Aby można było korzystać z nowej bazy, wymagane jest ponowne uruchomienie Miotlarza.",
                           kTitle, MessageIcon::Warning, MessageButtons::Ok});
    // A removal refused while the installer still runs is of no concern.
    removeFileQuietly(installerFile());
    m_display.setProgressLineVisible(false);
    m_display.setProgressBarVisible(false);
}

// Leaves the files in Filtry as they are, so an information file saved before the failure stays.
void UpdateCheck::failure()
{
    m_display.setStatusText(kStatusLoaded);
    m_display.setInfo("\nBłąd połączenia z serwerem");
    m_env.dialogs.message({"Nie można połączyć się z serwerem aktualizacji !\nSprawdź połączenie z internetem i "
                           "spróbuj ponownie.",
                           kTitle, MessageIcon::Error, MessageButtons::Ok});
    m_display.setInfo("");
    m_display.setInfoVisible(false);
    m_display.setProgressLineVisible(false);
    m_display.setProgressBarVisible(false);
}

} // namespace mtl
