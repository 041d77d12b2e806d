#pragma once
// Colour values and system colours of the drawing layer.
//
// Colours travel as COLORREF values, 0x00BBGGRR, as they are stored in settings, skins and
// records; 0xFFFFFFFF (CLR_NONE) means "no colour given". System colours come from a palette:
// a control passes its own (QWidget::palette()), so a skin or palette set on a window reaches
// the controls inside it; without one they follow the application's, the desktop's theme.

#include <QColor>
#include <QPalette>

#include <cstdint>

namespace platform {

using COLORREF = std::uint32_t;

constexpr COLORREF CLR_NONE = 0xFFFFFFFFu;

constexpr COLORREF rgb(int r, int g, int b)
{
    return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}
constexpr int redOf(COLORREF c) { return int(c & 0xFF); }
constexpr int greenOf(COLORREF c) { return int((c >> 8) & 0xFF); }
constexpr int blueOf(COLORREF c) { return int((c >> 16) & 0xFF); }

inline QColor toQColor(COLORREF c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }
inline COLORREF fromQColor(const QColor& c) { return rgb(c.red(), c.green(), c.blue()); }

// The system colours the owner-drawn controls use.
enum class SysColor {
    Menu,           // menu and status-bar background
    MenuText,
    Window,         // background of lists and edits
    WindowText,
    WindowFrame,
    Highlight,      // selection background
    HighlightText,
    ButtonFace,
    ButtonText,
    ButtonHighlight,
    ButtonShadow,
    Light3d,
    DarkShadow3d,
    GrayText,
};

COLORREF sysColor(SysColor which, const QPalette& palette);
// From the application palette: only where no widget is at hand.
COLORREF sysColor(SysColor which);

} // namespace platform
