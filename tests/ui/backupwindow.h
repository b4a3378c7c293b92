// Shared by the backup and restore window tests: the main window with its restore dialog and
// countdown dialog as the program wires them, a backup folder and a folder of files to back
// up, and a way to read an archive back through a component of its own.
#pragma once

#include "formfixture.h"

#include "core/backup/backupfile.h"
#include "support/faultyfilesystem.h"
#include "ui/backup/backupcommands.h"
#include "ui/backup/form7.h"
#include "ui/backup/form9.h"
#include "ui/filters/form8.h"
#include "ui/platform/pathtext.h"
#include "ui/results/form1.h"
#include "ui/widgets/checklistbox.h"
#include "ui/widgets/filelistbox.h"
#include "ui/widgets/radiogroup.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mtl::test {

namespace fs = std::filesystem;

struct BackupWindow {
    FormFixture f;
    backup::FaultyFileSystem faults;
    std::unique_ptr<TForm8> form8;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm9> form9;
    std::unique_ptr<TForm7> form7;
    // What the countdown dialog showed, one entry per showing; the dialog itself is not shown.
    struct Countdown {
        QString label2, label3, label5;
        int interval = 0;
        bool counting = false;
    };
    std::vector<Countdown> countdowns;

    fs::path backups() const { return f.platform.scratch() / "Kopie"; }
    fs::path data() const { return f.platform.scratch() / "dane"; }

    // `beforeCreate` may store more settings before the window reads them.
    explicit BackupWindow(const std::function<void(FormFixture&)>& beforeCreate = {})
    {
        f.storeUsualSettings();
        f.platform.registry.set(Hive::CurrentUser, kStatsKey, "BAKKatalog", backups().string() + "/");
        if (beforeCreate) beforeCreate(f);
        fs::create_directories(backups());
        fs::create_directories(data());
        f.create();
        form8 = std::make_unique<TForm8>();
        form1 = std::make_unique<TForm1>();
        form9 = std::make_unique<TForm9>(f.platform.services(), &faults);
        form7 = std::make_unique<TForm7>();
        f.form->setDialogs(form8.get(), form1.get(), form9.get(), form7.get());
        form7->runModal = [this](TForm7& dialog) {
            dialog.FormShow();  // what showing it would run
            countdowns.push_back({dialog.Label2->text(), dialog.Label3->text(), dialog.Label5->text(),
                                  dialog.Timer1.interval(), dialog.Timer1.isActive()});
            dialog.Timer1.stop();
        };
        f.platform.dialogs.messages.clear();
    }
    TSearchForm& form() const { return *f.form; }
    ui::BackupControl& commands() const { return *f.form->backup; }

    // Files under the data folder, made with this content; returns their full paths.
    std::vector<std::string> makeFiles(const std::vector<std::pair<std::string, std::string>>& files) const
    {
        std::vector<std::string> paths;
        for (const auto& [name, content] : files) {
            const fs::path path = data() / name;
            fs::create_directories(path.parent_path());
            writeFile(path, content);
            paths.push_back(path.string());
        }
        return paths;
    }
    void listFound(const std::vector<std::string>& paths) const
    {
        form().scanTab.ListBox1->setLines(ui::toQStringList(paths));
    }
    // The archives in the backup folder, by name.
    std::vector<std::string> archives() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(backups())) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Lists the backup folder on the tab and selects the archive of this name there.
    void selectOnTab(const std::string& name) const
    {
        ui::FileListBox& list = *form().restoreTab.FileListBox1;
        list.refresh();
        const auto found = list.findItems(ui::qs(name), Qt::MatchExactly);
        if (found.size() != 1) throw std::runtime_error("not listed: " + name);
        list.setCurrentItem(found.front());
        found.front()->setSelected(true);
    }
    // The same in the restore dialog's own list.
    void selectInDialog(const std::string& name) const
    {
        ui::FileListBox& list = *form9->FileListBox1;
        list.setDirectory(ui::qs(backups().string() + "/"));
        list.refresh();
        const auto found = list.findItems(ui::qs(name), Qt::MatchExactly);
        if (found.size() != 1) throw std::runtime_error("not listed: " + name);
        list.setCurrentItem(found.front());
        found.front()->setSelected(true);
    }
};

// An archive read back by a component of its own: title, counts, identity list.
struct ArchiveInfo {
    std::string title;
    std::int32_t fileCount = 0, totalSize = 0;
    std::vector<std::string> identities;

    static ArchiveInfo of(const fs::path& archive)
    {
        NoEventPump pump;
        TBackupFile component(pump);
        ArchiveInfo info;
        component.GetArchiveInfo(archive.string(), &info.identities, info.title);
        info.fileCount = component.FileCount();
        info.totalSize = component.TotalSize();
        return info;
    }
};

// The file's last write time, for the rules that compare it with the stored one.
inline void setModified(const fs::path& file, std::time_t when)
{
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    ::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

} // namespace mtl::test
