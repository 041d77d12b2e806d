// The research feed's download over loopback: from the demo chart-information service into the
// feed, one download at a time, answers over 16 MiB refused, and a window destroyed before its
// answer arrives. Every answer file is gone afterwards.
#include "tessel/research/research_request.h"

#include "tessel/research/research_dictionary.h"

#include "chartfeed.h"
#include "newspages.h"
#include "newsserver.h"

#include "platform/tests/gui_test_app.h"

#include "stand_in_server.h"

#include <QDir>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace tessel::research;
using researchtest::baseOf;
using researchtest::StandInServer;

namespace {

// Twice the download's own time-out of 15 seconds, so a request that times out still reports
// before the test stops waiting.
constexpr int kDeadlineMs = 30000;

// Holds its own copy of the answer, because the callback gets a reference to a value that ends
// with the posted call.
struct Outcome {
    bool ok = false;
    QByteArray answer;
};

// A window stand-in with its requests and feed, recording what its callback got.
struct Window {
    QObject object;
    ResearchFeed feed;
    std::vector<Outcome> outcomes;
    // Declared last and so destroyed first: its destructor detaches the callback before the
    // outcomes, the feed and the receiver it uses are gone.
    ResearchRequests requests;

    // The callback captures this, so a Window has to stay where it was made. ResearchRequests
    // cannot be copied, which keeps a Window from being copied or moved as well.
    Window(const QString& folder, const QString& base)
        : requests(&object, [this](bool ok, const QByteArray& answer) { arrived(ok, answer); }, folder, base)
    {
    }
    // Runs on the test's own thread, from its event loop, so the outcomes need no lock. The view
    // into the answer is used during the parse alone.
    void arrived(bool ok, const QByteArray& answer)
    {
        outcomes.push_back({ok, answer});
        if (ok)
            feed.ParseAnswer(std::string_view(answer.constData(), size_t(answer.size())));
    }
    // Waiting has to run the event loop, since the result is a queued call to this thread and
    // would otherwise stay undelivered.
    bool waitFor(size_t count) { return QTest::qWaitFor([&] { return outcomes.size() >= count; }, kDeadlineMs); }
};

QStringList answerFiles(const QTemporaryDir& dir) { return QDir(dir.path()).entryList(QDir::Files); }

// What the server records when it answers the codes' requests one after the other.
QList<QByteArray> servedInTurn(std::initializer_list<const char*> codes)
{
    // An "in" directly followed by its own "out" means one request was finished before the next
    // arrived. Two downloads at once would show as in, in, out, out.
    QList<QByteArray> events;
    for (const char* code : codes)
        events << QByteArray("in /chart/tchart.php?req=tchart.sun&sno=") + code
               << QByteArray("out /chart/tchart.php?req=tchart.sun&sno=") + code;
    return events;
}

// A stand-in server that holds its requests until released, and an answer folder.
class HeldServer : public ::testing::Test {
protected:
    HeldServer() { server.held = true; }
    // Counts recorded events, which equals the number of requests while the server holds them;
    // once released, an answer adds an "out" of its own.
    bool waitForRequests(qsizetype count)
    {
        return QTest::qWaitFor([&] { return server.events.size() >= count; }, kDeadlineMs);
    }
    // The event loop runs during the wait, so a posted result that still owns a file can run or be
    // dropped, and its file goes with it.
    bool waitForNoAnswerFile()
    {
        return QTest::qWaitFor([&] { return answerFiles(folder).isEmpty(); }, kDeadlineMs);
    }

