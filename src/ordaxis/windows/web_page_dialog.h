#pragma once
// A dialog that shows one web page: the browser window (control 282) of the dialog's layout,
// kept over the whole client area once the dialog is resized. The browser filters the page's
// input itself (no context menu, no Ctrl shortcuts).

#include "basic/controls/explorer.h"

#include <QDialog>

namespace ordaxis {

class WebPageDialog : public QDialog {
public:
    static constexpr int IDC_EXPLORER = 282;

    basic::CExplorer1& explorer() { return *explorer_; }

protected:
    // size and browser: the layout in dialog units.
    WebPageDialog(QWidget* parent, Qt::WindowFlags flags, QSize size, QRect browser);

    // Moves the browser over the client rectangle.
    void fillClient();
    void resizeEvent(QResizeEvent* event) override;

private:
    basic::CExplorer1* explorer_;
};

} // namespace ordaxis
