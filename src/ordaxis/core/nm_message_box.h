#pragma once
// The non-modal message box: a hidden window that shows message boxes on behalf of its owner.
// A post returns at once; the box appears when the event loop reaches it, so the caller (a
// timer, an event handler of the order library) never waits for the user.

#include "platform/wnd.h"

namespace ordaxis {

// Window messages the control and its boxes look at.
constexpr platform::UINT WM_DESTROY = 0x0002;
constexpr platform::UINT WM_CLOSE = 0x0010;
constexpr platform::UINT WM_QUIT = 0x0012;
constexpr platform::UINT WM_COMMAND = 0x0111;

constexpr platform::UINT WM_NMBOX_SHOW = platform::WM_USER + 1;

// Creates the box window into *holder, owned by owner. False when the holder already holds one.
bool NMMessageBox_Create(platform::HWND* holder, platform::HWND owner);
// Queues one box (MB_OK) with copies of the text and caption (empty ones stay empty). False
// when there is no box window or the post fails; nothing is shown then.
bool NMMessageBox_Post(const char16_t* text, platform::HWND* holder, const char16_t* caption);
// Destroys the box window (and its boxes not yet shown) and clears the holder.
void NMMessageBox_Destroy(platform::HWND* holder);
// The owner passes its messages: destroy, close, quit and a command carrying an answer (IDOK,
// IDCANCEL, IDYES, IDNO) end the box window.
void NMMessageBox_OnOwnerMessage(platform::UINT message, platform::HWND* holder, platform::WPARAM wParam);

} // namespace ordaxis
