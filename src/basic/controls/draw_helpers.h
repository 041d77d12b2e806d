#pragma once
// Drawing pieces shared by the owner-drawn controls: gradients, button, check-box and header
// cells, and centred word-wrapped text.

#include "platform/dc.h"

#include <QRect>
#include <QString>

#include <cstdint>

class QWidget;

namespace basic {

using platform::COLORREF;

// Cell style bits shared by the list cells and DrawHeaderCell.
namespace cellflag {
constexpr int Button = 1;
constexpr int LowBand = 2;
constexpr int HighBand = 4;
constexpr int CheckBox = 8;
constexpr int Checked = 16;   // with CheckBox
constexpr int HeaderLook = 32;
} // namespace cellflag

// Press states of a button or check-box cell, as kept in its record's pressState. The values
// are those owners read from the record.
enum PressState : int32_t {
    kPressNone = -1,   // never pressed
    kPressDown = 513,  // held down
    kPressUp = 514,    // released
};

// Two-colour gradient over r: `from` at the top-left corner, `to` at the bottom-right;
// vertical when `direction` is not 0, horizontal otherwise.
void FillGradient(const QRect& r, platform::Dc& dc, COLORREF from, COLORREF to, int direction);
// One vertical gradient from the top colour to the bottom colour.
void FillGradientV(const QRect& r, platform::Dc& dc, COLORREF top, COLORREF bottom);
// The same over the rectangle from (left, top) to (right, bottom), right and bottom excluded.
void GradientFillRect(platform::Dc& dc, int left, int top, int right, int bottom, COLORREF topColor,
                      COLORREF bottomColor);

// Draws one cell of the kind given by `flags` (Button, CheckBox or HeaderLook; nothing for
// other flags) with its text, pressed while `pressState` is kPressDown. `format` holds the
// dt flags of the text. The background mode is left as it was. Colours come from the widget's
// palette when one is given.
void DrawHeaderCell(platform::Dc& dc, const QRect& r, const QString& text, int flags, int pressState,
                    unsigned format, const QWidget* widget = nullptr);

// Word-wrapped, horizontally centred text, centred vertically when it is lower than r.
void DrawCenteredText(platform::Dc& dc, const QString& text, const QRect& r);

} // namespace basic
