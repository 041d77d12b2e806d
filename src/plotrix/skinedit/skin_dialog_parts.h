#pragma once
// Pieces the skin editors' dialogs share: their buttons, named by control id, and their
// OK and Cancel row.

#include <QString>

#include <functional>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace plotrix {

// A button of the dialog whose object name is its control id; a click runs `slot`.
QPushButton* SkinButton(QDialog* dialog, int id, const QString& text, std::function<void()> slot);
// The bottom row: `left` (when given) at the left, OK (1, the default) and Cancel (2) at the right.
QHBoxLayout* SkinOkCancelRow(QDialog* dialog, QWidget* left = nullptr);

} // namespace plotrix
