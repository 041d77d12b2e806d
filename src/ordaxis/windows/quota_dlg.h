#pragma once
// CQuotaDlg: the quota and help page window. Its owners make it modelessly, set its title,
// navigate it, centre and show it, and destroy it before they make the next one.

#include "ordaxis/windows/web_page_dialog.h"

namespace ordaxis {

class CQuotaDlg : public WebPageDialog {
public:
    static constexpr int IDD = 388;

    explicit CQuotaDlg(QWidget* parent);

    // Opens the address in the browser and spreads the browser over the client area.
    int Navigate(const QString& url);
};

} // namespace ordaxis
