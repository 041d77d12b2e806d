#pragma once
// The user's screen-layout files: UserSeg1.dat to UserSeg4.dat below Quote/Config of the data
// root, each with its proportion file (".pt") and the default copies of both (".def" and
// ".pt.def") that a layout is restored from.

#include "tessel/shell/layout/seg_layout.h"

#include <QString>

#include <string>

namespace tessel {

// The path of user layout n (1 to 4) below the data root.
QString userLayoutPath(const std::string& dataRoot, int n);
// 1 to 4 when `path` is one of the user layouts below the data root, else 0.
int userLayoutIndex(const std::string& dataRoot, const QString& path);
// The value below Tessel\UserData that keeps the watch-list group shown with a layout:
// "LastUserIndex{<the layout file's name>}".
std::u16string lastUserIndexName(const std::string& layoutFile);

// Copies the default copies over the layout file and its proportion file. Both copies are
// made first and then put in place, so a missing or unreadable copy changes nothing; false
// then, with the reason in `error`.
bool restoreDefaultLayout(const QString& layoutPath, QString* error = nullptr);

// Saves a closing window's layout and its proportion file (".pt" appended). The pane sizes are
// captured only when `measurable` (a minimised window has no client area): otherwise the last
// good sizes and shares are written. False when a write failed (the old file is kept).
bool SaveLayoutFiles(SegLayout& layout, const QString& path, bool measurable);

// Fills `client` with one view of class `cls` (a window without a layout shows its default view
// alone) and lets the view settle; null when there is no class.
QWidget* PlaceSingleView(QWidget* client, ViewClass cls, const ViewContext& context);

} // namespace tessel
