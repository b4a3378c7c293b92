// The advanced restore dialog: lists the archives of the backup folder, shows an archive's
// title, counts and contents, and restores it with a chosen rule, to the stored paths or into
// another folder. It also owns the one backup component and the hidden panel through which
// backups are made (the backup step), so it lives for the whole run; its choices persist
// between showings and are read by the main window's quick restore as well.
#pragma once

#include "core/backup/backupfile.h"
#include "core/platform/services.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStringListModel;
class QWidget;
class TForm7;

namespace mtl::ui {
class CheckListBox;
class FileListBox;
class RadioGroup;
struct HiddenControls;
}

// How a backup step ended. Only Ready promises that every listed file is in the archive and
// that the archive is on the disk for good.
enum class BackupOutcome { Ready, Failed };

// Where a restore writes: to the stored paths (empty folder) or into a folder, with or without
// the stored paths below it.
struct RestoreTarget {
    std::string folder;
    bool fullPath = false;
};

class TForm9 : public QDialog {
    Q_OBJECT
public:
    // `fileSystem` replaces the real file system under the archive component (tests inject
    // failures through it).
    explicit TForm9(const mtl::Services& services, mtl::backup::BackupFileSystem* fileSystem = nullptr,
                    QWidget* parent = nullptr);
    ~TForm9() override;

    // What the backup step reads from the main window: the archive path, time stamp, backup
    // folder and file count (hidden controls), the compression choice of the settings tab and
    // the found list (whose count sets the countdown); and the countdown dialog it shows.
    struct MainWindowInputs {
        const mtl::ui::HiddenControls& hidden;
        const mtl::ui::RadioGroup& rgCompressionLevel;
        const mtl::ui::CheckListBox& foundList;
    };
    void attachMainWindow(MainWindowInputs inputs, TForm7* countdown);

    // Shows the dialog modally and returns when it is closed. Tests replace the modal loop
    // through `runModal`, which then runs instead of it (with the dialog not shown).
    void showModally();
    std::function<void(TForm9&)> runModal;

    // The hidden panel's file list: the file specs the next backup stores, replaced whole.
    void setBackupList(const QStringList& fileSpecs);
    QStringList backupList() const;

    // The destination rule shared by both restores; nothing when "Inna lokalizacja:" is chosen
    // with a blank folder (the restore does not start).
    std::optional<RestoreTarget> destination() const;

    // ---- Handlers -------------------------------------------------------------------------
    void FormShow();
    void FileListBox1Click();
    void Button3Click();
    void BtnCancelClick();
    void Button7Click();
    void rbOrigpathClick();
    void WskazFolderClick();
    void Edit2Click();
    void Edit2DblClick();
    void Button4Click();
    void Button5Click();
    // The backup step: configures the component, stores the panel's list into the archive
    // named by the main window and shows the countdown. A failure that Backup throws ends it
    // and goes to the caller.
    BackupOutcome Button2Click();
    void Backupfile1Progress(const std::string& filename, mtl::TPercentage percent);

    // ---- Controls ---------------------------------------------------------------------------
    QLabel* Label2 = nullptr;
    mtl::ui::FileListBox* FileListBox1 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    mtl::ui::RadioGroup* rgRestoreMode = nullptr;
    QGroupBox* gbRestorepath = nullptr;
    QRadioButton* rbOrigpath = nullptr;
    QRadioButton* rbOtherPath = nullptr;
    QLineEdit* EdPath = nullptr;
    QCheckBox* CbFullPath = nullptr;
    QPushButton* WskazFolder = nullptr;
    QPlainTextEdit* MeFiles = nullptr;
    QLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    // The hidden panel of the backup step.
    QWidget* Panel3 = nullptr;
    QListView* FileListBox = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    mtl::ui::RadioGroup* rgBackupMode = nullptr;
    QPushButton* BtnCancel = nullptr;
    QCheckBox* CbSaveFileID = nullptr;

    mtl::TBackupFile Backupfile1;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupUi();
    void wireReactions();
    // The full path of the archive selected in the list, empty when none is.
    std::string selectedArchive() const;

    mtl::Services m_services;
    QStringListModel* m_backupList = nullptr;
    std::optional<MainWindowInputs> m_main;
    TForm7* m_countdown = nullptr;
};
