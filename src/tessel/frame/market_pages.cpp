#include "tessel/frame/market_pages.h"

#include "tessel/frame/frame_texts.h"
#include "tessel/frame/web_dlg.h"

#include <algorithm>
#include <iterator>

namespace tessel {

namespace {

using T = TextFrom;

// The toolbar texts of the commands a button carries.
enum ToolText : int { TOOL_NEWS = 9, TOOL_GLOBAL_INDEX = 29, TOOL_RISK = 34, TOOL_FINANCIAL = 43 };
// The function texts of the brokers' opinions and the consultants.
enum FuncCaption : int { FUNC_OPINION = 11, FUNC_CONSULTANT = 12 };

constexpr int kMarketKind = CWebDlg::kMarketKind;

constexpr MarketPage kPages[] = {
    {140, 1, kMarketKind, "/news/index.phtml?bgcolor=", true, T::Tool, TOOL_NEWS},
    {32973, 1, 32973, "/market/opinion.phtml?bgcolor=", true, T::Func, FUNC_OPINION},
    {32974, 1, 32974, "/market/consultant.phtml?bgcolor=", true, T::Func, FUNC_CONSULTANT},
    {32978, 1, 32978, "/market/sectors.phtml?bgcolor=", true, T::Menu, MENU_SECTORS},
    {32979, 1, 32979, "/rank/list.phtml?type=up&bgcolor=", true, T::Menu, MENU_RANKING_FIRST},
    {32980, 1, 32980, "/rank/list.phtml?type=down&bgcolor=", true, T::Menu, MENU_RANKING_FIRST + 1},
    {32981, 1, 32981, "/rank/list.phtml?type=volume&bgcolor=", true, T::Menu, MENU_RANKING_FIRST + 2},
    {32982, 1, 32982, "/rank/list.phtml?type=value&bgcolor=", true, T::Menu, MENU_RANKING_FIRST + 3},
    {32983, 1, 32983, "/rank/list.phtml?type=limitup&bgcolor=", true, T::Menu, MENU_RANKING_FIRST + 4},
    {32984, 1, 32984, "/rank/list.phtml?type=limitdown&bgcolor=", true, T::Menu, MENU_RANKING_FIRST + 5},
    {40006, 1, 40006, "/market/global.phtml?bgcolor=", true, T::Tool, TOOL_GLOBAL_INDEX},
    {40012, 1, 40012, "/market/overview.phtml?bgcolor=", true, T::Menu, MENU_MARKET_OVERVIEW},
    // The two RSS groups are lists of other sites' headlines: no language of their own.
    {33158, 1, 33158, "/rss/list.phtml?group=5&bgcolor=", false, T::Menu, MENU_RSS_FIRST},
    {33159, 1, 33159, "/rss/list.phtml?group=1&bgcolor=", false, T::Menu, MENU_RSS_FIRST + 1},
    {33258, 1, kMarketKind, "/invest/report.phtml?id=1&bgcolor=", true, T::Menu, MENU_INVEST_PAGE_FIRST},
    {33259, 1, kMarketKind, "/invest/report.phtml?id=2&bgcolor=", true, T::Menu, MENU_INVEST_PAGE_FIRST + 1},
    {33260, 1, kMarketKind, "/invest/report.phtml?id=3&bgcolor=", true, T::Menu, MENU_INVEST_PAGE_FIRST + 2},
    {33261, 1, kMarketKind, "/invest/report.phtml?id=4&bgcolor=", true, T::Menu, MENU_INVEST_PAGE_FIRST + 3},
    {33262, 1, kMarketKind, "/invest/report.phtml?id=5&bgcolor=", true, T::Menu, MENU_INVEST_PAGE_FIRST + 4},
    {33263, 1, kMarketKind, "/invest/report.phtml?id=6&bgcolor=", true, T::Menu, MENU_INVEST_PAGE_FIRST + 5},
    {33264, 1, kMarketKind, "/invest/report.phtml?id=7&bgcolor=", true, T::Menu, MENU_INVEST_PAGE_FIRST + 6},
    {33265, 1, kMarketKind, "/invest/report.phtml?id=8&bgcolor=", true, T::Menu, MENU_INVEST_PAGE_FIRST + 7},
    {33266, 1, kMarketKind, "/invest/report.phtml?id=9&bgcolor=", true, T::Menu, MENU_INVEST_PAGE_FIRST + 8},
    {33267, 1, kMarketKind, "/invest/report.phtml?id=10&bgcolor=", true, T::Menu, MENU_INVEST_PAGE_FIRST + 9},
    {33030, 2, 33030, "/screen/indicator.phtml?bgcolor=", true, T::Menu, MENU_INDICATOR_SCREENING},
    {35002, 2, 35002, "/screen/financial.phtml?bgcolor=", true, T::Tool, TOOL_FINANCIAL},
    {50003, 2, 50003, "/screen/risk.phtml?bgcolor=", true, T::Tool, TOOL_RISK},
};

} // namespace

const MarketPage* FindMarketPage(int command)
{
    const auto it = std::find_if(std::begin(kPages), std::end(kPages), [command](const MarketPage& p) { return p.command == command; });
    return it == std::end(kPages) ? nullptr : &*it;
}

QString MarketPageAddress(const MarketPage& page, const InfoHosts& hosts, int skin, const QString& language)
{
    const QString base = InfoBase(hosts.info);
    if (base.isEmpty())
        return QString();
    return base + QLatin1String(page.before) + SkinWord(skin) + (page.language ? language : QString());
}

} // namespace tessel
