/*
 * Asks for a colour or a font through the installed hook, or through Qt's modal dialog when the
 * hook is empty. The hooks are process-wide, and each setter hands back the one it replaces so
 * that a caller can put it back.
 */
#include "platform/choosers.h"

#include <QColorDialog>
#include <QFontDialog>

#include <utility>

namespace platform {

namespace {

ColorChooser& colorHook()
{
    static ColorChooser hook;
    return hook;
}

FontChooser& fontHook()
{
    static FontChooser hook;
    return hook;
}

} // namespace

ColorChooser setColorChooser(ColorChooser chooser)
{
    return std::exchange(colorHook(), std::move(chooser));
}

FontChooser setFontChooser(FontChooser chooser)
{
    return std::exchange(fontHook(), std::move(chooser));
}

std::optional<COLORREF> chooseColor(COLORREF initial, QWidget* owner)
{
    if (colorHook())
        return colorHook()(initial, owner);
    const QColor chosen = QColorDialog::getColor(toQColor(initial), owner);
    // A cancelled colour dialog shows itself only by an invalid colour; the font dialog has its
    // own flag.
    if (!chosen.isValid())
        return std::nullopt;
    return fromQColor(chosen);
}

std::optional<LOGFONTW> chooseFont(const LOGFONTW& initial, QWidget* owner)
{
    if (fontHook())
        return fontHook()(initial, owner);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, toQFont(initial), owner);
    if (!ok)
        return std::nullopt;
    return fromQFont(chosen);
}

} // namespace platform
