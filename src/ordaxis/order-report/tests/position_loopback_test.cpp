// The positions page over loopback: an order that the demo order server fills becomes, after
// the position query, a row of the positions page and of the profit page, which the quotes then
// keep priced.
#include "position_fixture.h"

#include "demo_accounts.h"
#include "ordaxis/core/order_send.h"
#include "brokel/tests/demo_order_server.h"

#include "platform/codepage.h"
#include "platform/tests/wait.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"

#include <filesystem>

namespace positiontest {
namespace {

using ordaxis::COrderReportDlg;
using platform::testing::pumpUntil;

platform::Variant text(const char* t)
{
    return platform::Variant::byRef(const_cast<char*>(t));
}

class PositionLoopback : public PositionTest {
protected:
    void SetUp() override
    {
        PositionTest::SetUp();
        market().add({1, 0, u"2330", u"Demo Electronics", u"", 1000, 2});
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);   // orders go without a confirmation
        control->sendMessage(ordaxis::WM_ORDER_PRESETCHANGED);
        const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
        const std::string folder = std::string(scratch ? scratch : "/tmp/ordaxis-tests") + "/orders";
        std::filesystem::create_directories(folder);
        control->SetOrderPath(folder.c_str());
        control->Init();
        sim = startDemoOrderServer();
        ASSERT_EQ(control->PraLogIn(0, "", std::string(ordersim::kDemoLoginId).c_str(), "demo1234", "127.0.0.1", sim->port()), 0);
        ASSERT_TRUE(pumpUntil([&] {
            return control->kernel().AccountList.GetCount() == 3 && control->kernel().ExchInfoList.GetCount() >= 2;
        }));
    }
    void TearDown() override
    {
        window.reset();
        PositionTest::TearDown();
        sim.reset();
    }
    void buy(const char* price, std::uint32_t lots)
    {
        ASSERT_EQ(control
                      ->call(ordaxis::ctrl::kSendStockOrder,
                             {platform::Variant(std::int8_t{'T'}), text("9A95"), text("0012345"),
                              platform::Variant(std::uint16_t{1}), platform::Variant(std::uint16_t{0}), text("2330"),
                              platform::Variant(std::int8_t{'C'}), platform::Variant(std::int8_t{'0'}),
                              platform::Variant(std::int8_t{'B'}), text(price), platform::Variant(lots)})
                      .toInt64(),
                  0);
    }
    // Every position asks the server for its commodity's risk grade, and the answer renames a
    // graded one: the demo server grades every commodity 2, which names the position by its
    // code and its name with a "*". A test that reads a name waits for those answers, whichever
    // comes first: the positions page or the grade.
    bool riskGradesAnswered()
    {
        return pumpUntil([&] { return control->kernel().RiskAnswersDue == 0; });
    }

    std::unique_ptr<ordersim::OrderSimServer> sim;
};

TEST_F(PositionLoopback, AFilledBuyBecomesAPricedPositionRow)
{
    open();
    window->show();
    ASSERT_EQ(window->accountCombo().count(), 2) << "the stock and the futures account";
    window->accountCombo().setCurrentIndex(0);
    window->OnAccountSelect();
    ASSERT_EQ(window->accounts()[0].kind, 'T');
    page(COrderReportDlg::IDC_PAGE_POSITIONS);
    EXPECT_EQ(list().GetItemCount(), 0);

    buy("900", 2000);   // 2,000 shares at a marketable price: filled at the next match
    ASSERT_TRUE(pumpUntil([&] { return control->kernel().ReportRows.GetCount() >= 1; }));
    sim->matchNow(0);
    ASSERT_TRUE(pumpUntil([&] { return control->kernel().ReportRows.GetAt(0)->reporttype == 8; }));
    control->GetOpenInterest('T', "9A95", "0012345");
    // The answer's 4114 rebuilds the page shown.
    ASSERT_TRUE(pumpUntil([&] { return list().GetItemCount() == 1; }));
    const auto* position = static_cast<const ordaxis::tagSETOPENINTERESTEVENTSTOCK*>(window->positionRecord(0));
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->Symbol.view(), "2330");
    EXPECT_NE(position->hQuote, 0);
    EXPECT_EQ(position->BuyStockBalanceToday, 2000);
    EXPECT_EQ(cell(0, 10), "2") << "two lots of 1,000 shares";
    EXPECT_EQ(cell(0, 12), "--") << "no quote yet";

    market().price(u"2330", 4, 612.5);
    quote(market().registrationOf(u"2330"));
    EXPECT_EQ(cell(0, 12), "612.50");
    EXPECT_EQ(cell(0, 13), "1,225,000");
    shot("position_loopback.png");

    page(COrderReportDlg::IDC_PAGE_PROFIT);
    ASSERT_EQ(list().GetItemCount(), 1);
    EXPECT_NE(cell(0, 0).indexOf("2330 Demo Electronics"), -1);
}

