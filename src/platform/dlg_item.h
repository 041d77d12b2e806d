#pragma once
// Controls of a dialog by their numeric id, the start of a control group (the first control of
// a run of radio buttons), and the window a child control reports to. Dialog layouts are written
// in code; the ids are the named constants the dialogs' code already uses.

#include "platform/wnd.h"

class QWidget;

namespace platform {

void setDlgCtrlId(QWidget* control, int id);
// 0 when the control has no id.
int dlgCtrlId(const QWidget* control);
// The first control below the dialog (at any depth) with that id, or null.
QWidget* getDlgItem(const QWidget* dialog, int id);

// A control that starts a group: the controls after it, up to the next group start, belong to
// its group.
void setGroupStart(QWidget* control, bool start = true);
bool isGroupStart(const QWidget* control);

// The window a control's notifications go to: `explicitWindow` when given, else the control's
// parent widget's own Wnd (a direct child object of the parent), else none.
HWND parentWindowOf(const QWidget* control, HWND explicitWindow = nullptr);

} // namespace platform
