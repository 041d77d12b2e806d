#pragma once
// COrdaxisApp: the trading control's module, one per process, alive from the first use of the
// control to the end of the program. It keeps what the control and its windows share: the
// active order-server values of Order\Link (one of the stored server sets, drawn at start),
// the logged-in state, the last login, the module's two message captions, the send-message
// flag and the keyboard flags. It also owns the keyboard hook, which turns Enter, Esc, the
// arrows and a few letter keys into commands for the current order window.
//
// The hook is an application event filter (platform::KeyboardHook): it sees only the keys typed
// into this program's own windows.

#include "basic/langtext.h"

#include "platform/keyhook.h"
#include "platform/wnd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace ordaxis {

class COrdaxisApp {
public:
    enum : int { kNoticeCaption = 0, kMessageCaption = 1 };
    // Commands the hook sends for Enter, Right, Left, Esc, Up and Down released.
    enum : std::uint32_t { kCmdEnter = 0xFFF1, kCmdRight = 0xFFF2, kCmdLeft = 0xFFF3, kCmdEscape = 0xFFF4,
                           kCmdUp = 0xFFF5, kCmdDown = 0xFFF6 };

    // The module of the process, started on first use.
    static COrdaxisApp& instance();

    // The start and the end of the module (instance() starts it).
    void InitInstance(std::function<std::uint32_t()> draw = {});
    void ExitInstance();

    // Copies one of the stored server sets to the active values of Order\Link. draw gives the
    // random number (tests inject one); by default a generator run on from the clock.
    static void SelectOrderServer(const std::function<std::uint32_t()>& draw = {});

    // Deletes the entries of folder whose names begin with a date (YYYYMMDD) more than six
    // calendar days before serverDate (YYYYMMDD). Other names, and entries that cannot be
    // deleted, stay. Returns how many were deleted.
    static int DeleteOldDatedFiles(const std::string& folder, std::int32_t serverDate);

    // The command for one key, or nothing (the hook then clears the keyboard flags).
    // up: a release; alt: the key came with Alt; ctrl: Control is down; altHeld: Alt is down now.
    static std::optional<std::uint32_t> KeyCommand(std::uint32_t vk, bool up, bool alt, bool ctrl, bool altHeld);
    // The hook procedure: sends the command to the keyboard target window, else to the active
    // window, as WM_COMMAND (lParam 0). Never swallows the key. A key pressed in a drop-down
    // list or a menu is that list's (Enter picks, Esc closes it): its release, which comes to
    // the window under the closed list, is no command.
    bool KeyboardHookProc(int code, platform::UINT message, const platform::KBDLLHOOKSTRUCT& record);

    // Text n of the module's table in the user's language: 0 the notice caption, 1 the caption
    // of every message box of the control.
    const char16_t* Text(int n) { return texts_.GetText(n); }

    // The window a grid panel or the price-change dialog names while one of its edit fields
    // has the focus (null otherwise).
    static platform::HWND keyboardTarget;

    bool loggedIn = false;
    // The message window of the quick-order window that initialised last (null when none): the
    // order panels send their symbol-search and lot-check requests to it.
    platform::HWND quickOrderWindow = nullptr;
    bool connected = false;
    std::int32_t sendMessageFlag = 0;
    // Set when Enter pressed the button 230 of a grid panel: the next Enter does nothing.
    std::uint8_t enterOnce = 0;
    std::uint8_t keyFlags[2] = {0, 0};
    std::u16string lastPassword;
    std::u16string lastLoginId;
    std::u16string Host, Port, Bran, Type;
    std::int32_t CAType = 0, CA = 0;
    std::u16string edition;

private:
    COrdaxisApp() = default;
    void readActiveLink();

    KtLangText texts_;
    std::unique_ptr<platform::KeyboardHook> hook_;
    // The keys (virtual-key codes) last pressed in a drop-down list or a menu, until released.
    std::set<std::uint32_t> pressedInPopup_;
    bool started_ = false;
};

} // namespace ordaxis
