#pragma once
// One-line window helpers of the trading control's windows and the per-window text table:
// the state of a check box, a window's font, the data and selection of a combo box, the rows
// of a list, a window's handle. Each answers as the control's windows expect, -1 (CB_ERR)
// where a combo box has no such item.

#include "basic/langtext.h"
#include "platform/wnd.h"

#include <cstdint>

class QAbstractButton;
class QAbstractItemView;
class QComboBox;
class QFont;
class QWidget;

namespace basic {
class KtListCtrl;
}

namespace ordaxis {

class COrdaxisApp;

// The text table of one window of the control, with the control's module it was made in.
struct DlgTextTable {
    DlgTextTable();
    const char16_t* GetText(int n) { return table.GetText(n); }

    COrdaxisApp* app;
    KtLangText table;
};

constexpr int CB_ERR = -1;
// A button's state: 0 clear, 1 checked, 2 neither (a three-state box in its third state).
int IsButtonChecked(const QAbstractButton* button);
// Gives the window the font (null: the default font) and redraws it.
void SetWndFont(const QFont* font, QWidget* window);
// The value kept with item `index`; CB_ERR for no such item.
std::int64_t GetComboItemData(const QComboBox* combo, int index);
// The selected item, CB_ERR for none.
int GetComboCurSel(const QComboBox* combo);
// Selects item `index` and answers it; an index outside the items clears the selection and
// answers CB_ERR.
int SetComboCurSel(QComboBox* combo, int index);
// Removes every item.
void ResetCombo(QComboBox* combo);
// The rows of a list.
int GetListItemCount(const basic::KtListCtrl* list);
int GetListItemCount(const QAbstractItemView* list);
// The window's handle; null for no window.
platform::HWND SafeWindowHandle(const platform::Wnd* window);

} // namespace ordaxis
