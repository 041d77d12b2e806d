// The web page dialog's browser window and its place.
#include "ordaxis/windows/web_page_dialog.h"

#include "ordaxis/windows/dialog_frame.h"

#include "platform/dlg_item.h"


namespace ordaxis {

// The layout comes in dialog units and is turned into pixels here. The browser's own place holds
// only until the first resize event.
WebPageDialog::WebPageDialog(QWidget* parent, Qt::WindowFlags flags, QSize size, QRect browser)
    : QDialog(parent, flags), explorer_(new basic::CExplorer1(this))
{
    setModal(false);
    // Closing only hides the dialog, so its owner can show it again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    platform::setDlgCtrlId(explorer_, IDC_EXPLORER);
    resize(dialogUnits(0, 0, size.width(), size.height()).size());
    explorer_->setGeometry(dialogUnits(browser.x(), browser.y(), browser.width(), browser.height()));
}

void WebPageDialog::fillClient()
{
    explorer_->setGeometry(rect());
}

void WebPageDialog::resizeEvent(QResizeEvent* event)
{
    // The base class handles the event first.
    QDialog::resizeEvent(event);
    fillClient();
}

} // namespace ordaxis
