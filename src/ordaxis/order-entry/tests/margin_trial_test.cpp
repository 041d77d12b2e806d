// The margin and premium trial of the futures and options bars against a loopback gateway: the
// query's keys in order with the check text's checksum, the answers as label and value, the
// trial without a symbol, a slow answer that leaves quotes painting, a newer query's answer
// winning, and the calendar spread of the demo market on the futures bar.
#include "live_windows_fixture.h"
#include "margin_gateway.h"

#include "ordaxis/core/service_helpers.h"
#include "ordaxis/order-entry/dlg_simple_chioce.h"
#include "ordaxis/order-entry/dlg_simple_opition.h"
#include "ordaxis/order-entry/sym_info.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

using namespace ordaxis;
using namespace ordertest;

namespace {

// Repaints on every quote of the data centre, and counts its paints.
class QuoteBoard : public QWidget {
public:
    // Draws nothing and only counts. Qt may merge several update() calls into one paint, so the
    // count can be lower than the number of quotes.
    void paintEvent(QPaintEvent*) override { ++paints; }
    int paints = 0;
};

// The gateway is a member, so it is listening and has its port before SetUp runs. The symbol
// driver is shared: whoever reads from it must first set the handle meant.
class BarTrials : public LiveWindows {
protected:
    void SetUp() override
    {
        // The base SetUp comes first, because the driver is bound to the control it creates. The
        // gateway's address is stored before a test makes its bar.
        LiveWindows::SetUp();
        gateway.configure();
        symbols.bind(control->quoteSite());
    }
    // The record a picker would hand the bar for a demo symbol.
    _SYMINFO recordOf(const quotesim::USymbol& u) const
    {
        const std::int64_t hInfo =
            control->VQGetHInfo(std::uint16_t(u.exch), 0xFFFF, QString::fromLatin1(u.code).toStdU16String(), nullptr);
        // Points the shared driver at this symbol, and it stays there after the call.
        symbols.put_Handle(hInfo);
        return {QString::fromLatin1(u.code).toStdU16String(), symbols.get_Exch(), symbols.get_sExch(), {}, {}, 1, hInfo};
    }
    // Joins the values with nothing between them, in the order of the query and without their
    // keys: for the futures order below that is "1", the commodity, then "09502B".
    static QString checksum(const QStringList& values)
    {
        return QString::fromStdU16String(MakeLinkChksum(values.join(QString()).toStdU16String()));
    }

