/*
 * Finds the service's address, builds the URL of a scrambled query and downloads one answer into a
 * file. A failed step in the first two gives an empty address or an invalid URL, which
 * RiskDownload::get turns into a callback with false. One download runs at a time, and its state
 * is pending_, body_ and done_.
 */
#include "tessel/risk/risk_service.h"

#include "basic/ktregistry.h"
#include "platform/web_browser.h"
#include "platform/web_request.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTime>

#include <iterator>
#include <utility>

namespace tessel {

namespace {

constexpr char kRankPath[] = "/risk/rank.php?CMD=";
constexpr std::size_t kTimeTail = 12;   // "&TIME=HHMMSS"

using platform::isWebAddress;

} // namespace

wardex::RiskClock LocalRiskClock()
{
    const QTime now = QTime::currentTime();
    return {now.hour(), now.minute(), now.second()};
}

QString RiskServiceAddress()
{
    KtRegistry link(u"Tessel\\Link");
    char16_t buffer[512] = {};
    if (!link.ReadString(u"RiskHost", buffer, std::size(buffer)))
        return {};
    QString address = QString::fromUtf16(buffer).trimmed();
    // kRankPath begins with a slash, so trailing ones are dropped to avoid a double slash in the
    // URL.
    while (address.endsWith(u'/'))
        address.chop(1);
    return isWebAddress(QUrl(address)) ? address : QString();
}

QUrl RiskQueryUrl(const QString& service, std::u16string_view query, wardex::RiskClock time)
{
    if (!isWebAddress(QUrl(service)))
        return {};
    const std::optional<std::u16string> scrambled = wardex::ScrambleRiskQuery(query, time);
    if (!scrambled)
        return {};
    // The body is percent-encoded as a whole, so characters such as '&' in it cannot split the
    // parameter. The tail stays as it is, because its "&TIME=" has to start a parameter of its
    // own.
    const QString body = QString::fromStdU16String(scrambled->substr(0, scrambled->size() - kTimeTail));
    const QByteArray tail = QString::fromStdU16String(scrambled->substr(scrambled->size() - kTimeTail)).toLatin1();
    const QUrl url = QUrl::fromEncoded(service.toUtf8() + kRankPath + QUrl::toPercentEncoding(body) + tail,
                                       QUrl::StrictMode);
    return isWebAddress(url) ? url : QUrl();
}

RiskDownload::RiskDownload(QObject* parent) : QObject(parent) {}

RiskDownload::~RiskDownload() { abandon(); }

void RiskDownload::abandon()
{
    done_ = nullptr;
    body_.clear();
    if (QNetworkReply* reply = pending_.data()) {
        pending_.clear();
        // Disconnected before the abort, because abort() emits finished and would otherwise run
        // finish for a dropped reply.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void RiskDownload::get(const QUrl& url, const QString& file, Done done, int timeoutMs)
{
    // Comes before the address check, so even a request with an invalid address drops the earlier
    // download.
    abandon();
    if (!isWebAddress(url)) {
        qWarning("risk service: no http(s) address to ask");
        if (done)
            done(false);
        return;
    }
    done_ = std::move(done);
    QNetworkReply* reply = manager_.get(platform::freshWebRequest(url, timeoutMs));
    pending_ = reply;
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        // Reads at most one byte past the limit, enough to tell an answer that is too long from
        // one that fits exactly.
        body_ += reply->read(kAnswerLimit + 1 - body_.size());
        if (body_.size() > kAnswerLimit)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, file] { finish(reply, file); });
}

void RiskDownload::finish(QNetworkReply* reply, const QString& file)
{
    reply->deleteLater();
    if (reply != pending_.data())
        return;
    pending_.clear();
    body_ += reply->read(kAnswerLimit + 1 - body_.size());
    // Body and callback are moved out first, so `done` may start another get() without its state
    // being overwritten here.
    const QByteArray body = std::exchange(body_, {});
    Done done = std::exchange(done_, nullptr);
    bool ok = reply->error() == QNetworkReply::NoError && body.size() <= kAnswerLimit;
    if (!ok) {
        qWarning("risk service: %s", qUtf8Printable(body.size() > kAnswerLimit ? QStringLiteral("answer too long")
                                                                              : reply->errorString()));
    } else {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QSaveFile out(file);
        // If a step fails, QSaveFile is destroyed without a commit and the target keeps its former
        // content.
        ok = out.open(QIODevice::WriteOnly) && out.write(body) == body.size() && out.commit();
        if (!ok)
            qWarning("risk service: cannot write %s", qUtf8Printable(file));
    }
    if (done)
        done(ok);
}

} // namespace tessel
