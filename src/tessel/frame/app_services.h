#pragma once
// Small services the frame and the tool windows share: the toolbar drop-down menus, the
// stock-exchange test of a commodity, the broken-down local time of a 64-bit time and a message
// loop for waits.

#include <cstdint>

class QMenu;
class QWidget;

namespace basic {
class Wn_ImageToolBar;
}

namespace platform {
class DispatchDriver;
}

namespace tessel {

// The index of the first button of the toolbar with the command, or -1.
int ToolBarFindButton(const basic::Wn_ImageToolBar* toolBar, unsigned commandId);
// Opens the menu under the button that carries the command (at its left edge and bottom),
// owned by the owner. Without such a button: "Find ToolBarID Error" and no menu.
void ToolBarDropMenu(unsigned commandId, basic::Wn_ImageToolBar* toolBar, QWidget* owner, QMenu* menu);

// True when the commodity's main exchange (through the SymbolAux object) is 1, 2 or 12.
bool IsStockExch(const platform::DispatchDriver& symbolAux, std::int64_t handle);

// A time broken down into 16-bit fields (month 1 to 12, day of week 0 = Sunday).
struct SystemTime {
    std::uint16_t wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};
static_assert(sizeof(SystemTime) == 16);

// The local time of seconds since 1970 (milliseconds 0); all zero when it cannot be converted.
SystemTime Time64ToSystemTime(std::int64_t time);
// The same; false, leaving `out` as it was, when the conversion fails.
bool Time64ToSystemTimeChecked(std::int64_t time, SystemTime& out);

// Runs the event loop while the flag is non-zero; a handler clears it to end the wait. Qt cannot
// restrict a loop to one window's events, so every window is served: handlers of other windows
// run inside the caller's wait.
void PumpMessagesWhile(const volatile std::uint8_t& flag);

} // namespace tessel
