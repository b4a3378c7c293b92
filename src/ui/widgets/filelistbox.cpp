#include "ui/widgets/filelistbox.h"

#include "ui/widgets/listorder.h"

#include "core/common/fileio.h"
#include "core/scan/masks.h"
#include "ui/platform/pathtext.h"

#include <QFileIconProvider>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mtl::ui {

namespace {

// The masks of a mask list; empty means every file.
std::vector<Mask> splitMask(const QString& maskList)
{
    std::vector<Mask> masks;
    for (const QString& part : maskList.split(u';', Qt::SkipEmptyParts)) {
        const QString pattern = part.trimmed();
        // "*.*" means every file, also those without a dot in their name.
        if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*")) return {};
        if (!pattern.isEmpty()) masks.emplace_back(toBytes(pattern));
    }
    return masks;
}

bool matchesAny(const std::vector<Mask>& masks, std::string_view name)
{
    if (masks.empty()) return true;
    // A malformed mask matches nothing rather than ending the listing.
    return std::any_of(masks.begin(), masks.end(),
                       [name](const Mask& mask) { return mask.valid() && mask.matches(name); });
}

// Whether an entry is one the list shows: a regular file, or a link to anything but a
// folder (a dangling link included). The status is only looked at for the listing; nothing
// is ever done to the entry through it.
bool isListedFile(int folderFd, const dirent& entry)
{
    unsigned char type = entry.d_type;
    struct stat status {};
    if (type == DT_UNKNOWN) {
        if (::fstatat(folderFd, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
        type = S_ISREG(status.st_mode) ? DT_REG : S_ISLNK(status.st_mode) ? DT_LNK : DT_UNKNOWN;
    }
    if (type == DT_REG) return true;
    if (type != DT_LNK) return false;
    return ::fstatat(folderFd, entry.d_name, &status, 0) != 0 || !S_ISDIR(status.st_mode);
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// The names of the folder's listed files, unsorted; empty when it cannot be read.
std::vector<std::string> listFiles(const std::string& folder, const std::vector<Mask>& masks)
{
    UniqueFd fd = openFolder(folder);
    if (!fd) return {};
    std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd.get()));
    if (!dir) return {};
    fd.release();  // the stream owns it now
    const int folderFd = ::dirfd(dir.get());
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (matchesAny(masks, name) && isListedFile(folderFd, *entry)) names.emplace_back(name);
    }
    return names;
}

} // namespace

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
}

void FileListBox::setDirectory(const QString& folder)
{
    m_directory = folder;
    refresh();
}

void FileListBox::setMask(const QString& newMask)
{
    m_mask = newMask;
    refresh();
}

void FileListBox::setShowIcons(bool show)
{
    m_showIcons = show;
    refresh();
}

void FileListBox::refresh()
{
    clear();
    // An empty folder text names no folder (not the working folder).
    if (m_directory.isEmpty()) return;
    std::vector<QString> lines;
    for (const std::string& name : listFiles(toBytes(m_directory), splitMask(m_mask))) lines.push_back(qs(name));
    // The lists' one order; names equal once folded ("A.mtb", "a.mtb") keep a fixed order by
    // their own text rather than the order the folder happened to give them.
    std::sort(lines.begin(), lines.end());
    sortInListOrder<QString>(lines, [](const QString& text) -> const QString& { return text; });
    const QIcon icon = m_showIcons ? QFileIconProvider().icon(QFileIconProvider::File) : QIcon();
    for (const auto& line : lines) {
        auto* item = new QListWidgetItem(line, this);
        if (m_showIcons) item->setIcon(icon);
    }
}

QStringList FileListBox::fileNames() const
{
    QStringList names;
    for (int i = 0; i < count(); ++i)
        names.append(item(i)->text());
    return names;
}

QString FileListBox::filePath(int row) const
{
    const QListWidgetItem* line = item(row);
    if (!line) return {};
    if (m_directory.endsWith(u'/')) return m_directory + line->text();
    return m_directory + u'/' + line->text();
}

QStringList FileListBox::selectedFilePaths() const
{
    QStringList paths;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected()) paths.append(filePath(i));
    return paths;
}

int FileListBox::selectedCurrentRow() const
{
    const QListWidgetItem* current = currentItem();
    return current && current->isSelected() ? row(current) : -1;
}

} // namespace mtl::ui
