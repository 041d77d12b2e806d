#pragma once
// CQuotaDlg: the quota and help page window. Its owners make it modelessly, set its title,
// navigate it, centre and show it, and destroy it before they make the next one.
//
// The quota window's owners open their page with ShowQuota: the page loads without holding the
// window thread, and until it has loaded the window says in words that it is asking, or that no
// quota was answered (no page for the edition, a server that refused or did not answer in time).

#include "ordaxis/windows/web_page_dialog.h"

#include <QString>
#include <QTimer>

#include <string>

class QLabel;

namespace ordaxis {

class CQuotaDlg : public WebPageDialog {
public:
    static constexpr int IDD = 388;
    // How long the quota page may take before the window says none was answered.
    static constexpr int kAnswerTimeoutMs = 10000;
    enum class Notice { None, Asking, NoPage, NoAnswer };

    // answerTimeoutMs: how long a quota page may take (ShowQuota).
    explicit CQuotaDlg(QWidget* parent, int answerTimeoutMs = kAnswerTimeoutMs);

    // Opens the address in the browser and spreads the browser over the client area.
    int Navigate(const QString& url);
    // Opens the quota page at `address` (empty: the edition has none) and tells the state of the
    // answer over the page until the page has loaded. A later call replaces the earlier page,
    // whose late answer changes nothing.
    void ShowQuota(const QString& address);
    Notice notice() const { return notice_; }
    QString noticeText() const;

    // The stock-information page of the program's edition at `path`: "PWB" on the broker's host
    // (Order\Link QuotaHost), "ZQ-PRIME", "MVRA" and "ZQ-Prime" on the demonstration host
    // (QuotaDemoHost); served over TLS on port 443. A host setting that names its own origin
    // ("http://127.0.0.1:8123", as a test or demo server does) is used as it stands. Empty for
    // any other edition or no host.
    static QString PageAddress(const std::u16string& edition, const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setNotice(Notice notice);
    void placeNotice();

    QLabel* noticeLabel_;
    Notice notice_ = Notice::None;
    QString asked_;   // the quota page last asked for
    QTimer answerTimer_;
    const int answerTimeoutMs_;
};

} // namespace ordaxis
