// The futures and options order forms against the demo servers: header texts, prices, the
// trading hours, the grid of two legs and its fills, and each form's log line.
#include "order_entry_fixture.h"

#include "basic/tests/caption_check.h"
#include "ordaxis/core/confirmation_scope.h"
#include "ordaxis/core/tests/button_captions.h"
#include "ordaxis/order-entry/dlg_chioce_proxy.h"
#include "ordaxis/order-entry/dlg_option_proxy.h"
#include "ordaxis/order-entry/proxy_texts.h"
#include "ordaxis/order-entry/register_order_entry.h"

#include <QLabel>

#include <optional>

using namespace ordaxis;
using namespace ordertest;

namespace {

// The stored bytes go through wide text and back to narrow, the form the expected log lines are
// built in. The view is given the size, so it does not rely on a terminator.
std::string nameOf(const quotesim::USymbol& u)
{
    return platform::toNarrow(platform::toWide(std::string_view(u.name.constData(), u.name.size())));
}

// The symbols are borrowed from the demo market's list, not owned, and SetUp refills them for each
// test. The tests send through send() and end a form with close() or by confirming it, so that one
// confirmation is open at a time.
class FuturesAndOptions : public LiveOrders {
protected:
    void SetUp() override
    {
        // Registration comes before the base SetUp: a control gets the order windows that are
        // registered when it is made.
        RegisterOrderEntryWindows(OrderWindowFactories::process());
        LiveOrders::SetUp();
        future = &symbolOf(quotesim::SymbolKind::Future, 2);
        // Takes the first two options still listed, in market order. They may be calls or puts of
        // any strike, so the tests read poc and the dates from the symbols and assume neither.
        for (const quotesim::USymbol& u : market->market.symbols())
            if (u.kind == quotesim::SymbolKind::Option && !u.deleted && options.size() < 2)
                options.push_back(&u);
        ASSERT_EQ(options.size(), 2u);
    }
    // Sends one buy order of 2 lots, ROD and LMT, and returns the form it opened. The defaults
    // make a single order; a combination needs symbol2 together with fTimes 1, while mtType names
    // its kind. The result is null when no form of this type opened, so callers assert on it
    // first.
    ConfirmationForm* send(char tran, const quotesim::USymbol& leg1, const char* symbol2, char oType,
                           const char* price, char mtType = ' ', std::int32_t fTimes = 0, const char* orderInfo = "H",
                           char buySell2 = ' ')
    {
        const std::int32_t result =
            control->SendFutureOrder('F', "F000000", "9801234", static_cast<std::uint16_t>(leg1.exch), 0,
                                     leg1.code.constData(), tran, oType, 'B', "ROD", "LMT", 'N', price, 2, symbol2,
                                     buySell2, mtType, fTimes, orderInfo, "AT");
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_EQ(result, 0);
        // Options and futures confirmations are looked up under separate kinds, so the form is
        // sought by the same tran the order was sent with.
        return dynamic_cast<ConfirmationForm*>(
            control->confirmationOf(tran == 'O' ? kConfirmOption : kConfirmFutures));
    }
    // Rejects the form and waits until the control counts no open confirmation. The pointer must
    // not be used afterwards. A failed ASSERT here leaves only this helper, not the calling test.
    void close(ConfirmationForm* form)
    {
        form->OnReject();
        ASSERT_TRUE(pump([this] { return control->openConfirmations() == 0; }));
    }
    // Reads the Traditional Chinese column whatever the interface language is, so a comparison
    // with it holds only while the form is shown in that language.
    static std::u16string futuresText(int n) { return proxytexts::kFutures[n].traditional; }
    static std::u16string optionsText(int n) { return proxytexts::kOptions[n].traditional; }

