#include "tessel/research/research_request.h"

#include "basic/ktregistry.h"
#include "platform/web_browser.h"
#include "platform/web_request.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <iterator>
#include <mutex>

namespace tessel::research {

struct ResearchRequests::Channel {
    std::mutex mutex;
    QObject* receiver = nullptr; // cleared when the requests' owner goes
    Done done;
    std::atomic<uint64_t> latest = 0; // the number of the newest request
};

namespace {

constexpr char kFeedPath[] = "/chart/tchart.php?req=tchart.sun&sno=";

// Downloads run one at a time in the whole process.
std::mutex& requestLock()
{
    static std::mutex lock;
    return lock;
}

// The workers' own pool, and whether the program is ending.
Q_GLOBAL_STATIC(QThreadPool, requestPool)
std::atomic<bool> g_quitting = false;

// When the event loop ends, a download under way is stopped and waited for (at most a tenth of
// a second) while the application still lives: network work left running into the
// application's destruction never ends, and the program would hang at its exit. Requests
// still waiting for the lock then end at once.
void stopAtQuit()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] {
                g_quitting = true;
                requestPool()->waitForDone();
            });
    });
}

// An answer file, deleted when its last holder lets go: the worker when nobody takes the
// answer, else the posted result, whether it runs or is dropped with its receiver.
struct AnswerFile {
    QString path;
    ~AnswerFile()
    {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

struct RequestBlock {
    QUrl url;
    QString folder;
    std::shared_ptr<ResearchRequests::Channel> channel;
    uint64_t number = 0;
    bool overtaken() const { return number != channel->latest; }
};

// Downloads `url` into the open file `out`; false on a network or HTTP error, a timeout, an
// answer over the limit (by its announced length or by what arrives) or a failed write.
bool download(const QUrl& url, QFile& out)
{
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.get(platform::freshWebRequest(url, ResearchRequests::kTimeoutMs)));
    qint64 received = 0;
    const char* refused = nullptr;
    const auto take = [&] {
        const QByteArray chunk = reply->read(ResearchRequests::kAnswerLimit + 1 - received);
        received += chunk.size();
        if (received > ResearchRequests::kAnswerLimit)
            refused = "answer over 16 MiB";
        else if (out.write(chunk) != chunk.size())
            refused = "answer file not written";
        if (refused)
            reply->abort();
    };
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, [&] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > ResearchRequests::kAnswerLimit) {
            refused = "answer over 16 MiB";
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, take);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer quitting; // see stopAtQuit
    QObject::connect(&quitting, &QTimer::timeout, [&] {
        if (g_quitting && !refused) {
            refused = "the program is ending";
            reply->abort();
        }
    });
    quitting.start(100);
    loop.exec();
    if (!refused && reply->error() == QNetworkReply::NoError)
        take();
    const bool ok = !refused && reply->error() == QNetworkReply::NoError && out.flush();
    if (!ok)
        qWarning("research feed: %s: %s", qUtf8Printable(url.toDisplayString()),
                 refused ? refused : qUtf8Printable(reply->errorString()));
    return ok;
}

// Reads an answer file whole, up to the limit.
QByteArray readAnswer(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(ResearchRequests::kAnswerLimit);
}

// The worker: one download under the request lock, its result posted to the window.
void RequestThread(const RequestBlock& block)
{
    std::lock_guard lock(requestLock());
    if (block.overtaken() || g_quitting)
        return; // a newer request of the same window follows: its answer is the one wanted
    auto file = std::make_shared<AnswerFile>();
    bool ok = false;
    {
        QTemporaryFile out(block.folder + QStringLiteral("/kchat-XXXXXX.txt"));
        out.setAutoRemove(false);
        if (out.open()) {
            file->path = out.fileName();
            ok = download(block.url, out);
        } else {
            qWarning("research feed: no answer file in %s", qUtf8Printable(block.folder));
        }
    }
    std::lock_guard post(block.channel->mutex);
    if (!block.channel->receiver)
        return;
    QMetaObject::invokeMethod(
        block.channel->receiver,
        [block, file, ok] {
            const QByteArray answer = ok && !block.overtaken() ? readAnswer(file->path) : QByteArray();
            QFile::remove(file->path);
            if (block.channel->receiver && block.channel->done && !block.overtaken())
                block.channel->done(ok, answer);
        },
        Qt::QueuedConnection);
}

} // namespace

QString ChartInfoAddress()
{
    char16_t buffer[512] = {};
    if (!KtRegistry(u"Tessel\\Link").ReadString(u"ChartInfoHost", buffer, std::size(buffer)))
        return {};
    QString address = QString::fromUtf16(buffer).trimmed();
    while (address.endsWith(u'/'))
        address.chop(1);
    return platform::isWebAddress(QUrl(address)) ? address : QString();
}

QUrl ChartFeedUrl(const QString& base, std::u16string_view code)
{
    if (code.empty() || !platform::isWebAddress(QUrl(base)))
        return {};
    const QByteArray sno = QUrl::toPercentEncoding(QString::fromStdU16String(std::u16string(code)));
    const QUrl url = QUrl::fromEncoded(base.toUtf8() + kFeedPath + sno, QUrl::StrictMode);
    return platform::isWebAddress(url) ? url : QUrl();
}

ResearchRequests::ResearchRequests(QObject* receiver, Done done, QString answerFolder, QString base)
    : channel_(std::make_shared<Channel>()), folder_(answerFolder.isEmpty() ? QDir::tempPath() : std::move(answerFolder)),
      base_(std::move(base))
{
    channel_->receiver = receiver;
    channel_->done = std::move(done);
}

ResearchRequests::~ResearchRequests()
{
    std::lock_guard lock(channel_->mutex);
    channel_->receiver = nullptr;
    channel_->done = nullptr;
}

bool ResearchRequests::StartRequest(ResearchFeed& feed, std::u16string_view code)
{
    const uint64_t number = ++channel_->latest; // whatever comes of it, older requests are overtaken
    feed.Reset();
    feed.SetCode(code);
    if (code.size() > ResearchFeed::kCodeWidth)
        return false;
    const QUrl url = ChartFeedUrl(base_.isEmpty() ? ChartInfoAddress() : base_, code);
    if (!url.isValid())
        return false;
    stopAtQuit();
    requestPool()->start(
        [block = RequestBlock{url, folder_, channel_, number}] { RequestThread(block); });
    return true;
}

} // namespace tessel::research
