#pragma once
// The download of one commodity's analysis items for the research window.
//
// For the research window (Dlg_RscFrom): keep one ResearchRequests for the window's life, made
// with the window as receiver and a callback that parses the answer into the window's feed
// (ResearchFeed::ParseAnswer) and repaints the K chart. LoadCommodity calls StartRequest(feed,
// <the commodity's Symbol>), which empties the feed, remembers the code and starts the download.
//
// Address: the chart-information service's base (the setting Tessel\Link "ChartInfoHost", an
// http(s) address; none set or another scheme asks nothing) then
// "/chart/tchart.php?req=tchart.sun&sno=" and the code, percent-encoded.
//
// Each download runs on a worker thread of its own (RequestThread), one at a time in the whole
// process (the request lock). It writes the answer into a private temporary file of its own, so
// two requests never share an answer file; an answer over 16 MiB is refused. The worker posts
// its result to the window's thread and never waits for the window: the callback runs there
// later, reads the file whole and deletes it. A window destroyed first gets nothing; its
// answers' files are deleted all the same. Codes longer than 19 characters start no request.
// A request overtaken by a newer one of the same window is dropped: not downloaded when it has
// not started yet, its answer not handed over when it has. When the program's event loop ends,
// the download under way stops, so the program's exit never waits for a hanging service.

#include "tessel/research/research_feed.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <string_view>

namespace tessel::research {

// The service's base address from the setting, without trailing "/", or empty.
QString ChartInfoAddress();
// The feed's address of `code`; invalid for a base that is not http(s) or an empty code.
QUrl ChartFeedUrl(const QString& base, std::u16string_view code);

class ResearchRequests {
public:
    // ok false: the download failed (no answer, an HTTP error, an answer over the limit or a
    // file that could not be written); the answer is then empty.
    using Done = std::function<void(bool ok, const QByteArray& answer)>;
    static constexpr qint64 kAnswerLimit = qint64(16) << 20;
    static constexpr int kTimeoutMs = 15000;

    // `receiver` is the window: the callback runs on its thread and only while it lives. The
    // answer files go to `answerFolder` (the user directory), the system's temporary folder
    // when empty. `base` replaces the setting when given.
    ResearchRequests(QObject* receiver, Done done, QString answerFolder = {}, QString base = {});
    // Answers still on their way are dropped (their files deleted when they arrive).
    ~ResearchRequests();
    ResearchRequests(const ResearchRequests&) = delete;
    ResearchRequests& operator=(const ResearchRequests&) = delete;

    // Empties the feed and gives it the code; then starts the download of the code's items,
    // without waiting. False when no download starts: an empty code or one longer than
    // ResearchFeed::kCodeWidth, or no service address.
    bool StartRequest(ResearchFeed& feed, std::u16string_view code);

    struct Channel;

private:
    std::shared_ptr<Channel> channel_;
    QString folder_;
    QString base_;
};

} // namespace tessel::research
