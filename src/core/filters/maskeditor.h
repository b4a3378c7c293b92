// The mask editor's rules: adding, removing, renaming, sorting and searching the masks of
// the current scan mode, and the dated backup copies of the nine mask list files made when
// the editor opens. The list itself belongs to the window (the mode's mask list control);
// the editor reaches it through MaskListAccess, so these rules run the same on the window's
// list and on a plain one. Each command says what the user is told: a message box when it
// refuses, or the text of the editor's message line.
#pragma once

#include "core/filters/scanmodes.h"
#include "core/platform/dialogs.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mtl {

// The mode's mask list as the editor sees it. Rows count from 0; -1 is "no current line".
class MaskListAccess {
public:
    virtual ~MaskListAccess() = default;
    virtual int count() const = 0;
    virtual std::string line(int row) const = 0;
    virtual void removeLine(int row) = 0;
    // Adds at the end, or at the line's place once the list is sorted; returns its row.
    virtual int addLine(const std::string& text) = 0;
    virtual int currentRow() const = 0;
    virtual void setCurrentRow(int row) = 0;
    // Puts the lines in the list's own order and keeps them so from now on.
    virtual void sortLines() = 0;
};

// What a command tells the user: a refusal as a message box, or the message line's new text.
// `countChanged` says the list's count label must show the new count.
struct MaskEditorOutcome {
    std::optional<MessageRequest> refusal;
    std::optional<std::string> notice;
    bool countChanged = false;
};

// True when some line equals `text` as a whole, ASCII letters without regard to case.
bool maskListHolds(const MaskListAccess& list, std::string_view text);

// "Dodaj filtr": `text` is the input field's text.
MaskEditorOutcome addMask(MaskListAccess& list, const std::string& text);
// "Usuń filtr": removes the current line; the notice names the input field's text.
MaskEditorOutcome removeMask(MaskListAccess& list, const std::string& fieldText);
// "Zamień nazwę filtra": the current line goes, and `text` comes in at the end (or its
// sorted place) unless another line already holds it; renaming onto another mask therefore
// leaves that one alone and the renamed one gone.
MaskEditorOutcome renameMask(MaskListAccess& list, const std::string& text);
// "Sortuj listę filtrów".
MaskEditorOutcome sortMasks(MaskListAccess& list);
// The search field's reaction: the first line that contains `text` (letter case significant)
// and starts with the same character becomes the current line. The input field stays as it is.
MaskEditorOutcome searchMask(MaskListAccess& list, const std::string& text);

// The warning shown before the editor opens, and the notice before the mode's file goes to
// the desktop's text editor.
MessageRequest editorOpeningWarning();
MessageRequest textEditorNotice();

// The nine mask list files in the order in which their backup copies are made.
const std::array<std::string_view, 9>& maskListFilesForBackup();
// "filtr_a1.dat.(2005-02-11 12-00-05).backup"
std::string backupCopyName(std::string_view listFile, std::string_view stamp);

enum class BackupCopyResult { Made, NameTaken, Failed };
struct BackupCopy {
    std::string file;  // the mask list file
    BackupCopyResult result = BackupCopyResult::Failed;
};
// Copies each of the nine files of `filtersFolder` byte for byte to its backup copy beside
// it. A copy is created exclusively, so one whose name is already taken stays as it was; a
// copy that fails halfway is removed again. Nothing is thrown: the editor opens whatever
// happened to the copies.
std::vector<BackupCopy> makeBackupCopies(const std::filesystem::path& filtersFolder, std::string_view stamp);

// The radio button names in the order the editor tests them.
const std::array<std::string_view, 9>& editorModeTestOrder();

// The mode whose file the editor writes: the first checked of RadioButton1 to RadioButton9
// (by the number in the button's name), as `isChecked` reports them. Null when none is.
template <typename IsChecked>
const ScanMode* editedMode(IsChecked isChecked)
{
    for (std::string_view radio : editorModeTestOrder()) {
        if (isChecked(radio)) return findScanModeByRadio(radio);
    }
    return nullptr;
}

} // namespace mtl