    const quotesim::USymbol* future = nullptr;
    std::vector<const quotesim::USymbol*> options;
};

// The notice under the sheet wraps to more lines in English than the form's template gives it: the
// form grows to show it whole.
TEST_F(FuturesAndOptions, EveryButtonHasACaptionInEnglishAndInChineseAndNoCaptionIsCut)
{
    for (const char* language : {"1033", "2052", "1028"}) {
        // The language must be set before send(), as the form is created inside its scope; the
        // scope ends with each pass, before the next language is set.
        ScopedUiLanguage ui(language);
        for (const char tran : {'T', 'O'}) {
            ConfirmationForm* form = send(tran, tran == 'T' ? *future : *options[0], "", '0', tran == 'T' ? "17250" : "55");
            ASSERT_NE(form, nullptr) << language << " " << tran;
            EXPECT_EQ(uncaptionedButtons(*form), std::vector<std::string>()) << language << " " << tran;
            EXPECT_EQ(captioncheck::cutCaptions(*form), std::vector<std::string>()) << language << " " << tran;
            // Chinese captions count as an error only under 1033; in the other two languages they
            // are what the buttons should show.
            if (std::string(language) == "1033") {
                EXPECT_EQ(chineseCaptionedButtons(*form), std::vector<std::string>()) << tran;
            }
            close(form);
        }
    }
}

TEST_F(FuturesAndOptions, TheFuturesFormsTextsAndHours)
{
    // A day-trade order of a strategy gets the liquidity warning, not the strategy's.
    auto* form = dynamic_cast<DlgOptionProxy*>(send('T', *future, "", '2', "T0", '2', 0, "S1"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->riskStatic()->text().toStdU16String(), futuresText(26));
    EXPECT_EQ(form->priceText().toStdU16String(), u"範圍市價");
    // The form is drawn before displayTexts() is read, here and in the other tests; keep that
    // order in new checks.
    form->grabForm();
    EXPECT_EQ(form->displayTexts()[DlgOptionProxy::kCombination], platform::toNarrow(u"時間價差"));
    EXPECT_EQ(form->displayTexts()[DlgOptionProxy::kPositionEffect], platform::toNarrow(u"當沖"));
    close(form);

    // The commodity's own entry wins over an "ALL" entry before it.
    for (const auto& [extra, hours] : {std::pair{"ALL", "08:45-13:45"}, std::pair{future->comn.constData(), "15:00-05:00"}}) {
        // The two entries differ only in ExtraType and hours, and both match the order's kind and
        // exchange. The hours shown therefore tell which entry was chosen: 15:00-05:00 is the
        // commodity's, although "ALL" was added first.
        tagSETEXCHINFOEVENT* e = control->kernel().ExchInfoList.Add();
        e->TranType = 'T';
        e->mExch = 2;
        e->ExtraType.Assign(extra);
        e->ExchTime.Assign(hours);
        e->TradeDate = 20240103;
    }
    // The same strategy order without the day trade now gets the strategy's own warning. "M0" is
    // shown as it stands, where "T0" was replaced by words, and mtType '1' with fTimes 0 leaves
    // the combination text empty.
    form = dynamic_cast<DlgOptionProxy*>(send('T', *future, "", '0', "M0", '1', 0, "S1"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->riskStatic()->text().toStdU16String(), futuresText(23));
    EXPECT_EQ(form->priceText(), QStringLiteral("M0"));
    form->grabForm();
    EXPECT_EQ(form->hoursText(), QStringLiteral("15:00-05:00"));
    EXPECT_EQ(form->displayTexts()[DlgOptionProxy::kCombination], "");
    close(form);
}

TEST_F(FuturesAndOptions, TheFuturesFormLogsItsLineInBothLayouts)
{
    // The clock fixes both the file's name and the stamp in the line. Date and time are joined
    // without padding: 20240115 and 93005 give "2024011593005", with no zero before the 9.
    ASSERT_TRUE(serverClock(20240115, 93005));
    const std::string file = logPath("20240115-F000000-9801234.txt");
    // The file is compared whole at the end, so lines left by an earlier run must go first.
    std::filesystem::remove(file);
    for (int variant : {1, 2}) {
        // The variant is needed only while the form is created. The optional lets the scope end
        // right after send() while the form stays in use, and the layout check below shows that
        // the form keeps its variant.
        std::optional<ConfirmationScope> scope(std::in_place, *control, variant);
        auto* form = dynamic_cast<DlgOptionProxy*>(send('T', *future, "", '0', "17250"));
        scope.reset();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->largeLayout(), variant == 2);
        // The confirm command is sent only once the form accepts it.
        ASSERT_TRUE(pump([form] { return form->confirmEnabled(); }));
        const QImage shot = form->grabForm();
        shot.save(QString::fromStdString(scratchFolder("shots") + (variant == 1 ? "/futures-form-standard.png"
                                                                                : "/futures-form-large.png")));
        // The sheet is white, the buy side is written in red.
        EXPECT_EQ(shot.pixelColor(15, 15), QColor(Qt::white));
        // The form groups the thousands, but the log line below keeps the price as it was sent,
        // 17250.
        EXPECT_EQ(form->priceText(), QStringLiteral("17,250"));
        // Confirms by the window command; the options test clicks the button instead, so both ways
        // are covered.
        platform::sendMessage(form->handle(), WM_COMMAND, COrdaxisApp::kCmdEnter, 0);
        ASSERT_TRUE(pump([this] { return control->openConfirmations() == 0; }));
    }
    ASSERT_TRUE(pump([this] { return ordersReceived() == 2; }));
    // The layout leaves no trace in the log: both orders must give this same line, so the file is
    // the line twice. Code and name stand together without a space, and a space precedes the line
    // end.
    const std::string line = "F 2024011593005 " + holderOf("FM") + " " + tradingDateText() + " F000000-9801234 B " + future->code.toStdString() +
                             nameOf(*future) + " " + platform::toNarrow(u"一般單式") + " 2 17250 " +
                             lastDateOf(*future) + " ROD \r\n";
    EXPECT_EQ(readFile(file), line + line);
}

TEST_F(FuturesAndOptions, ASingleOptionAndASpreadInTheGrid)
{
    const quotesim::USymbol& leg1 = *options[0];
    const quotesim::USymbol& leg2 = *options[1];
    auto* form = dynamic_cast<DlgChioceProxy*>(send('O', leg1, "", '0', "55"));
    ASSERT_NE(form, nullptr);
    const QImage single = form->grabForm();
    single.save(QString::fromStdString(scratchFolder("shots") + "/options-form-single.png"));
    EXPECT_FALSE(form->combination());
    // Column 0 is leg 1, column 2 is leg 2 and column 1 stands between them. A single order has
    // its price, 55, in row 7 of leg 1, and the column of the missing leg is filled with "--" or a
    // notice.
    EXPECT_EQ(form->gridColumn(0)[1], QStringLiteral("買進"));
    EXPECT_EQ(form->gridColumn(1)[1], QStringLiteral("--"));
    EXPECT_EQ(form->gridColumn(2)[1].toStdU16String(), optionsText(21));
    EXPECT_EQ(form->gridColumn(0)[7], QStringLiteral("55"));
    EXPECT_EQ(form->gridColumn(2)[5], QStringLiteral("--"));
    EXPECT_EQ(form->gridColumn(2)[6], QStringLiteral("--"));
    // Which option comes first depends on the demo market, so the expected word follows the
    // symbol.
    EXPECT_EQ(form->gridColumn(0)[5], leg1.poc == "C" ? QStringLiteral("Call") : QStringLiteral("Put"));
    EXPECT_EQ(form->gridColumn(0)[8].toStdString(), lastDateOf(leg1));
    // Row 1: the buy side red, the missing leg cyan; rows below orange and light cyan.
    EXPECT_EQ(single.pixelColor(form->legFill(1, 0).topLeft() + QPoint(2, 2)), QColor(255, 0, 0));
    // legFill() counts the legs 0 and 1, unlike gridColumn(), where leg 2 is column 2. The point
    // lies two pixels inside the fill, clear of its edge.
    EXPECT_EQ(single.pixelColor(form->legFill(1, 1).topLeft() + QPoint(2, 2)), QColor(0, 255, 255));
    EXPECT_EQ(single.pixelColor(form->legFill(4, 0).topLeft() + QPoint(2, 2)), QColor(255, 153, 51));
    EXPECT_EQ(single.pixelColor(form->legFill(4, 1).topLeft() + QPoint(2, 2)), QColor(153, 255, 255));
    close(form);

    // FTimes 1 without a second symbol is drawn as a single order.
    form = dynamic_cast<DlgChioceProxy*>(send('O', leg1, "", '0', "55", '1', 1));
    ASSERT_NE(form, nullptr);
    form->grabForm();
    EXPECT_FALSE(form->combination());
    close(form);

    {
        // The scope covers just the call that creates the form; the large layout remains after it.
        ConfirmationScope large(*control, 2);
        form = dynamic_cast<DlgChioceProxy*>(send('O', leg1, leg2.code.constData(), '1', "12", '1', 1, "H", 'S'));
    }
    ASSERT_NE(form, nullptr);
    const QImage spread = form->grabForm();
    spread.save(QString::fromStdString(scratchFolder("shots") + "/options-form-spread-large.png"));
    EXPECT_TRUE(form->combination());
    EXPECT_EQ(form->displayTexts()[DlgChioceProxy::kCombination], platform::toNarrow(u"價格價差"));
    // A combination has one price for both legs: 12 stands in the middle column of row 1, and row
    // 7 shows "--" for each leg.
    EXPECT_EQ(form->gridColumn(1)[1], QStringLiteral("12"));
    EXPECT_EQ(form->gridColumn(2)[1], QStringLiteral("賣出"));
    EXPECT_EQ(form->gridColumn(0)[7], QStringLiteral("--"));
    EXPECT_EQ(form->gridColumn(2)[7], QStringLiteral("--"));
    EXPECT_EQ(form->gridColumn(2)[6], QStringLiteral("2"));
    // Leg 2 sells, so its side is green; below it, a leg that exists has the same orange as leg 1
    // had in the single order.
    EXPECT_EQ(spread.pixelColor(form->legFill(1, 1).topLeft() + QPoint(2, 2)), QColor(136, 216, 108));
    EXPECT_EQ(spread.pixelColor(form->legFill(4, 1).topLeft() + QPoint(2, 2)), QColor(255, 153, 51));
    close(form);
}

TEST_F(FuturesAndOptions, TheOptionsFormLogsBothLegs)
{
    ASSERT_TRUE(serverClock(20240115, 93005));
    const std::string file = logPath("20240115-F000000-9801234.txt");
    std::filesystem::remove(file);
    const quotesim::USymbol& leg1 = *options[0];
    const quotesim::USymbol& leg2 = *options[1];
    // The options trade code's exchange state came after the login: its trading date is logged.
    ASSERT_TRUE(pump([this] {
        const auto& states = control->kernel().ExchInfoList;
        for (int i = 0; i < states.GetCount(); ++i)
            if (states.GetAt(i)->TranType == 'O')
                return true;
        return false;
    }));
    // Read only after the wait above, once the options entry is in the list, so that it is the
    // date the log will use.
    const std::string tradingDate = tradingDateText();
    auto* form = dynamic_cast<DlgChioceProxy*>(send('O', leg1, leg2.code.constData(), '0', "12", '1', 1, "H", 'S'));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(pump([form] { return form->confirmEnabled(); }));
    form->grabForm();
    // A copy, taken before the click, so the expected line does not read the form after it has
    // been confirmed.
    const std::vector<std::string> d = form->displayTexts();
    form->okButton()->click();
    ASSERT_TRUE(pump([this] { return ordersReceived() == 1; }));
    // Each pair of fields gives leg 1 before leg 2. Months and strikes are taken from the form, so
    // for these the test proves that log and form agree, not what the values are.
    const std::string line = "F 2024011593005 " + holderOf("FM") + " " + tradingDate + " F000000-9801234 B S " + leg1.code.toStdString() +
                             nameOf(leg1) + " " + leg2.code.toStdString() + nameOf(leg2) + " " +
                             d[DlgChioceProxy::kMonth1] + " " + d[DlgChioceProxy::kMonth2] + " " +
                             d[DlgChioceProxy::kStrike1] + " " + d[DlgChioceProxy::kStrike2] + " " +
                             (leg1.poc == "C" ? "Call" : "Put") + " " + (leg2.poc == "C" ? "Call" : "Put") + " " +
                             platform::toNarrow(u"價格價差") + " 2 12 " + lastDateOf(leg1) + " " + lastDateOf(leg2) +
                             " ROD \r\n";
    EXPECT_EQ(readFile(file), line);
}

} // namespace
