#pragma once
// Dialog 102: the width (1 to 50) and colour of a line of types 2 to 9, edited on a copy. The
// colour comes from the colour chooser, which tests replace.

#include "platform/choosers.h"
#include "platform/gdi.h"

#include <QDialog>

#include <cstdint>
#include <optional>

class QLineEdit;

namespace linora {

using platform::ColorChooser;
using platform::setColorChooser;
// The chooser of the line dialogs: the system's colour dialog offers sixteen white custom
// colours, fresh for every choice.
std::optional<platform::COLORREF> chooseColor(platform::COLORREF initial, QWidget* owner);

class LineWidthDialog : public QDialog {
public:
    LineWidthDialog(std::int32_t width, platform::COLORREF color, QWidget* parent = nullptr);

    std::int32_t width() const { return width_; }
    platform::COLORREF color() const { return color_; }
    // The width a text of the edit field gives: at most its first 9 characters as a decimal
    // number, 1 for 0 or less (or none), 50 above 50.
    static std::int32_t widthOf(const QString& text);

    void accept() override;

private:
    QLineEdit* edit_;
    std::int32_t width_;
    platform::COLORREF color_;
};

} // namespace linora
