// The quota and help page window.
#include "ordaxis/windows/quota_dlg.h"

#include "ordaxis/windows/dialog_frame.h"

namespace ordaxis {

namespace {

constexpr Qt::WindowFlags kFrame = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                                   Qt::WindowCloseButtonHint;

} // namespace

CQuotaDlg::CQuotaDlg(QWidget* parent) : WebPageDialog(parent, kFrame, QSize(562, 269), QRect(28, 23, 454, 210))
{
    setWindowTitle(dialogCaption(QStringLiteral("資券配額"), QStringLiteral("资券配额")));
    applyLogoIcon(this);
}

int CQuotaDlg::Navigate(const QString& url)
{
    explorer().Navigate(url);
    fillClient();
    return 0;
}

} // namespace ordaxis
