#pragma once
// The keyboard hook of the desktop stand-in: an application-wide event filter that hands every
// key press and release of this program, before its window sees it, to one procedure as the
// low-level keyboard record. Keys typed into other programs are never seen.
//
// A key reaches the procedure once, at the top-level window it is typed into (the window that
// has the keyboard focus, so the foreground window of this program).

#include "platform/wnd.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <cstdint>
#include <functional>

class QKeyEvent;
class QWidget;

namespace platform {

constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;

// Flags of the low-level keyboard record.
constexpr uint32_t LLKHF_EXTENDED = 0x01;
constexpr uint32_t LLKHF_ALTDOWN = 0x20;
constexpr uint32_t LLKHF_UP = 0x80;

struct KBDLLHOOKSTRUCT {
    uint32_t vkCode;
    uint32_t scanCode;
    uint32_t flags;
    uint32_t time;
    uint64_t dwExtraInfo; // here: the address of the QKeyEvent being delivered
};

// The virtual-key code of a Qt key (0 for a key without one), and whether it is one of the
// extended keys (the navigation block, the keypad's Enter and divide, the right-hand modifiers).
uint32_t virtualKeyOf(int qtKey, bool keypad = false);
bool isExtendedKey(int qtKey, bool keypad);

// Whether a widget with the keyboard focus takes typed text: an enabled line edit, editable
// combo box, spin box or text edit that is not read-only, or any other editor that asks for the
// input method (a text field of a page). A key typed there belongs to the field.
bool takesTypedText(const QWidget* focus);

// The record of one key event as the hook hands it on.
KBDLLHOOKSTRUCT keyRecordOf(const QKeyEvent& event);

class KeyboardHook : public QObject {
public:
    // The procedure gets the hook code (0), the message (WM_KEYDOWN ...) and the record; when
    // it returns true the key goes no further.
    using Procedure = std::function<bool(int code, UINT message, const KBDLLHOOKSTRUCT& record)>;

    explicit KeyboardHook(Procedure procedure);
    ~KeyboardHook() override;

    // The window the last key was typed into (null before the first key, or once it is gone).
    QWindow* lastWindow() const { return lastWindow_; }
    // Whether the key being pressed is a drop-down list's or a menu's: one is open, or one took
    // the key on its way in and closed (a list picks with Enter before the key's press comes).
    bool pressInPopup(const QKeyEvent& press) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Procedure procedure_;
    QPointer<QWindow> lastWindow_;
    // The key whose shortcut check last came while a drop-down list or a menu was open (0: none).
    int popupKey_ = 0;
};

} // namespace platform