// The estimate after a fill: the order server gives the position its cost (the average fill
// price), so the profit page reckons the floating profit at the live price instead of "--". The
// symbol's name comes from a data centre that shows simplified characters: the position keeps it
// in traditional ones, which its code page can hold.
TEST_F(PositionLoopback, AFilledBuyIsEstimatedFromItsCostAtTheLivePriceAndKeepsItsName)
{
    market().add({1, 0, u"1103", u"光电", u"", 1000, 2});
    open();
    window->show();
    window->accountCombo().setCurrentIndex(0);
    window->OnAccountSelect();
    page(COrderReportDlg::IDC_PAGE_PROFIT);

    sim->setPrice("1103", 600);
    ASSERT_EQ(control
                  ->call(ordaxis::ctrl::kSendStockOrder,
                         {platform::Variant(std::int8_t{'T'}), text("9A95"), text("0012345"),
                          platform::Variant(std::uint16_t{1}), platform::Variant(std::uint16_t{0}), text("1103"),
                          platform::Variant(std::int8_t{'C'}), platform::Variant(std::int8_t{'0'}),
                          platform::Variant(std::int8_t{'B'}), text("610"), platform::Variant(std::uint32_t{2000})})
                  .toInt64(),
              0);
    ASSERT_TRUE(pumpUntil([&] {
        const auto& rows = control->kernel().ReportRows;
        return rows.GetCount() >= 1 && rows.GetAt(0)->reporttype == 8;
    }));
    control->GetOpenInterest('T', "9A95", "0012345");
    ASSERT_TRUE(pumpUntil([&] { return list().GetItemCount() == 1; }));
    ASSERT_TRUE(riskGradesAnswered());
    const auto* position = static_cast<const ordaxis::tagSETOPENINTERESTEVENTSTOCK*>(window->positionRecord(0));
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->StockMatchPrice, 600);
    EXPECT_EQ(position->Name.view(), platform::toNarrow(u"1103光電*")) << "graded 2";
    EXPECT_EQ(cell(0, 6), "600.00");
    EXPECT_EQ(cell(0, 7), "--") << "no price yet";

    market().price(u"1103", 4, 612.5);
    quote(market().registrationOf(u"1103"));
    EXPECT_EQ(cell(0, 7), "25,000") << "(612.50 - 600.00) x 2,000 shares";
    shot("position_loopback_profit.png");
}

// The positions page names a commodity as the data centre gives it for the user's language, as the
// profit page and the order windows' commodity fields do: the position keeps the name in its code
// page (晶成鋼鐵 for 晶成钢铁), and a simplified interface shows 晶成钢铁 all the same, also in
// the name its risk grade gives it.
TEST_F(PositionLoopback, ThePositionsPageNamesTheCommodityAsTheDataCentreGivesItForTheLanguage)
{
    const struct {
        const char* language;
        const char* code;
        const char16_t* name;   // as the data centre gives it in that language
    } cases[] = {{"2052", "2002", u"晶成钢铁"}, {"1028", "2006", u"晶成鋼鐵"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const ordaxistest::ScopedUiLanguage ui(c.language);
        for (const auto& earlier : cases)   // the earlier case's commodity, named for this language
            if (const std::int64_t h = market().handleOf(platform::toWide(earlier.code)))
                market().symbols[h].name = c.name;
        market().add({1, 0, platform::toWide(c.code), c.name, u"", 1000, 2});
        sim->setPrice(c.code, 50);
        ASSERT_EQ(control
                      ->call(ordaxis::ctrl::kSendStockOrder,
                             {platform::Variant(std::int8_t{'T'}), text("9A95"), text("0012345"),
                              platform::Variant(std::uint16_t{1}), platform::Variant(std::uint16_t{0}), text(c.code),
                              platform::Variant(std::int8_t{'C'}), platform::Variant(std::int8_t{'0'}),
                              platform::Variant(std::int8_t{'B'}), text("51"), platform::Variant(std::uint32_t{1000})})
                      .toInt64(),
                  0);
        ASSERT_TRUE(pumpUntil([&] {
            const auto& rows = control->kernel().ReportRows;
            for (int i = 0; i < rows.GetCount(); ++i)
                if (rows.GetAt(i)->Symbol.view() == c.code && rows.GetAt(i)->reporttype == 8)
                    return true;
            return false;
        }));
        open();
        window->show();
        window->accountCombo().setCurrentIndex(0);
        window->OnAccountSelect();
        page(COrderReportDlg::IDC_PAGE_POSITIONS);
        const auto rowOf = [&] {
            for (int i = 0; i < list().GetItemCount(); ++i) {
                const auto* p = static_cast<const ordaxis::tagSETOPENINTERESTEVENTSTOCK*>(window->positionRecord(i));
                if (p && p->Symbol.view() == c.code)
                    return i;
            }
            return -1;
        };
        control->GetOpenInterest('T', "9A95", "0012345");
        ASSERT_TRUE(pumpUntil([&] { return rowOf() >= 0; }));
        ASSERT_TRUE(riskGradesAnswered());
        const int row = rowOf();
        const auto* position = static_cast<const ordaxis::tagSETOPENINTERESTEVENTSTOCK*>(window->positionRecord(row));
        const std::u16string code = platform::toWide(c.code);
        EXPECT_EQ(position->Name.view(), platform::toNarrow(code + u"晶成鋼鐵*"))
            << "the record keeps its code page's form";
        EXPECT_EQ(cell(row, 0), QString::fromStdU16String(code + c.name + u"*"));
        shot((std::string("position_names_") + c.language + ".png").c_str());
        page(COrderReportDlg::IDC_PAGE_PROFIT);
        ASSERT_GE(rowOf(), 0);
        EXPECT_NE(cell(rowOf(), 0).indexOf(QString::fromStdU16String(c.name)), -1) << "the profit page names it alike";
        window.reset();
    }
}

} // namespace
} // namespace positiontest
