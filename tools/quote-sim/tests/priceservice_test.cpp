// The price service's answers: the stream's last price of a symbol, and a refusal for any line
// that is not a plain request.
#include "pricelevels.h"
#include "priceservice.h"
#include "quotestream.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace quotesim;

TEST(PriceService, AnswersTheStreamsLastPriceAndRefusesAnythingElse)
{
    static int argc = 1;
    static char name[] = "priceservice_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
    QuoteServer server(Accounts::parse("demo:demo"));
    QuoteStream stream(server);
    PriceService prices(stream);
    // A symbol nobody registered yet starts where a registration starts it: at its reference.
    const uint32_t reference = PriceLevelOf(1, 1, "2330").reference;
    EXPECT_EQ(prices.answer("last 1 2330"), "1 2330 " + QByteArray::number(reference) + " 2");
    EXPECT_EQ(stream.last(1, "2330").price, reference);
    for (const QByteArray& line : {QByteArray("last 1"), QByteArray("last x 2330"), QByteArray("last 1 23 30"),
                                  QByteArray("last 300 2330"), QByteArray("quit"), QByteArray("last 1 a;b"),
                                  QByteArray("last 1 ") + QByteArray(40, '9')})
        EXPECT_TRUE(prices.answer(line).startsWith("error ")) << line.toStdString();
}
