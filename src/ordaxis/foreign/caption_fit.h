#pragma once
// Widens a form laid out at its template's places until every caption shows whole. The
// templates' widths suit the Chinese texts; the English ones run longer, and a button clips its
// text on both sides. The form keeps its columns: each left or right edge moves right by the
// widening that the captions left of it needed, so controls that lined up still line up, gaps
// never shrink, and a control spanning others (the ladder, a full-width button) grows with them.

class QWidget;

namespace ordaxis::foreign {

// The width a caption control (a push button, a check box, a label or a read-only box with
// text) needs for its text; 0 for any other control, whose contents are data rather than a
// caption.
int CaptionWidth(const QWidget& control);

// Moves and widens the form's child controls as above and widens the fixed-width form by as
// much as its right-most edge moved. A form whose captions all fit keeps its places, but for a
// control that reached a pixel or two into its neighbour, which now ends where that one begins.
void FitCaptions(QWidget& form);

} // namespace ordaxis::foreign
