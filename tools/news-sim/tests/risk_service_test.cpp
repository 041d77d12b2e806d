// The demo risk service: its groups and lights for scrambled queries, its control commands and
// what it refuses.
#include "riskservice.h"

#include "wardex/riskscramble.h"

#include <QUrl>

#include <gtest/gtest.h>

using newssim::NewsResponse;
using newssim::RiskService;

namespace {

// The universe is built on the first call and shared by the tests below. Its fixed seed keeps the
// stocks the same from run to run. Each test makes its own RiskService over it, so settings made
// by a command in one test do not reach the next.
const quotesim::Universe& riskMarket()
{
    static const quotesim::Universe universe({.seed = 11, .stocks = 40});
    return universe;
}

// The request as the program sends it: the scrambled body percent-encoded, the time as it is.
QByteArray request(const std::u16string& query, wardex::RiskClock time = {10, 20, 30})
{
    const std::u16string scrambled = wardex::ScrambleRiskQuery(query, time).value();
    // The last 12 characters of the scrambled text are the time, which goes out as it is, so they
    // are cut off before the encoding and put back behind it.
    const std::u16string body = scrambled.substr(0, scrambled.size() - 12);
    // The "CMD=" written here is the plain parameter name of the URL; the query's own "CMD=" is
    // inside the scrambled body. toPercentEncoding works on UTF-8, so one character beyond ASCII
    // becomes several %XX groups.
    return QByteArray(RiskService::kPath) + "?CMD=" + QUrl::toPercentEncoding(QString::fromStdU16String(body)) +
           QString::fromStdU16String(scrambled.substr(body.size())).toLatin1();
}

QByteArray lightQuery(const quotesim::USymbol& s)
{
    return request(u"CMD=GETRISK&&MEXCH=1&SEXCH=" + QString::number(RiskService::SubExchangeOf(s)).toStdU16String() +
                   u"&SYMBOL=" + QString::fromLatin1(s.code).toStdU16String());
}

} // namespace

TEST(RiskService, TheGroupsAreDistinctLinesOfMainSubAndCode)
{
    RiskService risk(riskMarket());
    const NewsResponse high = risk.answer(request(u"CMD=GETRISKRANK&RANK=HIGH "));
    // A time of all zeros, unlike the default of the request above, shows that the answer does not
    // hang on one particular time.
    const NewsResponse low = risk.answer(request(u"CMD=GETRISKRANK&RANK=LOW ", {0, 0, 0}));
    ASSERT_EQ(high.status, 200);
    ASSERT_EQ(low.status, 200);
    // Without trimmed() the newline after the last entry would give split an extra empty line, and
    // the counts would be 11.
    const QByteArrayList highLines = high.body.trimmed().split('\n'), lowLines = low.body.trimmed().split('\n');
    ASSERT_EQ(highLines.size(), 10);
    ASSERT_EQ(lowLines.size(), 10);
    for (int i = 0; i < 10; ++i) {
        // group(true) is the high group, and its order must be the order of the lines. The low
        // lines are only checked for not being among the high ones.
        const quotesim::USymbol* s = risk.group(true)[i];
        EXPECT_EQ(highLines[i], "1#" + QByteArray::number(RiskService::SubExchangeOf(*s)) + '#' + s->code);
        EXPECT_FALSE(highLines.contains(lowLines[i]));
    }
    EXPECT_EQ(risk.command({"risk", "rank", "0"}), "risk rank 0");
    EXPECT_EQ(risk.answer(request(u"CMD=GETRISKRANK&RANK=LOW ")).body, "") << "an empty group";
}

TEST(RiskService, ALightHasSevenFlagsAndTheSetNumberOfOnes)
{
    RiskService risk(riskMarket());
    // The reference comes from the service's own low group, so the stock is certain to be one it
    // knows.
    const quotesim::USymbol& stock = *risk.group(false).front();
    const NewsResponse auto1 = risk.answer(lightQuery(stock));
    ASSERT_EQ(auto1.status, 200);
    EXPECT_TRUE(auto1.body.startsWith("1#")) << auto1.body.constData();
    EXPECT_EQ(risk.answer(lightQuery(stock)).body, auto1.body) << "the same flags every time";
    EXPECT_EQ(risk.command({"risk", "light", "4"}), "risk light 4");
    const NewsResponse four = risk.answer(lightQuery(stock));
    // With the number set to 4, the ones come first and zeros fill up the seven places.
    EXPECT_EQ(four.body, "1#" + QByteArray::number(RiskService::SubExchangeOf(stock)) + '#' + stock.code + "#1,1,1,1,0,0,0;\n");
}

TEST(RiskService, FailureUnreadableQueriesAndUnknownThingsAreRefused)
{
    RiskService risk(riskMarket());
    // A readable query for an unknown symbol gets 404, while a query that cannot be understood
    // gets 400.
    const struct {
        QByteArray target;
        int status;
    } cases[] = {
        {request(u"CMD=GETRISK&&MEXCH=1&SEXCH=0&SYMBOL=ZZZZ"), 404},
        {request(u"CMD=GETRISKRANK&RANK=MIDDLE "), 400},
        {request(u"CMD=OTHER"), 400},
        {QByteArray(RiskService::kPath) + "?CMD=GETRISKRANK%26RANK=HIGH", 400},   // not scrambled
        {QByteArray(RiskService::kPath), 400},
    };
    for (const auto& c : cases)
        EXPECT_EQ(risk.answer(c.target).status, c.status) << c.target.constData();

    // The failure setting stays until "risk ok": the same query is refused in between and answered
    // afterwards.
    EXPECT_EQ(risk.command({"risk", "fail"}), "risk fail");
    EXPECT_EQ(risk.answer(request(u"CMD=GETRISKRANK&RANK=HIGH ")).status, 404);
    EXPECT_EQ(risk.command({"risk", "ok"}), "risk ok");
    EXPECT_EQ(risk.answer(request(u"CMD=GETRISKRANK&RANK=HIGH ")).status, 200);
    EXPECT_TRUE(risk.command({"risk", "light", "9"}).startsWith("bad risk command"));
    // A command for something else gives an empty answer, which tells it apart from a bad risk
    // command.
    EXPECT_TRUE(risk.command({"quotes", "stop"}).isEmpty());
}