    MarginGateway gateway;
    quonda::SymbolAuxDriver symbols;
};

TEST_F(BarTrials, TheFuturesBarAsksForTheMarginOfItsOrder)
{
    DlgSimpleOpition bar;
    bar.setControl(control.get());
    bar.show();
    const _SYMINFO future = recordOf(symbolOf(quotesim::SymbolKind::Future, 2));
    symbols.put_Handle(future.hInfo);
    const QString comn = QString::fromStdU16String(symbols.get_Comn());
    ASSERT_FALSE(comn.isEmpty());

    // No symbol yet: the message, and nothing asked.
    bar.trialButton()->click();
    ASSERT_FALSE(boxes.calls().empty());
    EXPECT_EQ(boxes.calls().back().text, u"資料輸入不全");
    EXPECT_EQ(boxes.calls().back().caption, u"提示(S)");
    EXPECT_TRUE(gateway.targets.isEmpty());

    // The bar takes the symbol from the record in the item's data; the text is only what the list
    // shows.
    bar.symbolCombo()->addItem(QString::fromStdU16String(future.Symbol), symInfoData(&future));
    bar.symbolCombo()->setCurrentIndex(0);
    bar.priceEdit()->setText("950");
    bar.quantityEdit()->setText("2");
    // One answer for each press, in order. The last names neither amount, which must show as
    // "<null>".
    gateway.answers = {"cogtamt=12000;", "optpremium=3500;", "nothing here"};
    struct Case {
        int side;
        const char* value;
        const char16_t* label;
    };
    // The label follows the amount that came back: margin for cogtamt, premium for optpremium. The
    // third answer has neither, so the label of the second stays.
    const Case cases[] = {{0, "12000", u"保證金試算"}, {1, "3500", u"權利金試算"}, {1, "<null>", u"權利金試算"}};
    for (const Case& c : cases) {
        bar.sideList()->setCurrentIndex(c.side);
        bar.trialButton()->click();
        // Each case expects a different text from the one before, so the wait cannot pass on the
        // previous result.
        ASSERT_TRUE(pump([&] { return bar.trialResult()->text() == c.value; })) << c.value;
        EXPECT_EQ(bar.trialLabel()->text(), QString::fromUtf16(c.label)) << c.value;
    }
    ASSERT_EQ(gateway.targets.size(), 3);
    // The whole list is compared, so a key that is missing, added or moved fails, as does a
    // checksum over values in another order.
    EXPECT_EQ(queryOf(gateway.targets[0]),
              (QStringList{"GetMargin", "ftype=1", "comn=" + comn, "gdtype=0", "price=950", "qty=2", "bs1=B",
                           "chksum=" + checksum({"1", comn, "0", "950", "2", "B"})}));
    // Entry 0 is "GetMargin" itself, so the keys count from 1 and bs1, the sixth, is at 6.
    EXPECT_EQ(queryOf(gateway.targets[1]).value(6), "bs1=S");
}

TEST_F(BarTrials, TheOptionsBarSendsTheOptionsStrikeAndMonth)
{
    DlgSimpleChioce bar;
    bar.setControl(control.get());
    bar.show();
    const _SYMINFO option = recordOf(symbolOf(quotesim::SymbolKind::Option, 2));
    bar.symbolList()->addItem(QString::fromStdU16String(option.Symbol), symInfoData(&option));
    bar.descriptionList()->addItem("name");
    bar.symbolList()->setCurrentIndex(0);
    bar.priceEdit()->setText("55.5");
    bar.quantityEdit()->setText("1");
    // Both amounts are present, but the margin is 0, so the premium is the one shown.
    gateway.answers = {"optpremium=3500;cogtamt=0;"};
    bar.trialButton()->click();
    ASSERT_TRUE(pump([&] { return bar.trialResult()->text() == "3500"; }));
    EXPECT_EQ(bar.trialLabel()->text(), QString::fromUtf16(u"權利金試算"));

    symbols.put_Handle(option.hInfo);
    const QString comn = QString::fromStdU16String(symbols.get_Comn());
    const QString poc = QString::fromStdU16String(symbols.get_Poc());
    // The strike is written with the symbol's own number of decimals. It enters both the query and
    // the checksum, so another format would break two comparisons.
    const QString strike = QString::number(symbols.get_Eprc(), 'f', symbols.get_fpDeciamlPoint());
    const QString setm = QString::number(symbols.get_Setm());
    ASSERT_EQ(gateway.targets.size(), 1);
    // Options send ftype=2, and their call or put, strike and month follow the side; the checksum
    // takes these in as well, in the same order.
    EXPECT_EQ(queryOf(gateway.targets[0]),
              (QStringList{"GetMargin", "ftype=2", "comn=" + comn, "gdtype=0", "price=55.5", "qty=1", "bs1=B",
                           "poc1=" + poc, "eprc1=" + strike, "setm1=" + setm,
                           "chksum=" + checksum({"2", comn, "0", "55.5", "1", "B", poc, strike, setm})}));
}

TEST_F(BarTrials, ASlowAnswerLeavesQuotesPaintingAndANewerQueryWins)
{
    DlgSimpleOpition bar;
    bar.setControl(control.get());
    bar.show();
    const _SYMINFO future = recordOf(symbolOf(quotesim::SymbolKind::Future, 2));
    bar.symbolCombo()->addItem(QString::fromStdU16String(future.Symbol), symInfoData(&future));
    bar.symbolCombo()->setCurrentIndex(0);
    bar.priceEdit()->setText("17000");
    bar.quantityEdit()->setText("1");

    // A quote board on the same window thread, repainting on every quote of a held future.
    QuoteBoard board;
    board.show();
    // Without a registration the data centre need not send quotes for this symbol, and the board
    // would have nothing to repaint on. It is closed at the end of the test.
    const std::int64_t held = control->RegSymbol2(future.hInfo, 0xFFFF);
    market->onQuote = [&board](std::uint64_t) { board.update(); };

    // Must be set before the press, or the gateway would answer at once and there would be no wait
    // to observe.
    gateway.hold = true;
    gateway.answers = {"cogtamt=111;", "cogtamt=222;"};
    bar.trialButton()->click();
    EXPECT_EQ(bar.trialResult()->text(), "...") << "the press returns at once, saying it waits";
    ASSERT_TRUE(pump([&] { return gateway.targets.size() == 1; }));
    // The count is taken once the request has reached the gateway, so the three further paints
    // fall within the wait for the answer.
    const int paints = board.paints;
    EXPECT_TRUE(pump([&] { return board.paints >= paints + 3; })) << "quotes paint while the answer is out";
    EXPECT_EQ(bar.trialResult()->text(), "...");

    // A second press before the answer: only its own answer is shown.
    bar.trialButton()->click();
    ASSERT_TRUE(pump([&] { return gateway.targets.size() == 2 && gateway.waiting() == 2; }));
    // The gateway serves the oldest request first: 111 goes to the first press and 222 to the
    // second. The first answer is out of date by then and must not remain in the field.
    gateway.release();
    gateway.release();
    ASSERT_TRUE(pump([&] { return bar.trialResult()->text() == "222"; }));
    // The handler refers to the local board, so it is removed before the board is destroyed.
    market->onQuote = nullptr;
    control->CloseSymbol(held, 0xFFFF);
}

TEST_F(BarTrials, TheDemoCalendarSpreadIsTradedAsADifference)
{
    const quotesim::USymbol* spread = nullptr;
    // The spread is known by its sub-exchange 5 on exchange 2. There is no break, so the last
    // match is used.
    for (const quotesim::USymbol& u : market->market.symbols())
        if (u.kind == quotesim::SymbolKind::Future && u.exch == 2 && u.sexc == 5)
            spread = &u;
    ASSERT_NE(spread, nullptr) << "the demo market lists a calendar spread";
    DlgSimpleOpition bar;
    bar.setControl(control.get());
    bar.show();
    const _SYMINFO record = recordOf(*spread);
    ASSERT_NE(record.hInfo, 0);
    EXPECT_EQ(record.sExch, 5);
    bar.symbolCombo()->addItem(QString::fromStdU16String(record.Symbol), symInfoData(&record));
    bar.symbolCombo()->setCurrentIndex(0);
    // Setting the index in code does not emit activated(), which Qt sends for a user's choice; the
    // test emits it so that the bar switches to the spread's label and list.
    emit bar.symbolCombo()->activated(0);
    EXPECT_EQ(bar.priceLabel()->text(), QString::fromUtf16(u"差/和"));
    EXPECT_EQ(bar.spreadList()->currentIndex(), 1);
    bar.priceEdit()->setText("35");
    bar.quantityEdit()->setText("1");
    gateway.answers = {"cogtamt=9000;"};
    bar.trialButton()->click();
    ASSERT_TRUE(pump([&] { return bar.trialResult()->text() == "9000"; }));
    // Entry 3 is gdtype: 2 for the time spread, where a plain future sent 0.
    EXPECT_EQ(queryOf(gateway.targets.value(0)).value(3), "gdtype=2");

    // Its quotes trade around a small difference, not the level of its months.
    quonda::QuoteAuxDriver quote;
    quote.bind(control->quoteSite());
    const std::int64_t reg = control->RegSymbol2(record.hInfo, 0xFFFF);
    quote.put_Handle(reg);
    // The field is NaN until the first quote arrives, and a comparison with NaN would fail, so the
    // test waits for a number first.
    ASSERT_TRUE(pump([&] { return !std::isnan(quote.GetData(7)); }));
    EXPECT_LT(quote.GetData(7), 100.0);
    control->CloseSymbol(reg, 0xFFFF);
}

} // namespace
