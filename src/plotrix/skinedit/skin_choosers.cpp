/*
 * Runs Qt's colour and font dialogs on a platform value and writes the answer back only after OK.
 */
#include "plotrix/skinedit/skin_choosers.h"

#include <QColorDialog>
#include <QFontDialog>

namespace plotrix {

bool SkinChoosers::ChooseColor(QWidget* parent, platform::COLORREF& color)
{
    const QColor chosen = QColorDialog::getColor(platform::toQColor(color), parent);
    // Cancel is reported as an invalid colour.
    if (!chosen.isValid())
        return false;
    color = platform::fromQColor(chosen);
    return true;
}

bool SkinChoosers::ChooseFont(QWidget* parent, platform::LOGFONTW& font)
{
    // A cancelled getFont still returns a font, so ok alone tells the difference.
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, platform::toQFont(font), parent);
    if (!ok)
        return false;
    font = platform::fromQFont(chosen);
    return true;
}

} // namespace plotrix
