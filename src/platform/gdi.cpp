/*
 * Turns a system colour into a palette role, reads that role in the palette's current colour group
 * and packs it as a COLORREF; the overload without a palette forwards to the other, so one table
 * serves both.
 */
#include "platform/gdi.h"

#include <QGuiApplication>

namespace platform {

COLORREF sysColor(SysColor which) { return sysColor(which, QGuiApplication::palette()); }

COLORREF sysColor(SysColor which, const QPalette& pal)
{
    switch (which) {
    case SysColor::Menu: return fromQColor(pal.color(QPalette::Window));
    case SysColor::MenuText: return fromQColor(pal.color(QPalette::WindowText));
    case SysColor::Window: return fromQColor(pal.color(QPalette::Base));
    case SysColor::WindowText: return fromQColor(pal.color(QPalette::Text));
    case SysColor::WindowFrame: return fromQColor(pal.color(QPalette::Shadow));
    case SysColor::Highlight: return fromQColor(pal.color(QPalette::Highlight));
    case SysColor::HighlightText: return fromQColor(pal.color(QPalette::HighlightedText));
    case SysColor::ButtonFace: return fromQColor(pal.color(QPalette::Button));
    case SysColor::ButtonText: return fromQColor(pal.color(QPalette::ButtonText));
    case SysColor::ButtonHighlight: return fromQColor(pal.color(QPalette::Light));
    case SysColor::ButtonShadow: return fromQColor(pal.color(QPalette::Dark));
    case SysColor::Light3d: return fromQColor(pal.color(QPalette::Midlight));
    // Shares the Shadow role with WindowFrame, so the two come out equal for one palette.
    case SysColor::DarkShadow3d: return fromQColor(pal.color(QPalette::Shadow));
    // Names the Disabled group itself, so the disabled text colour comes back whatever the
    // palette's current group is.
    case SysColor::GrayText: return fromQColor(pal.color(QPalette::Disabled, QPalette::Text));
    }
    // Reached only with a value outside the enumerators; 0 is black.
    return 0;
}

} // namespace platform