    struct App {
        App() { platform::testing::ensureGuiApp(); }
    } app; // before the server
    // Members are built in the order they are declared, so the application exists by the time the
    // server is made.
    StandInServer server;
    QTemporaryDir folder;
};

TEST(ResearchRequests, FillsTheFeedFromTheDemoServiceAndLeavesNoAnswerFile)
{
    platform::testing::ensureGuiApp();
    // The fixed seed gives the same market on each run.
    const quotesim::Universe market({.seed = 11, .stocks = 40});
    const newssim::NewsPages pages(market);
    newssim::NewsServer server(pages);
    // Port 0 lets the system pick a free port; the base address is then taken from the running
    // server.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTemporaryDir folder;
    Window window(folder.path(), baseOf(server));
    const QByteArray code = market.symbols().front().code;

    ASSERT_TRUE(window.requests.StartRequest(window.feed, QString::fromLatin1(code).toStdU16String()));
    ASSERT_TRUE(window.waitFor(1));
    ASSERT_TRUE(window.outcomes[0].ok);
    EXPECT_FALSE(window.feed.empty());
    int buys = 0, sells = 0;
    // The service's days are looked for around today's date, so the test adds up 31 days, today
    // included, instead of expecting items on a given one.
    for (QDate d = QDate::currentDate().addDays(-30); d <= QDate::currentDate(); d = d.addDays(1)) {
        const SideCounts sides = window.feed.DaySides(d.year() * 10000 + d.month() * 100 + d.day());
        buys += sides.buys;
        sells += sides.sells;
    }
    EXPECT_GT(buys, 0);
    EXPECT_GT(sells, 0);
    // The demo's dictionary names every item the service gives out.
    ResearchDictionary dictionary;
    const QByteArray bytes = newssim::ChartFeed::dictionary();
    // The view points into bytes, which has to stay alive through the load.
    dictionary.load(std::string_view(bytes.constData(), size_t(bytes.size())));
    EXPECT_EQ(dictionary.size(), std::size(newssim::ChartFeed::kItems));
    for (QDate d = QDate::currentDate().addDays(-10); d <= QDate::currentDate(); d = d.addDays(1))
        for (const DayItem& item : window.feed.DayItems(d.year() * 10000 + d.month() * 100 + d.day(), dictionary))
            EXPECT_FALSE(item.text.starts_with(u'A') || item.text.starts_with(u'B') || item.text.starts_with(u'C') ||
                         item.text.starts_with(u'D'))
                << QString::fromStdU16String(item.text).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return answerFiles(folder).isEmpty(); }, kDeadlineMs)) << answerFiles(folder).join(' ').toStdString();
}

TEST(ResearchRequests, EncodesTheCodeAndStartsNothingForCodesItCannotCarry)
{
    // Left as it is, the "&" would end the sno value and start another parameter, and the "%"
    // would be read as the start of an escape.
    EXPECT_EQ(ChartFeedUrl("http://127.0.0.1:8080", u"A&B C/%").toEncoded(),
              "http://127.0.0.1:8080/chart/tchart.php?req=tchart.sun&sno=A%26B%20C%2F%25");
    EXPECT_EQ(ChartFeedUrl("http://host", u"台積").toEncoded(), "http://host/chart/tchart.php?req=tchart.sun&sno=%E5%8F%B0%E7%A9%8D");
    EXPECT_FALSE(ChartFeedUrl("file:///tmp", u"2330").isValid());
    EXPECT_FALSE(ChartFeedUrl("http://host", u"").isValid());

    platform::testing::ensureGuiApp();
    StandInServer server;
    QTemporaryDir folder;
    Window window(folder.path(), baseOf(server));
    window.feed.SetCode(u"1101");
    window.feed.ParseAnswer("((req=tchart.sun,sno=1101,td=20240301,bs=0930-A01-L|,))");
    // StartRequest empties the feed and sets the code before it checks the length, so a refused
    // code still clears the old items and is the one remembered.
    EXPECT_FALSE(window.requests.StartRequest(window.feed, std::u16string(20, u'9'))) << "20 characters";
    EXPECT_TRUE(window.feed.empty()) << "the feed is emptied all the same";
    EXPECT_EQ(window.feed.code(), std::string(20, '9'));
    // An empty base makes StartRequest ask for the setting instead, which this test expects to be
    // unset.
    Window unset(folder.path(), QString());
    EXPECT_FALSE(unset.requests.StartRequest(unset.feed, u"2330")) << "no service address set";

    // Nineteen characters is the longest code accepted.
    ASSERT_TRUE(window.requests.StartRequest(window.feed, std::u16string(19, u'9')));
    ASSERT_TRUE(window.waitFor(1));
    // value(0) gives an empty entry when nothing was recorded, so a missing request fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(server.events.value(0), "in /chart/tchart.php?req=tchart.sun&sno=" + QByteArray(19, '9'));
}

TEST_F(HeldServer, RequestsRunOneAtATime)
{
    // Two windows have separate channels, so neither request overtakes the other and both must be
    // answered.
    Window first(folder.path(), baseOf(server)), second(folder.path(), baseOf(server));
    ASSERT_TRUE(first.requests.StartRequest(first.feed, u"1101"));
    // The first download must hold the lock before the second is started; otherwise the pool's
    // threads could take it in either order.
    ASSERT_TRUE(waitForRequests(1));
    ASSERT_TRUE(second.requests.StartRequest(second.feed, u"1102"));
    // The second waits for the lock: it reaches the server only after the first is answered.
    QTimer::singleShot(300, &server, [&] { server.release(); });
    ASSERT_TRUE(first.waitFor(1) && second.waitFor(1));
    EXPECT_EQ(server.events, servedInTurn({"1101", "1102"}));
}

