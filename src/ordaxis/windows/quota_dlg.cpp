// The quota and help page window.
#include "ordaxis/windows/quota_dlg.h"

#include "ordaxis/windows/dialog_frame.h"

#include "basic/ktregistry.h"

#include <QLabel>
#include <QUrl>

namespace ordaxis {

namespace {

// CustomizeWindowHint switches off the default title bar, so each wanted part is listed; there is
// no minimise button.
constexpr Qt::WindowFlags kQuotaFrame = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                                   Qt::WindowCloseButtonHint;

} // namespace

CQuotaDlg::CQuotaDlg(QWidget* parent, int answerTimeoutMs)
    : WebPageDialog(parent, kQuotaFrame, QSize(562, 269), QRect(28, 23, 454, 210)), noticeLabel_(new QLabel(this)),
      answerTimeoutMs_(answerTimeoutMs)
{
    // The wordings go in as traditional, simplified, English, the same order as in noticeText().
    setWindowTitle(dialogCaption(QStringLiteral("資券配額"), QStringLiteral("资券配额"), QStringLiteral("Margin and Short Quota")));
    applyLogoIcon(this);
    noticeLabel_->setObjectName(QStringLiteral("quotaNotice"));
    noticeLabel_->setAlignment(Qt::AlignCenter);
    noticeLabel_->setWordWrap(true);
    // The label lies over the page, which would show through without a filled background.
    noticeLabel_->setAutoFillBackground(true);
    noticeLabel_->hide();
    answerTimer_.setSingleShot(true);
    connect(&answerTimer_, &QTimer::timeout, this, [this] {
        // A timeout settles only a question still pending; a notice already decided stays.
        if (notice_ == Notice::Asking)
            setNotice(Notice::NoAnswer);
    });
}

// The result is 0 whatever happens to the load; the outcome arrives through the explorer's events.
int CQuotaDlg::Navigate(const QString& url)
{
    explorer().Navigate(url);
    fillClient();
    return 0;
}

void CQuotaDlg::ShowQuota(const QString& address)
{
    // Set before anything else, because both handlers compare with it. An empty address also makes
    // late answers for the previous page stop matching, so NoPage stays up.
    asked_ = address;
    answerTimer_.stop();
    if (address.isEmpty()) {
        setNotice(Notice::NoPage);
        return;
    }
    // An answer names the page it is for: one of a page asked for earlier changes nothing.
    platform::EventSinkMap& events = explorer().events();
    events.on(platform::DISPID_WB_NAVIGATECOMPLETE2, [this](platform::Args a) {
        // Comparing as QUrl rather than as text ignores differences such as upper case in the
        // scheme or host.
        if (!a.empty() && QUrl(QString::fromStdU16String(a[0].toBstr())) == QUrl(asked_)) {
            answerTimer_.stop();
            setNotice(Notice::None);
        }
    });
    events.on(platform::DISPID_WB_NAVIGATEERROR, [this](platform::Args a) {
        if (!a.empty() && QUrl(QString::fromStdU16String(a[0].toBstr())) == QUrl(asked_)) {
            answerTimer_.stop();
            setNotice(Notice::NoAnswer);
        }
    });
    // Asking has to be set before Navigate: an answer that arrives during the call then has the
    // last word instead of being overwritten.
    setNotice(Notice::Asking);
    Navigate(address);
    if (!explorer().hasBrowser()) {
        setNotice(Notice::NoAnswer);   // no page engine: nothing can load the page
        return;
    }
    // If the call itself brought an answer, the notice is no longer Asking and no timer is needed.
    if (notice_ == Notice::Asking)
        answerTimer_.start(answerTimeoutMs_);
}

QString CQuotaDlg::noticeText() const
{
    switch (notice_) {
    case Notice::Asking:
        return dialogCaption(QStringLiteral("正在查詢配額…"), QStringLiteral("正在查询配额…"),
                             QStringLiteral("Asking for the quota…"));
    case Notice::NoPage:
        return dialogCaption(QStringLiteral("此版本沒有配額頁面，未查詢配額。"), QStringLiteral("此版本没有配额页面，未查询配额。"),
                             QStringLiteral("This edition has no quota page: no quota was asked for."));
    case Notice::NoAnswer:
        return dialogCaption(QStringLiteral("未取得配額資料。"), QStringLiteral("未取得配额资料。"),
                             QStringLiteral("No quota was answered."));
    // No default case, so the compiler can warn when a new Notice value lacks a text; None falls
    // through to the empty string.
    case Notice::None: break;
    }
    return {};
}

void CQuotaDlg::setNotice(Notice notice)
{
    // The state is stored first because noticeText() reads it.
    notice_ = notice;
    noticeLabel_->setText(noticeText());
    noticeLabel_->setVisible(notice != Notice::None);
    if (notice != Notice::None) {
        placeNotice();
        noticeLabel_->raise();
    }
}

void CQuotaDlg::placeNotice()
{
    noticeLabel_->setGeometry(rect());
}

void CQuotaDlg::resizeEvent(QResizeEvent* event)
{
    // The base class handles the new size first, then the notice is stretched over the whole
    // window again.
    WebPageDialog::resizeEvent(event);
    placeNotice();
}

// Returns an empty string when the edition has no key or the setting is absent or blank, which
// ShowQuota turns into NoPage. The path is appended as it stands, so it must begin with a slash.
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
    const QString setting = QString::fromUtf16(host);
    const QUrl origin(setting);
    // A setting with its own web scheme keeps scheme, host and port but loses the rest: http, host
    // h, port 8080 and /old, asked for /q, gives /q on h at 8080 over http. A bare h has no scheme
    // and takes the last return.
    if ((origin.scheme() == QLatin1String("http") || origin.scheme() == QLatin1String("https")) && !origin.host().isEmpty())
        return origin.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString() + path;
    // The page is served over TLS on port 443; plain HTTP to that port never loads.
    return QStringLiteral("https://%1:443%2").arg(setting, path);
}

} // namespace ordaxis
