#pragma once
// File open and save dialogs: one helper over QFileDialog. Filters come in the two-bar form the
// settings code stores ("Text (*.ext)|*.ext||"). Tests install a hook that records each dialog and
// gives the chosen path, so no dialog ever waits for a user there.
//
// A dialog opens in the folder of the file last chosen in this run, else in the user's documents
// folder (his home folder without one), as a desktop's own dialogs do: never in the folder the
// program happened to be started from.

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QFileDialog;

namespace platform {

struct FileDialogCall {
    bool save = false;
    std::u16string filter;      // as the caller gave it
    std::u16string defaultExt;  // without the dot; save dialogs only
    std::u16string defaultName; // the file name offered; save dialogs only
    std::u16string directory;   // the folder the dialog opens in
};

// The chosen file's full path, or nothing when the user cancelled.
// A save dialog asks before it overwrites a file.
std::optional<std::string> getSaveFileName(QWidget* owner, std::u16string_view filter, std::u16string_view defaultExt,
                                           std::u16string_view defaultName = {});
std::optional<std::string> getOpenFileName(QWidget* owner, std::u16string_view filter);

// The dialog getSaveFileName or getOpenFileName shows for `call`, built and not yet run.
std::unique_ptr<QFileDialog> makeFileDialog(QWidget* owner, const FileDialogCall& call);

// "Orvale File (*.osf)|*.osf||" -> "Orvale File (*.osf)"; a description without its patterns in
// brackets gets them appended, so Qt can read them.
QString qtFileFilter(std::u16string_view filter);

using FileDialogHook = std::function<std::optional<std::string>(const FileDialogCall&)>;
// Installs a hook (null removes it) and returns the previous one.
FileDialogHook setFileDialogHook(FileDialogHook hook);

} // namespace platform
