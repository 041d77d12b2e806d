#pragma once
// The margin and premium trial of the order windows, asked of the broker's margin gateway
// without waiting on the window thread: a window builds the request with MarginRequest (each
// value percent-encoded in the address, the check text over the raw values), MarginQuery sends
// it and calls back when the answer is in. A newer query abandons the one before it, whose
// answer is then dropped. The gateway's address is the setting Order\Link "MarginGateway"
// (http or https only); without one nothing is asked and the answer is "no answer".

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <iterator>
#include <string>


namespace ordaxis {

class COrdaxisCtrl;

class MarginRequest {
public:
    // Appends "<key><value>" to the query (key as "&ftype=") and the value to the check text.
    void add(const char* key, const QString& value);
    // The full address on the gateway, "<gateway>/gateway/index.phtml?GetMargin<parameters>
    // &chksum=<check>"; invalid when the gateway is not an http(s) address.
    QUrl url(const QString& gateway) const;
    const QString& checkText() const { return values_; }

private:
    QByteArray query_;
    QString values_;
};

class MarginQuery : public QObject {
public:
    // name: "optpremium", "cogtamt" or empty (no usable answer); value: its number or empty.
    using Answered = std::function<void(const std::string& name, const std::string& value)>;

    // answerFile: where each answer is kept (replaced whole); empty keeps none.
    explicit MarginQuery(std::string answerFile = {}, QObject* parent = nullptr);
    ~MarginQuery() override;
    void setAnswerFile(std::string answerFile) { answerFile_ = std::move(answerFile); }

    // The gateway of the setting Order\Link "MarginGateway", or empty.
    static QString gatewayAddress();
    // The answer file of the control's data folder.
    static std::string answerFileOf(const COrdaxisCtrl& control);

    // Sends the request to the configured gateway; an earlier query still waiting is dropped.
    // Without a gateway, or with one that is not http(s): false, and `answered` is called at
    // once with no answer.
    bool ask(const MarginRequest& request, Answered answered, int timeoutMs = 10000);
    bool ask(const QUrl& url, Answered answered, int timeoutMs = 10000);
    bool waiting() const { return !pending_.isNull(); }

private:
    void finish(QNetworkReply* reply, const QByteArray& body, bool bounded);

    std::string answerFile_;
    QNetworkAccessManager manager_;
    QPointer<QNetworkReply> pending_;
    Answered answered_;
};

} // namespace ordaxis
