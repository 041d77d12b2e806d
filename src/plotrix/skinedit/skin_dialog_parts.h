#pragma once
// Pieces the skin editors' dialogs share: their captions in the interface's language, their
// buttons, named by control id, and their OK and Cancel row.

#include <QString>

#include <functional>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace plotrix {

// The skin editors' captions.
enum SkinText : int {
    kSkinTitle,
    kSkinOk,
    kSkinCancel,
    kSkinChange,
    kSkinChangeFirst,
    kSkinChangeSecond,
    kSkinSaveAs,
    kSkinLists,
    kSkinFont,
    kSkinBaseColours,
    kSkinPairColours,
    kSkinEdit,
    kSkinColour,
    kSkinAskName,
    kSkinFontRow,   // a font's row: %1 its face, %2 its height
};
// A caption in the interface's language (taken when called: a dialog reads its captions as it
// is made).
QString SkinCaption(SkinText which);

// A button of the dialog whose object name is its control id; a click runs `slot`.
QPushButton* SkinButton(QDialog* dialog, int id, const QString& text, std::function<void()> slot);
// The bottom row: `left` (when given) at the left, OK (1, the default) and Cancel (2) at the right.
QHBoxLayout* SkinOkCancelRow(QDialog* dialog, QWidget* left = nullptr);

} // namespace plotrix
