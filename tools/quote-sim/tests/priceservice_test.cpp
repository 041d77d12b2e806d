// The price service's answers: the stream's last price of a symbol, the market clock, and a
// refusal for any line that is not a plain request.
#include "pricelevels.h"
#include "priceservice.h"
#include "quotestream.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace quotesim;

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "priceservice_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

} // namespace

TEST(PriceService, AnswersTheStreamsLastPriceAndRefusesAnythingElse)
{
    ensureApplication();
    QuoteServer server(Accounts::parse("demo:demo"));
    QuoteStream stream(server);
    PriceService prices(stream, server.clock());
    // A symbol nobody registered yet starts where a registration starts it: at its reference,
    // within the day's limits, which the answer gives after the decimals.
    const PriceLevel level = PriceLevelOf(1, 1, "2330");
    const PriceLimits limits = LimitsOf(level);
    EXPECT_EQ(prices.answer("last 1 2330"), "1 2330 " + QByteArray::number(level.reference) + " 2 " +
                                                QByteArray::number(limits.upper) + ' ' + QByteArray::number(limits.lower));
    EXPECT_EQ(stream.last(1, "2330").price, level.reference);
    // Limits set by the control input are the ones told from then on.
    const uint32_t lower = level.reference + 100, upper = level.reference + 500;
    stream.setLimits({"1", "2330", QByteArray::number(upper), QByteArray::number(lower)});
    EXPECT_EQ(prices.answer("last 1 2330"), "1 2330 " + QByteArray::number(lower) + " 2 " + QByteArray::number(upper) +
                                                ' ' + QByteArray::number(lower))
        << "the last price held inside the new limits";
    for (const QByteArray& line : {QByteArray("last 1"), QByteArray("last x 2330"), QByteArray("last 1 23 30"),
                                  QByteArray("last 300 2330"), QByteArray("quit"), QByteArray("last 1 a;b"),
                                  QByteArray("last 1 ") + QByteArray(40, '9'), QByteArray("clock now")})
        EXPECT_TRUE(prices.answer(line).startsWith("error ")) << line.toStdString();
}

// The order server keeps the quotes' time of day: the clock answer is the market's local date
// and time to the millisecond, and its pace.
TEST(PriceService, TellsTheMarketClockToTheMillisecondAndItsPace)
{
    ensureApplication();
    QuoteServer server(Accounts::parse("demo:demo"));
    QuoteStream stream(server);
    PriceService prices(stream, server.clock());
    server.clock().setDay(20261216);
    server.clock().setSpeed(0);
    server.clock().set(12 * 3600 + 34 * 60 + 56);
    const qint64 expected = QDateTime(QDate(2026, 12, 16), QTime(12, 34, 56)).toMSecsSinceEpoch();
    EXPECT_EQ(prices.answer("clock"), "clock " + QByteArray::number(expected) + " 0");

    // At sixty market seconds a second the milliseconds run on between two answers.
    server.clock().setSpeed(60);
    const QList<QByteArray> first = prices.answer("clock").split(' ');
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 20) {
    }
    const QList<QByteArray> second = prices.answer("clock").split(' ');
    ASSERT_EQ(second.size(), 3);
    EXPECT_EQ(second[2], "60");
    EXPECT_GE(second[1].toLongLong() - first[1].toLongLong(), 20 * 60);
    EXPECT_EQ(server.clock().nowMs() / 1000, server.clock().now());
}
