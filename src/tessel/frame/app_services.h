#pragma once
// Small services the frame and the tool windows share: the toolbar drop-down menus and the
// stock-exchange test of a commodity.

#include <cstdint>

class QMenu;
class QWidget;

namespace basic {
class Wn_ImageToolBar;
}

namespace tessel {

class DispatchDriver;

// The index of the first button of the toolbar with the command, or -1.
int ToolBarFindButton(const basic::Wn_ImageToolBar* toolBar, unsigned commandId);
// Opens the menu under the button that carries the command (at its left edge and bottom),
// owned by the owner. Without such a button: "Find ToolBarID Error" and no menu.
void ToolBarDropMenu(unsigned commandId, basic::Wn_ImageToolBar* toolBar, QWidget* owner, QMenu* menu);

// True when the commodity's main exchange (through the SymbolAux object) is 1, 2 or 12.
bool IsStockExch(const DispatchDriver& symbolAux, std::int64_t handle);

} // namespace tessel
