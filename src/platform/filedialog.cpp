/*
 * Runs the open and save dialogs and remembers the folder of the last chosen file for the next
 * one. Both public functions pack their arguments into a FileDialogCall and pass it to run, which
 * fills in the start folder, offers the call to an installed hook and shows a QFileDialog only
 * when there is none.
 */
#include "platform/filedialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <mutex>

namespace platform {

namespace {

std::mutex g_hookMutex;
FileDialogHook g_hook;

QString g_lastFolder;   // of the file last chosen; dialogs run on the UI thread only

std::optional<std::string> hooked(const FileDialogCall& call, bool& handled)
{
    std::lock_guard lock(g_hookMutex);
    // `handled` tells a hook that returned nothing, meaning a cancelled dialog, from no hook at
    // all; only the latter lets run show a real dialog.
    handled = static_cast<bool>(g_hook);
    // The hook runs with g_hookMutex held, and std::mutex is not recursive, so a hook must not
    // open another dialog through these functions or call setFileDialogHook.
    return handled ? g_hook(call) : std::nullopt;
}

// The last folder while it is still there, else the documents folder, else home.
QString startFolder()
{
    // The folder may have been deleted or unmounted since the last choice, so it is checked each
    // time.
    if (!g_lastFolder.isEmpty() && QFileInfo(g_lastFolder).isDir())
        return g_lastFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

std::optional<std::string> runDialog(QWidget* owner, const FileDialogCall& call)
{
    const std::unique_ptr<QFileDialog> dialog = makeFileDialog(owner, call);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().front().toStdString();
}

std::optional<std::string> run(QWidget* owner, FileDialogCall call)
{
    call.directory = startFolder().toStdU16String();
    bool handled = false;
    std::optional<std::string> chosen = hooked(call, handled);
    if (!handled)
        chosen = runDialog(owner, call);
    // A cancelled dialog keeps the earlier folder. A path from a hook counts as a choice too:
    // "/a/b/x.osf" makes the next dialog start in "/a/b".
    if (chosen)
        g_lastFolder = QFileInfo(QString::fromStdString(*chosen)).absolutePath();
    return chosen;
}

} // namespace

std::unique_ptr<QFileDialog> makeFileDialog(QWidget* owner, const FileDialogCall& call)
{
    auto dialog = std::make_unique<QFileDialog>(owner);
    dialog->setDirectory(QString::fromStdU16String(call.directory));
    dialog->setAcceptMode(call.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(call.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setNameFilter(qtFileFilter(call.filter));
    if (!call.defaultExt.empty())
        dialog->setDefaultSuffix(QString::fromStdU16String(call.defaultExt));
    if (!call.defaultName.empty())
        dialog->selectFile(QString::fromStdU16String(call.defaultName));
    return dialog;
}

QString qtFileFilter(std::u16string_view filter)
{
    const QStringList parts = QString::fromUtf16(filter.data(), qsizetype(filter.size())).split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken in pairs of text and patterns. "Text (*.ext)|*.ext||" splits into four
    // parts, the last two empty, so the second pair is dropped by the empty-text check below.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& text = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (text.isEmpty())
            continue;
        // "Images|*.png;*.jpg||" becomes "Images (*.png *.jpg)". A text that already has a bracket
        // is kept as it is, and its patterns part is ignored.
        filters << (text.contains(QLatin1Char('(')) ? text : text + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

std::optional<std::string> getSaveFileName(QWidget* owner, std::u16string_view filter, std::u16string_view defaultExt,
                                           std::u16string_view defaultName)
{
    return run(owner, {true, std::u16string(filter), std::u16string(defaultExt), std::u16string(defaultName), {}});
}

std::optional<std::string> getOpenFileName(QWidget* owner, std::u16string_view filter)
{
    return run(owner, {false, std::u16string(filter), {}, {}, {}});
}

FileDialogHook setFileDialogHook(FileDialogHook hook)
{
    std::lock_guard lock(g_hookMutex);
    // Handed back so that a caller can put the earlier hook in place again when it is done.
    FileDialogHook previous = std::move(g_hook);
    g_hook = std::move(hook);
    return previous;
}

} // namespace platform
