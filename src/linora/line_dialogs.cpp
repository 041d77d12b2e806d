// The library's own property dialogs, opened when no others are installed: dialog 102 for the
// width and colour of a line. A label's text dialog is not offered yet: its edit changes nothing.
#include "linora/library.h"
#include "linora/line_width_dialog.h"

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
    bool editText(TextLine&, void*) override { return false; }
};

} // namespace

LineDialogs* ownLineDialogs()
{
    static OwnDialogs dialogs;
    return &dialogs;
}

} // namespace linora
