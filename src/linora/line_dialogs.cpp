// The library's own property dialogs, opened when no others are installed: dialog 102 for the
// width and colour of a line, dialog 201 for the text, colour and font of a label.
#include "linora/library.h"
#include "linora/line_width_dialog.h"
#include "linora/text_dialog.h"

#include <QApplication>

namespace linora {

namespace {

class OwnDialogs : public LineDialogs {
public:
    bool editLine(std::int32_t& width, COLORREF& color, void*) override
    {
        LineWidthDialog dialog(width, color, QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        width = dialog.width();
        color = dialog.color();
        return true;
    }
    bool editText(TextLine& copy, void*) override
    {
        TextDialog dialog(copy, QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        copy = dialog.record();
        return true;
    }
};

} // namespace

LineDialogs* ownLineDialogs()
{
    static OwnDialogs dialogs;
    return &dialogs;
}

} // namespace linora
