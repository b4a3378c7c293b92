/*
 * Implements the Qt-backed dialogs, program and link launching, sound playback and event yielding
 * declared in qtplatform.h. Every dialog is parented to whichever window is active, and the file
 * dialogs get a start path and a Qt filter string converted from the pipe-separated form. Absolute
 * local paths go to xdg-open as a detached process with their bytes untouched, while other targets
 * go through QDesktopServices. Sound effects are created once per file and kept for reuse. The
 * event pump runs pending events, and its sliced yield does so only after a full slice has passed
 * since the last run.
 */
#include "ui/platform/qtplatform.h"

#include "ui/platform/detachedprocess.h"
#include "ui/platform/pathtext.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QSoundEffect>
#include <QStringList>
#include <QUrl>

#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace mtl::ui {
namespace {

// activeWindow returns null when none of the application's windows is active; the dialogs then
// open without a parent.
QWidget* dialogParent() { return QApplication::activeWindow(); }

// The dialogs' starting point: the folder and the proposed name in it.
QString startPath(const FileDialogRequest& request)
{
    // With no folder the name alone is the start; a folder "/home/a" with the name "x.txt" gives
    // "/home/a/x.txt".
    if (request.initialDir.empty()) return qs(request.initialName);
    return qs(request.initialDir + "/" + request.initialName);
}

// Only differences between readings matter: the steady clock is unaffected by changes to the wall
// clock.
std::int64_t steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool openWithDesktop(const std::string& path)
{
    // A relative name that starts with a dash would be read as an option.
    const std::array<std::string, 2> argv{"xdg-open", path.starts_with('-') ? "./" + path : path};
    return startDetached(argv);
}

} // namespace

MessageAnswer QtDialogs::message(const MessageRequest& request)
{
    QMessageBox box(dialogParent());
    box.setWindowTitle(qs(request.title));
    box.setText(qs(request.text));
    switch (request.icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (request.buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    }
    // Ok, and any result not matched above, is reported as Ok.
    switch (box.exec()) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    default: return MessageAnswer::Ok;
    }
}

QString qtFileFilter(const std::string& filter)
{
    const QStringList parts = qs(filter).split(u'|');
    QStringList filters;
    // Parts are read in caption and pattern pairs, and a trailing caption without patterns is
    // dropped: "Text|*.txt;*.log" becomes "Text (*.txt *.log)". An empty filter gives an empty
    // string.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        filters << parts[i] + QStringLiteral(" (") + patterns + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

std::optional<std::string> QtDialogs::openFile(const FileDialogRequest& request)
{
    const QString file = QFileDialog::getOpenFileName(dialogParent(), qs(request.title), startPath(request),
                                                      qtFileFilter(request.filter));
    // A cancelled dialog returns an empty name, which becomes no answer.
    if (file.isEmpty()) return std::nullopt;
    return toBytes(file);
}

std::optional<std::string> QtDialogs::saveFile(const FileDialogRequest& request)
{
    const QString file = QFileDialog::getSaveFileName(dialogParent(), qs(request.title), startPath(request),
                                                      qtFileFilter(request.filter));
    if (file.isEmpty()) return std::nullopt;
    return toBytes(file);
}

std::optional<std::string> QtDialogs::chooseFolder(const std::string& title, const std::string& startDir)
{
    const QString folder = QFileDialog::getExistingDirectory(dialogParent(), qs(title), qs(startDir));
    if (folder.isEmpty()) return std::nullopt;
    return toBytes(folder);
}

std::optional<std::string> QtDialogs::input(const std::string& title, const std::string& prompt,
                                            const std::string& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(dialogParent(), qs(title), qs(prompt), QLineEdit::Normal, qs(initial), &ok);
    // Only a cancelled dialog gives no answer; accepted empty text comes back as an empty string,
    // unlike the file dialogs.
    if (!ok) return std::nullopt;
    return toBytes(text);
}

bool QtShell::open(const std::string& target)
{
    // QUrl::fromLocalFile would re-encode the path through the locale and lose bytes that are
    // not UTF-8; a web or mail link is text and goes to the desktop as it is.
    if (target.starts_with('/')) return openWithDesktop(target);
    // Anything not starting with '/', a relative path included, is parsed as a URL.
    return QDesktopServices::openUrl(QUrl(qs(target)));
}

bool QtShell::startProgram(const std::string& program, const std::string& parameter)
{
    return startProgramIn(program, parameter, {});
}

bool QtShell::startProgramIn(const std::string& program, const std::string& parameter,
                             const std::string& workingFolder)
{
    std::vector<std::string> argv{program};
    // An empty parameter adds no argument at all, so the program starts without an empty argument.
    if (!parameter.empty()) argv.push_back(parameter);
    return startDetached(argv, workingFolder);
}

bool QtShell::openInTextEditor(const std::string& file)
{
    // The desktop's handler for plain text is its text editor.
    return openWithDesktop(file);
}

QtSounds::QtSounds() = default;
QtSounds::~QtSounds() = default;

void QtSounds::play(const std::string& wavFile)
{
    // A name not seen before inserts a null entry, which the check below fills; later plays of the
    // same file reuse the loaded effect.
    auto& effect = m_effects[wavFile];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(qs(wavFile)));
    }
    // A missing file or a machine without sound simply plays nothing.
    effect->play();
}

// Without a supplied clock the steady clock is used, and the first slice starts at construction.
QtEventPump::QtEventPump(int sliceMs, MonotonicMs now)
    : m_now(now ? std::move(now) : MonotonicMs(steadyMs)), m_sliceStart(m_now()), m_sliceMs(sliceMs)
{
}

void QtEventPump::processPending()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The slice restarts after every run, so the next sliced yield waits a full slice again.
    m_sliceStart = m_now();
}

void QtEventPump::yieldSliced()
{
    // With a 15 ms slice last restarted at 100, a call at 110 returns at once and one at 115 runs
    // the events.
    if (m_now() - m_sliceStart < m_sliceMs) return;
    processPending();
}

} // namespace mtl::ui
