// A trading logout and a new login against the demo servers: the day's orders come back to every
// report list, the order-and-account window's reports, the order report window's and the foreign
// reports and positions window's (the one left open across the logout and one opened after the
// login), as they were before the logout; in the default edition and in the foreign edition.
#include "foreign_fixture.h"

#include "../../accounts/tests/stock_orders.h"

#include "basic/controls/kt_listctrl.h"
#include "ordaxis/accounts/dlg_money_query.h"
#include "ordaxis/accounts/register_accounts.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/foreign/immediate_back.h"
#include "ordaxis/order-report/order_report_dlg.h"

#include <QTabBar>

#include <functional>

using namespace foreigntest;
using ordaxis::CImmediateBack;
using ordaxis::DlgMoneyQuery;

namespace {

struct Run {
    const char* edition;
    const char* language;
};

class ReloginReports : public ForeignTicket, public ::testing::WithParamInterface<Run> {
protected:
    void SetUp() override
    {
        ordaxis::RegisterAccountWindows(ordaxis::OrderWindowFactories::process());
        ForeignTicket::SetUp();
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);   // stock orders go without a confirmation
        control->sendMessage(ordaxis::WM_ORDER_PRESETCHANGED);
    }
    std::string edition() const override { return GetParam().edition; }
    bool foreignEdition() const { return std::string(GetParam().edition) == "BRYX"; }

    // Every row of a list as its cells read, top to bottom.
    static std::vector<std::string> rows(const basic::KtListCtrl& list, const std::vector<int>& skipped = {})
    {
        std::vector<std::string> out;
        for (int r = 0; r < list.GetItemCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list.GetColumnCount(); ++c)
                if (std::find(skipped.begin(), skipped.end(), c) == skipped.end())
                    cells << list.GetItemText(r, c);
            out.push_back(cells.join(QLatin1Char('|')).toStdString());
        }
        return out;
    }
    // The positions tab's rows without the cells the live price rewrites (price, differences, P/L).
    static std::vector<std::string> positionRows(const CImmediateBack& w) { return rows(*w.list(), {11, 14, 15, 16}); }
    const ordaxis::tagSETACCOUNTEVENT* foreignAccount() const
    {
        const ordaxis::AccountEventList& accounts = control->kernel().AccountList;
        for (int i = 0; i < accounts.GetCount(); ++i)
            if (accounts.GetAt(i)->AccountType == 'S')
                return accounts.GetAt(i);
        return nullptr;
    }
    // Logs out, runs `loggedOut` while no account is logged in, and logs in again.
    void logOutAndIn(const std::function<void()>& loggedOut)
    {
        MV_OrderLogout();
        ASSERT_TRUE(pump([this] { return control->kernel().Connected == 0; }));
        loggedOut();
        const std::string id(ordersim::kDemoLoginId);
        ASSERT_EQ(control->PraLogIn(0, "", id.c_str(), "demo1234", "127.0.0.1", sim->port()), 0);
        ASSERT_TRUE(pump([this] { return control->kernel().AccountList.GetCount() == 3; }));
        ordaxis::COrdaxisApp::instance().loggedIn = true;   // as the login dialog leaves it
    }
    QString shot(const char* name) const
    {
        return QStringLiteral("relogin-%1-%2-%3.png")
            .arg(QString::fromLatin1(*GetParam().edition ? GetParam().edition : "default"), QString::fromLatin1(name),
                 QString::fromLatin1(GetParam().language));
    }

    ScopedUiLanguage language{GetParam().language};
};

} // namespace

