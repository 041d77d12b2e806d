#pragma once
// CQuotaDlg: the quota and help page window. Its owners make it modelessly, set its title,
// navigate it, centre and show it, and destroy it before they make the next one.

#include "ordaxis/windows/web_page_dialog.h"

#include <string>

namespace ordaxis {

class CQuotaDlg : public WebPageDialog {
public:
    static constexpr int IDD = 388;

    explicit CQuotaDlg(QWidget* parent);

    // Opens the address in the browser and spreads the browser over the client area.
    int Navigate(const QString& url);

    // The stock-information page of the program's edition at `path`: "PWB" on the broker's host
    // (Order\Link QuotaHost), "ZQ-PRIME", "MVRA" and "ZQ-Prime" on the demonstration host
    // (QuotaDemoHost); served over TLS on port 443. Empty for any other edition or no host.
    static QString PageAddress(const std::u16string& edition, const QString& path);
};

} // namespace ordaxis
