#pragma once
// The one caption fitter of the order windows. Their layouts are templates whose widths suit the
// Chinese texts; the English ones run longer, and a button, label or list clips its text. The
// fitter widens a control to its caption and keeps the layout's columns: each left or right edge
// moves right by the widening that the captions left of it needed, so controls that lined up
// still line up, gaps never shrink, a control spanning others (a group's caption over its fields,
// a full-width button) grows with them, and the window widens by as much as its right-most edge
// moved. Where every caption fits, nothing moves.

#include <vector>

class QWidget;

namespace ordaxis {

// The width a control needs to show its caption whole: a push button, check box, radio button,
// label or read-only box its text, a drop-down list its widest item (a typed-into list's items are
// the entries chosen into it). 0 for any other control (an edit, a list without items, a picture
// button), whose contents are data or a picture.
int CaptionWidth(const QWidget& control);

// Moves and widens the controls (children of one widget, in its coordinates) as above and returns
// how far their right-most edge moved. A control that reached a pixel or two into its right
// neighbour (template places in dialog units round apart), and a label whose place runs on under
// its neighbour, end where that one begins.
int FitCaptions(const std::vector<QWidget*>& controls);

// Fits every child control of the form, shown or hidden (a hidden one fits when shown), and widens
// the form by as much as their right-most edge moved; a form of fixed width keeps a fixed width.
// A control of no size has no place in the layout and is left out.
void FitCaptions(QWidget& form);

} // namespace ordaxis
