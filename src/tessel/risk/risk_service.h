#pragma once
// The risk service as the program asks it: its address (the setting Tessel\Link "RiskHost", an
// http or https address; anything else asks nothing), the address of one scrambled query, and
// a download of one answer into a file.
//
// A download never waits on the window thread: it runs on Qt's network stack and calls back
// when the answer is in. The answer is written whole (a temporary file renamed over the target)
// or not at all, so a reader never sees half an answer. A newer download abandons the one
// before it, whose answer is then dropped.

#include "wardex/riskscramble.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkReply;

namespace tessel {

// The local time of day, as the scrambled queries carry it.
using RiskClockSource = std::function<wardex::RiskClock()>;
wardex::RiskClock LocalRiskClock();

// The service's address from the setting, or empty when none is set or it is not http(s).
QString RiskServiceAddress();
// "<service>/risk/rank.php?CMD=<scrambled query>&TIME=HHMMSS", the scrambled body percent-encoded;
// invalid when the service is not http(s) or the query cannot be scrambled.
QUrl RiskQueryUrl(const QString& service, std::u16string_view query, wardex::RiskClock time);

class RiskDownload : public QObject {
public:
    using Done = std::function<void(bool ok)>;
    // Answers are read up to this size; a longer one fails.
    static constexpr qint64 kAnswerLimit = 1 << 20;

    explicit RiskDownload(QObject* parent = nullptr);
    ~RiskDownload() override;

    // Downloads the query's answer into `file`; `done` gets false for an invalid address, an
    // HTTP error, an answer over the limit or a file that cannot be written. An invalid address
    // calls back at once.
    void get(const QUrl& url, const QString& file, Done done, int timeoutMs = 10000);
    bool busy() const { return !pending_.isNull(); }
    // Drops the download under way without calling back.
    void abandon();

private:
    void finish(QNetworkReply* reply, const QString& file);

    QNetworkAccessManager manager_;
    QPointer<QNetworkReply> pending_;
    QByteArray body_;
    Done done_;
};

} // namespace tessel
