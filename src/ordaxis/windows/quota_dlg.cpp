// The quota and help page window.
#include "ordaxis/windows/quota_dlg.h"

#include "ordaxis/windows/dialog_frame.h"

#include "basic/ktregistry.h"

namespace ordaxis {

namespace {

constexpr Qt::WindowFlags kQuotaFrame = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                                   Qt::WindowCloseButtonHint;

} // namespace

CQuotaDlg::CQuotaDlg(QWidget* parent) : WebPageDialog(parent, kQuotaFrame, QSize(562, 269), QRect(28, 23, 454, 210))
{
    setWindowTitle(dialogCaption(QStringLiteral("資券配額"), QStringLiteral("资券配额"), QStringLiteral("Margin and Short Quota")));
    applyLogoIcon(this);
}

int CQuotaDlg::Navigate(const QString& url)
{
    explorer().Navigate(url);
    fillClient();
    return 0;
}

QString CQuotaDlg::PageAddress(const std::u16string& edition, const QString& path)
{
    const char16_t* key = nullptr;
    if (edition == u"PWB")
        key = u"QuotaHost";
    else if (edition == u"ZQ-PRIME" || edition == u"MVRA" || edition == u"ZQ-Prime")
        key = u"QuotaDemoHost";
    if (!key)
        return {};
    char16_t host[256] = {};
    if (!KtRegistry(u"Order\\Link").ReadString(key, host, 256) || host[0] == 0)
        return {};
    // The page is served over TLS on port 443; plain HTTP to that port never loads.
    return QStringLiteral("https://%1:443%2").arg(QString::fromUtf16(host), path);
}

} // namespace ordaxis
