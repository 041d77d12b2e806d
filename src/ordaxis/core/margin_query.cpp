/*
 * Builds the address of a margin request, sends it without blocking and hands the parsed answer to
 * a callback. MarginRequest gathers the parameters, ask() starts the transfer, and finish()
 * collects the rest of the body, stores it and calls back. The reply held in pending_ is the
 * current one: whoever gives up a query clears pending_ first, and finish() ignores a reply that
 * is not in it.
 */
#include "ordaxis/core/margin_query.h"

#include "basic/ktregistry.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/service_helpers.h"
#include "platform/web_browser.h"
#include "platform/web_request.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace ordaxis {

namespace {

using platform::isWebAddress;

} // namespace

void MarginRequest::add(const char* key, const QString& value)
{
    query_ += key;
    query_ += QUrl::toPercentEncoding(value);
    // The check text joins the bare values in the order of the calls: "&a=" with 1, then "&b="
    // with 2 gives the query "&a=1&b=2" but the check text "12".
    values_ += value;
}

QUrl MarginRequest::url(const QString& gateway) const
{
    QString base = gateway.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QByteArray check = QString::fromStdU16String(MakeLinkChksum(values_.toStdU16String())).toLatin1();
    const QUrl url = QUrl::fromEncoded(base.toUtf8() + "/gateway/index.phtml?GetMargin" + query_ + "&chksum=" + check,
                                       QUrl::StrictMode);
    return isWebAddress(url) ? url : QUrl();
}

MarginQuery::MarginQuery(std::string answerFile, QObject* parent) : QObject(parent), answerFile_(std::move(answerFile))
{
}

MarginQuery::~MarginQuery()
{
    if (QNetworkReply* reply = pending_.data()) {
        // abort() can emit finished() at once; with pending_ already empty, finish() then only
        // schedules the reply's deletion and calls nobody back.
        pending_.clear();
        reply->abort();
    }
}

QString MarginQuery::gatewayAddress()
{
    char16_t text[512] = {};
    if (!KtRegistry(u"Order\\Link").ReadString(u"MarginGateway", text, std::size(text)))
        return {};
    return QString::fromUtf16(text);
}

std::string MarginQuery::answerFileOf(const COrdaxisCtrl& control)
{
    return control.dataRoot() + "Order/QuickSym/URL.txt";
}

bool MarginQuery::ask(const MarginRequest& request, Answered answered, int timeoutMs)
{
    return ask(request.url(gatewayAddress()), std::move(answered), timeoutMs);
}

bool MarginQuery::ask(const QUrl& url, Answered answered, int timeoutMs)
{
    // A query still waiting is overtaken: its reply goes, and with it its answer.
    if (QNetworkReply* old = pending_.data()) {
        pending_.clear();
        old->abort();
    }
    if (!isWebAddress(url)) {
        answered({}, {});
        return false;
    }
    answered_ = std::move(answered);
    QNetworkReply* reply = manager_.get(platform::freshWebRequest(url, timeoutMs));
    pending_ = reply;
    auto body = std::make_shared<QByteArray>();
    auto bounded = std::make_shared<bool>(true);
    // The body is gathered as it arrives; once a read goes over the bound, the flag stays false
    // and no more is read.
    connect(reply, &QNetworkReply::readyRead, reply, [reply, body, bounded] {
        *bounded = *bounded && ReadBoundedAnswer(reply, *body);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, body, bounded] { finish(reply, *body, *bounded); });
    return true;
}

void MarginQuery::finish(QNetworkReply* reply, const QByteArray& read, bool bounded)
{
    reply->deleteLater();
    if (pending_.data() != reply)
        return;   // overtaken by a newer query, or the window is going
    pending_.clear();
    QByteArray body = read;
    // Bytes that came after the last readyRead are still in the reply, so they are read here
    // before the body is used.
    bool ok = bounded && reply->error() == QNetworkReply::NoError && ReadBoundedAnswer(reply, body);
    if (!ok)
        qWarning("margin query failed: %s", bounded ? qUtf8Printable(reply->errorString()) : "answer too long");
    if (ok && !answerFile_.empty())
        StoreMarginAnswer(answerFile_, body);
    std::string name, value;
    if (!ok || !ReadMarginAnswer(std::string_view(body.constData(), static_cast<std::size_t>(body.size())), name, value))
        name.clear();
    // Taken out of the member before the call, so a callback that starts a new ask() does not have
    // its own new callback wiped out afterwards.
    const Answered answered = std::move(answered_);
    answered_ = nullptr;
    if (answered)
        answered(name, value);
}

} // namespace ordaxis
