// A list of the files of one folder, sorted by name, filtered by a mask list such as
// "*.mtb;*.backup", with several lines selectable: the archive and log lists of the restore
// tab and of the restore dialog. The folder is read by its exact bytes, so names that are not
// UTF-8 are listed and handed back as the file system gave them (through pathtext.h).
#pragma once

#include <QListWidget>
#include <QStringList>

namespace mtl::ui {

class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    // Lists the folder at once; a folder that does not exist gives an empty list.
    void setDirectory(const QString& folder);
    QString directory() const { return m_directory; }
    // Masks separated by ';', with the search masks' rules (letters without regard to case);
    // "*.*" takes every file, also one without a dot in its name.
    void setMask(const QString& mask);
    QString mask() const { return m_mask; }
    void setShowIcons(bool show);
    // Reads the folder again. Regular files and links are listed (a link as itself, whatever
    // it points to, unless that is a folder); folders and devices are not. The order is the
    // names' case-folded text.
    void refresh();

    // File names of the listed files, in list order.
    QStringList fileNames() const;
    // Full path of a listed line (folder + name, a '/' between them unless the folder text
    // ends with one); empty for a row that does not exist.
    QString filePath(int row) const;
    // Full paths of the selected lines, in list order.
    QStringList selectedFilePaths() const;
    // The row of the current line when it is also selected, otherwise -1: what the list
    // calls "the selected file".
    int selectedCurrentRow() const;

private:
    QString m_directory;
    QString m_mask = QStringLiteral("*.*");
    bool m_showIcons = true;
};

} // namespace mtl::ui