TEST_F(HeldServer, AWindowsNewerRequestOvertakesItsOlderOnes)
{
    // The server gives this body to every request. Its sno is 1103, so the parse makes a day if
    // the feed's code is that of the newest request.
    server.body = "((req=tchart.sun,sno=1103,td=20240301,bs=0930-A01-L|,))";
    Window window(folder.path(), baseOf(server));
    ASSERT_TRUE(window.requests.StartRequest(window.feed, u"1101"));
    ASSERT_TRUE(waitForRequests(1));
    ASSERT_TRUE(window.requests.StartRequest(window.feed, u"1102"));
    // The three requests are numbered 1, 2 and 3. The worker for 1102 gets the lock after the
    // release, finds 2 is not the latest number and returns without downloading. The one for 1101
    // is already under way and completes, but its result is dropped for the same reason.
    ASSERT_TRUE(window.requests.StartRequest(window.feed, u"1103"));
    server.release();
    ASSERT_TRUE(window.waitFor(1));
    EXPECT_EQ(server.events, servedInTurn({"1101", "1103"})) << "1102 never asked";
    // The result for 1101 was posted before that of 1103, so it has been handled by the time the
    // first outcome is seen, and a count of one is final.
    EXPECT_EQ(window.outcomes.size(), 1u) << "the answer for 1101 is not handed over";
    EXPECT_EQ(window.feed.dayCount(), 1u);
    EXPECT_TRUE(waitForNoAnswerFile());
}

TEST(ResearchRequests, RefuseAnswersOver16MiBWhetherAnnouncedOrNot)
{
    platform::testing::ensureGuiApp();
    struct Case {
        const char* name;
        qint64 size;
        bool announced;
        bool ok;
    };
    // The limit is 16 << 20 = 16777216 bytes, and a single byte more is refused. When announced,
    // the length in the header is enough to stop the download; otherwise the bytes are counted as
    // they arrive, and reading asks for at most one byte over the limit.
    for (const Case& c : {Case{"16 MiB exactly", ResearchRequests::kAnswerLimit, true, true},
                          Case{"announced", ResearchRequests::kAnswerLimit + 1, true, false},
                          Case{"not announced", ResearchRequests::kAnswerLimit + 1, false, false}}) {
        SCOPED_TRACE(c.name);
        StandInServer server;
        server.body = QByteArray(c.size, 'x');
        server.head = c.announced ? "Content-Length: " + QByteArray::number(c.size) + "\r\n" : QByteArray();
        QTemporaryDir folder;
        Window window(folder.path(), baseOf(server));
        ASSERT_TRUE(window.requests.StartRequest(window.feed, u"1101"));
        ASSERT_TRUE(window.waitFor(1));
        EXPECT_EQ(window.outcomes[0].ok, c.ok);
        // A failed download hands over an empty answer, whatever part of it had already been
        // written to the file.
        EXPECT_EQ(window.outcomes[0].answer.size(), c.ok ? c.size : 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return answerFiles(folder).isEmpty(); }, kDeadlineMs));
    }
}

TEST_F(HeldServer, AWindowDestroyedBeforeItsAnswerGetsNothingAndItsFileGoes)
{
    server.body = "((req=tchart.sun,sno=1101,td=20240301,bs=0930-A01-L|,))";
    bool called = false;
    {
        auto object = std::make_unique<QObject>();
        // The callback writes to a variable outside this block, so a call arriving after the
        // window's end would still be noticed.
        ResearchRequests requests(object.get(), [&](bool, const QByteArray&) { called = true; }, folder.path(),
                                  baseOf(server));
        ResearchFeed feed;
        ASSERT_TRUE(requests.StartRequest(feed, u"1101"));
        ASSERT_TRUE(waitForRequests(1));
        // The worker opens its file before it asks the server, so the file is there while the
        // answer is held back.
        EXPECT_EQ(answerFiles(folder).size(), 1) << "the download's own file";
    }
    // Released after the requests are gone: the worker completes its download, finds no receiver
    // and posts nothing, and the file is deleted when the worker lets go of it.
    server.release();
    ASSERT_TRUE(waitForNoAnswerFile());
    // A later request of a live window is answered: everything the first posted has run by then.
    Window later(folder.path(), baseOf(server));
    // It uses the same process-wide lock, so its download starts after the first worker has
    // finished entirely.
    ASSERT_TRUE(later.requests.StartRequest(later.feed, u"1101"));
    ASSERT_TRUE(later.waitFor(1));
    EXPECT_FALSE(called);
    EXPECT_EQ(later.feed.dayCount(), 1u);
}

} // namespace
