#pragma once
// What the trading control's small dialogs share: their layouts are given in dialog units of
// the 8-point dialog font, their caption in traditional or simplified Chinese by the interface
// language, and their title-bar icon comes from an installation's own "Logo.ico".

#include <QRect>
#include <QString>

#include <initializer_list>

class QWidget;

namespace ordaxis {

// Dialog units of the 8-point dialog font (6 x 13 pixel base units at 96 dpi) in pixels.
QRect dialogUnits(int x, int y, int width, int height);

// The traditional caption, the simplified one when the interface language is 2052, the English
// one for every language other than Chinese, for the windows whose templates have Chinese
// captions only.
QString dialogCaption(const QString& traditional, const QString& simplified, const QString& english);

// The templates' widths hold the texts of one language only. Fits the captions of a row's
// controls as the caption fitter does (a label or check box whose text would be cut widens, the
// controls after it move right by as much, controls stacked in one column stay in it); the
// dialog widens to keep its right margin after the row.
void fitRow(QWidget* dialog, std::initializer_list<QWidget*> row);

// Makes room in a template's layout: every control of the form (its direct children, not its own
// windows) whose top lies at or below `top` moves down by `by` pixels.
void moveDownFrom(QWidget& form, int top, int by);

// Moves a dialog about to show beside the control that opened it: to the right of the caller,
// else to its left, level with its top, and inside the caller's screen. A dialog centred on the
// main window opened far from an order pane lent into it.
void placeBeside(QWidget& dialog, const QWidget& caller);

// "Logo.ico" from the current folder at 16 x 16 when it loads, else the program's own icon.
void applyLogoIcon(QWidget* dialog);

} // namespace ordaxis
