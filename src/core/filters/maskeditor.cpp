#include "core/filters/maskeditor.h"

#include "core/common/asciitext.h"
#include "core/common/fileio.h"
#include "core/common/uniquefd.h"
#include "core/common/utf8.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mtl {

namespace {

// Titles padded with blanks, as the program's other boxes are.
constexpr const char* kErrorTitle = "Błąd      ";

MessageRequest warningBox(std::string text)
{
    return {std::move(text), kErrorTitle, MessageIcon::Warning, MessageButtons::Ok};
}

MaskEditorOutcome refuse(std::string text)
{
    MaskEditorOutcome outcome;
    outcome.refusal = warningBox(std::move(text));
    return outcome;
}

MaskEditorOutcome notice(std::string text, bool countChanged)
{
    MaskEditorOutcome outcome;
    outcome.notice = std::move(text);
    outcome.countChanged = countChanged;
    return outcome;
}

// The line goes in (at the end or its sorted place), and the last line becomes the current
// one: after a sort that is not always the line just added.
void appendMask(MaskListAccess& list, const std::string& text)
{
    list.addLine(text);
    list.setCurrentRow(list.count() - 1);
}

// The first character of a text: one UTF-8 sequence, or a single byte where none starts.
std::string_view firstCharacter(std::string_view text)
{
    if (text.empty()) return text;
    char32_t codePoint = 0;
    const std::size_t length = decodeUtf8(text, 0, codePoint);
    return text.substr(0, length == 0 ? 1 : length);
}

const char* const kNoCurrentLine = "Nie zaznaczono żadnego typu filtra do usunięcia !";

} // namespace

bool maskListHolds(const MaskListAccess& list, std::string_view text)
{
    const int count = list.count();
    for (int row = 0; row < count; ++row) {
        if (equalFoldingCase(list.line(row), text)) return true;
    }
    return false;
}

MaskEditorOutcome addMask(MaskListAccess& list, const std::string& text)
{
    if (text.empty()) return refuse("Nie podano żadnego typu filtra !");
    if (maskListHolds(list, text))
        return notice("Filtr: " + text + "  już istnieje w bazie. Nie będzie dodany !", false);
    appendMask(list, text);
    return notice("Dodano nowy filtr do bazy: " + text, true);
}

MaskEditorOutcome removeMask(MaskListAccess& list, const std::string& fieldText)
{
    const int row = list.currentRow();
    if (row < 0) return refuse(kNoCurrentLine);
    list.removeLine(row);
    list.setCurrentRow(-1);
    return notice("Usunięto filtr: " + fieldText + " z bazy !", true);
}

MaskEditorOutcome renameMask(MaskListAccess& list, const std::string& text)
{
    const int row = list.currentRow();
    if (row < 0) return refuse(kNoCurrentLine);
    if (text.empty()) return refuse("Nie podałeś żadnego filtra !");
    // The old line goes first, so a rename that changes only the letter case is no duplicate;
    // a rename onto another mask's text keeps the other mask and loses this one.
    list.removeLine(row);
    list.setCurrentRow(-1);
    if (maskListHolds(list, text))
        return notice("Filtr: " + text + " już istnieje w bazie. Nie będzie dodany !", true);
    appendMask(list, text);
    return notice("Zmieniono nazwę filtra na: " + text, true);
}

MaskEditorOutcome sortMasks(MaskListAccess& list)
{
    list.sortLines();
    return notice("Posortowano wpisy filtrów w bazie", false);
}

MaskEditorOutcome searchMask(MaskListAccess& list, const std::string& text)
{
    // An empty text starts with no character, so nothing matches it.
    const std::string_view first = firstCharacter(text);
    if (!first.empty()) {
        const int count = list.count();
        for (int row = 0; row < count; ++row) {
            const std::string line = list.line(row);
            if (line.starts_with(first) && line.find(text) != std::string::npos) {
                list.setCurrentRow(row);
                return notice("Znaleziono wynik dla pozycji: " + text, false);
            }
        }
    }
    return notice("Nie znaleziono dla: " + text, false);
}

MessageRequest editorOpeningWarning()
{
    return {"Przechodzisz do edytora bazy filtrów Miotlarza.\n"
            "Jeśli wprowadzisz zmiany bezmyślnie, możesz doprowadzić\n"
            "do znalezienia plików niebędących tymczasowymi śmieciami.\n\n"
            "Dla bezpieczeństwa zostanie utworzona kopia zapasowa baz filtrów.",
            "Ostrzeżenie      ", MessageIcon::Warning, MessageButtons::Ok};
}

MessageRequest textEditorNotice()
{
    return {"Edytor baz filtrów zostanie zamknięty. Wprowadzisz zmiany ręcznie nadpisując edytowany plik.",
            "Zamykanie edytora      ", MessageIcon::Information, MessageButtons::Ok};
}

const std::array<std::string_view, 9>& maskListFilesForBackup()
{
    static constexpr std::array<std::string_view, 9> files = {
        "filtr_a1.dat",   "filtr_exp-a1.dat", "filtr_a2.dat",      "filtr_exp-a2.dat",  "filtr_a3.dat",
        "filtr_exp-a3.dat", "filtr_user.dat", "filtr_spyware.dat", "filtr_pornware.dat",
    };
    return files;
}

std::string backupCopyName(std::string_view listFile, std::string_view stamp)
{
    return std::string(listFile) + ".(" + std::string(stamp) + ").backup";
}

namespace {

// Copies one file of the folder to a new name beside it. The source is opened without
// following a link; the copy is created exclusively, so an existing name, a link included,
// is never written through.
BackupCopyResult copyExclusively(int folder, const std::string& source, const std::string& target)
{
    UniqueFd in(::openat(folder, source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!in) return BackupCopyResult::Failed;
    struct stat info {};
    if (::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode)) return BackupCopyResult::Failed;

    UniqueFd out(::openat(folder, target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!out) return errno == EEXIST ? BackupCopyResult::NameTaken : BackupCopyResult::Failed;

    bool complete = true;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            complete = false;
            break;
        }
        if (writeAll(out.get(), std::string_view(buffer, std::size_t(got))) != 0) {
            complete = false;
            break;
        }
    }
    if (complete && ::close(out.release()) != 0) complete = false;
    // The copy was made by this call, so taking a half-written one away again removes
    // nothing of the user's.
    if (!complete) {
        out.reset();
        ::unlinkat(folder, target.c_str(), 0);
        return BackupCopyResult::Failed;
    }
    return BackupCopyResult::Made;
}

} // namespace

std::vector<BackupCopy> makeBackupCopies(const std::filesystem::path& filtersFolder, std::string_view stamp)
{
    std::vector<BackupCopy> copies;
    const UniqueFd folder = openFolder(filtersFolder);
    for (std::string_view file : maskListFilesForBackup()) {
        BackupCopy copy{std::string(file), BackupCopyResult::Failed};
        if (folder) copy.result = copyExclusively(folder.get(), copy.file, backupCopyName(file, stamp));
        copies.push_back(std::move(copy));
    }
    return copies;
}

const std::array<std::string_view, 9>& editorModeTestOrder()
{
    static constexpr std::array<std::string_view, 9> order = {
        "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4", "RadioButton5",
        "RadioButton6", "RadioButton7", "RadioButton8", "RadioButton9",
    };
    return order;
}

} // namespace mtl