TEST_P(ReloginReports, EveryReportListHoldsTheDaysOrdersAgainAfterALogoutAndANewLogin)
{
    DlgMoneyQuery money(*control, true);
    money.resize(1000, 600);
    money.show();
    // A stock bought above the market: filled at once.
    accountstest::sendStockLimit(*control, symbolOf(quotesim::SymbolKind::Stock, 1), 'B', "9990", 1000);
    const auto& stockReports = control->kernel().ReportRows;
    ASSERT_TRUE(pump([&] { return stockReports.GetCount() == 1 && stockReports.GetAt(0)->mqty == 1000; }));

    DlgForeignOrder* ticket = nullptr;
    CImmediateBack* open = nullptr;
    std::vector<std::string> foreignBefore, positionsBefore;
    if (foreignEdition()) {
        ticket = openTicket();
        ASSERT_NE(ticket, nullptr);
        ASSERT_NO_FATAL_FAILURE(buyTwoThroughTheTicket(*ticket));
        sim->setPrice("OEI2612", 1000);   // under the buy: filled
        const auto& foreignReports = control->kernel().ReportRowsS;
        ASSERT_TRUE(pump([&] { return foreignReports.GetCount() == 1 && foreignReports.GetAt(0)->mqty == 2; }));
        const auto& positions = control->kernel().FuturesPositionsS;
        ASSERT_TRUE(pump([&] { return positions.GetCount() == 1 && positions.GetAt(0)->OILongToday == 2; }));
        ticket->OnImmediate(DlgForeignOrder::IDC_POSITIONS);
        open = ticket->immediateWindow();
        ASSERT_NE(open, nullptr);
        positionsBefore = positionRows(*open);
        ASSERT_EQ(positionsBefore.size(), 1u);
        ticket->OnImmediate(DlgForeignOrder::IDC_REPORTS);
        foreignBefore = rows(*open->list());
        ASSERT_EQ(foreignBefore.size(), 1u);
    }
    money.OnReportPage();
    const std::vector<std::string> stockBefore = rows(money.reportList());
    ASSERT_EQ(stockBefore.size(), 1u);
    ordaxis::COrderReportDlg reports(*control, nullptr);
    reports.resize(1000, 500);
    reports.show();
    reports.ShowReportsPage();
    const std::vector<std::string> reportWindowBefore = rows(reports.reportList());
    ASSERT_EQ(reportWindowBefore.size(), 1u);

    // The logout empties the lists: the control forgot the records their rows showed.
    ASSERT_NO_FATAL_FAILURE(logOutAndIn([&] {
        EXPECT_EQ(money.reportList().GetItemCount(), 0);
        EXPECT_EQ(reports.reportList().GetItemCount(), 0);
        if (open) {
            EXPECT_EQ(open->list()->GetItemCount(), 0);
        }
    }));
    // The server answers the new login's queries with the day's reports, which refill the lists.
    EXPECT_TRUE(pump([&] { return rows(money.reportList()) == stockBefore; }));
    EXPECT_EQ(rows(money.reportList()), stockBefore);
    shoot(&money, shot("accounts"));
    EXPECT_TRUE(pump([&] { return rows(reports.reportList()) == reportWindowBefore; }));
    EXPECT_EQ(rows(reports.reportList()), reportWindowBefore);
    shoot(&reports, shot("order-reports"));
    if (!foreignEdition())
        return;
    EXPECT_TRUE(pump([&] { return rows(*open->list()) == foreignBefore; }));
    EXPECT_EQ(rows(*open->list()), foreignBefore) << "the window left open across the logout";
    open->resize(1500, 300);
    shoot(open, shot("foreign-reports"));

    const ordaxis::tagSETACCOUNTEVENT* account = foreignAccount();
    ASSERT_NE(account, nullptr);
    CImmediateBack opened(*control, true, nullptr);
    opened.setAccount(account);
    opened.show();
    opened.resize(1500, 300);   // a size after the first, which the window leaves to its template
    opened.selectTab(0);
    EXPECT_EQ(rows(*opened.list()), foreignBefore) << "a window opened after the login";
    opened.selectTab(1);
    EXPECT_TRUE(pump([&] { return positionRows(opened) == positionsBefore; }));
    EXPECT_EQ(positionRows(opened), positionsBefore);
    shoot(&opened, shot("foreign-positions"));
}

INSTANTIATE_TEST_SUITE_P(Editions, ReloginReports,
                         ::testing::Values(Run{"", "2052"}, Run{"BRYX", "1033"}, Run{"BRYX", "1028"}),
                         [](const ::testing::TestParamInfo<Run>& info) {
                             return std::string(*info.param.edition ? info.param.edition : "Default") + "_" +
                                    info.param.language;
                         });
