/*
 * Turns Qt key events into low-level keyboard records and offers them to one procedure before the
 * window gets them. The hook sits on the application object as an event filter; eventFilter()
 * picks the deliveries made to a QWindow, has keyRecordOf() build the record with virtualKeyOf()
 * and isExtendedKey(), and returns the procedure's verdict, true stopping the event. The shortcut
 * check that precedes a press leaves its key in popupKey_, which pressInPopup() can read while the
 * procedure runs.
 */
#include "platform/keyhook.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace platform {

// Keypad digits must be caught before the plain digits, or keypad 5 would give 0x35 rather than
// 0x60 + 5 = 0x65.
uint32_t virtualKeyOf(int key, bool keypad)
{
    if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9)
        return 0x60 + static_cast<uint32_t>(key - Qt::Key_0);
    // Qt's codes for these keys are the ASCII ones, which the virtual keys share, so they pass
    // unchanged.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<uint32_t>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + static_cast<uint32_t>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_CapsLock: return 0x14;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Print: return 0x2C;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    // One symbol can sit on two physical keys: on the keypad it has its own code, elsewhere it
    // gets the main-block key that carries it on a US layout, here the 8 key.
    case Qt::Key_Asterisk: return keypad ? 0x6A : 0x38;
    case Qt::Key_Plus: return keypad ? 0x6B : 0xBB;
    case Qt::Key_Minus: return keypad ? 0x6D : 0xBD;
    case Qt::Key_Period: return keypad ? 0x6E : 0xBE;
    case Qt::Key_Slash: return keypad ? 0x6F : 0xBF;
    case Qt::Key_NumLock: return 0x90;
    case Qt::Key_ScrollLock: return 0x91;
    // Shifted and unshifted symbols of one US key share a code, as a virtual key names the key and
    // not the character.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 0xBA;
    case Qt::Key_Equal: return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 0xBC;
    case Qt::Key_Underscore: return 0xBD;
    case Qt::Key_Greater: return 0xBE;
    case Qt::Key_Question: return 0xBF;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return 0xC0;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 0xDB;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 0xDC;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 0xDD;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 0xDE;
    default: return 0;
    }
}

bool isExtendedKey(int key, bool keypad)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
        return !keypad; // the same keys on the keypad (Num Lock off) are not extended
    case Qt::Key_Enter:
    case Qt::Key_Slash:
        return keypad;
    case Qt::Key_NumLock:
    case Qt::Key_Print:
        return true;
    default:
        return false;
    }
}

// Each known editor type answers for itself and returns at once, so a read-only line edit gives
// false and does not reach the input-method test at the end.
bool takesTypedText(const QWidget* focus)
{
    if (focus == nullptr || !focus->isEnabled())
        return false;
    if (const auto* edit = qobject_cast<const QLineEdit*>(focus))
        return !edit->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(focus))
        return combo->isEditable();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(focus))
        return !spin->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(focus))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(focus))
        return !plain->isReadOnly();
    return focus->testAttribute(Qt::WA_InputMethodEnabled);
}

KBDLLHOOKSTRUCT keyRecordOf(const QKeyEvent& event)
{
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    KBDLLHOOKSTRUCT r{};
    r.vkCode = virtualKeyOf(event.key(), keypad);
    r.scanCode = event.nativeScanCode();
    if (isExtendedKey(event.key(), keypad))
        r.flags |= LLKHF_EXTENDED;
    if (event.modifiers().testFlag(Qt::AltModifier))
        r.flags |= LLKHF_ALTDOWN;
    if (event.type() == QEvent::KeyRelease)
        r.flags |= LLKHF_UP;
    r.time = static_cast<uint32_t>(event.timestamp());
    // Points at the caller's event, so it can be followed only while that event is being
    // delivered.
    r.dwExtraInfo = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&event));
    return r;
}

KeyboardHook::KeyboardHook(Procedure procedure) : procedure_(std::move(procedure))
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

KeyboardHook::~KeyboardHook()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

// The second test covers a list that closed during the shortcut check: Return then arrives with no
// popup open, but popupKey_ still holds Key_Return.
bool KeyboardHook::pressInPopup(const QKeyEvent& press) const
{
    return QApplication::activePopupWidget() != nullptr || popupKey_ == press.key();
}

bool KeyboardHook::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A key's shortcut check comes to its window before its press does.
    if (type == QEvent::ShortcutOverride && watched->isWindowType())
        popupKey_ = QApplication::activePopupWidget() != nullptr ? static_cast<QKeyEvent*>(event)->key() : 0;
    // A key goes to its window first and then to the widgets inside: take it once, there.
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWindowType())
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // Set before the procedure runs, so the procedure can already ask lastWindow() about this key.
    lastWindow_ = static_cast<QWindow*>(watched);
    const KBDLLHOOKSTRUCT record = keyRecordOf(key);
    const bool alt = (record.flags & LLKHF_ALTDOWN) != 0;
    const UINT message = type == QEvent::KeyPress ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    // An empty procedure takes no key; calling it would throw.
    const bool taken = procedure_ && procedure_(0, message, record);
    // Cleared only after the procedure has had its chance to call pressInPopup().
    if (type == QEvent::KeyPress)
        popupKey_ = 0;
    return taken;
}

} // namespace platform
