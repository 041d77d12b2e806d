/*
 * Maps a command to a page of the information service and builds that page's address. A constant
 * table holds one row per command; the frame looks a row up by command, takes window, kind and
 * caption source from it, and passes the same row back to have the address put together from host,
 * skin and language. Nothing here opens a window or keeps state, so a changed skin or language
 * simply means asking for the address again.
 */
#include "tessel/frame/market_pages.h"

#include "tessel/frame/frame_texts.h"
#include "tessel/frame/web_dlg.h"
#include "tessel/shell/frame_commands.h"

#include <algorithm>
#include <iterator>

namespace tessel {

namespace {

using T = TextFrom;

// The toolbar texts of the commands a button carries.
enum ToolText : int { TOOL_NEWS = 9, TOOL_GLOBAL_INDEX = 29, TOOL_RISK = 34, TOOL_FINANCIAL = 43 };
// The function texts of the brokers' opinions and the consultants.
enum FuncCaption : int { FUNC_OPINION = 11, FUNC_CONSULTANT = 12 };

// Kind shared by the news index and the invest pages; the other rows use their own command as
// kind, which keeps their kinds apart.
constexpr int kMarketKind = CWebDlg::kMarketKind;

// Each path ends in "bgcolor=" because the skin word is appended directly to it; a new query
// parameter has to go before that. The command must be unique, since the lookup stops at the first
// match.
constexpr MarketPage kPages[] = {
    {ID_NEWS_INDEX, 1, kMarketKind, "/news/index.phtml?bgcolor=", true, T::Tool, TOOL_NEWS},
    {ID_OPINION, 1, ID_OPINION, "/market/opinion.phtml?bgcolor=", true, T::Func, FUNC_OPINION},
    {ID_CONSULTANT, 1, ID_CONSULTANT, "/market/consultant.phtml?bgcolor=", true, T::Func, FUNC_CONSULTANT},
    {ID_SECTORS, 1, ID_SECTORS, "/market/sectors.phtml?bgcolor=", true, T::Menu, MENU_SECTORS},
    {ID_RANKING_FIRST, 1, ID_RANKING_FIRST, "/rank/list.phtml?type=up&bgcolor=", true, T::Menu, MENU_RANKING_FIRST},
    {ID_RANKING_FIRST + 1, 1, ID_RANKING_FIRST + 1, "/rank/list.phtml?type=down&bgcolor=", true, T::Menu, MENU_RANKING_FIRST + 1},
    {ID_RANKING_FIRST + 2, 1, ID_RANKING_FIRST + 2, "/rank/list.phtml?type=volume&bgcolor=", true, T::Menu, MENU_RANKING_FIRST + 2},
    {ID_RANKING_FIRST + 3, 1, ID_RANKING_FIRST + 3, "/rank/list.phtml?type=value&bgcolor=", true, T::Menu, MENU_RANKING_FIRST + 3},
    {ID_RANKING_FIRST + 4, 1, ID_RANKING_FIRST + 4, "/rank/list.phtml?type=limitup&bgcolor=", true, T::Menu, MENU_RANKING_FIRST + 4},
    {ID_RANKING_LAST, 1, ID_RANKING_LAST, "/rank/list.phtml?type=limitdown&bgcolor=", true, T::Menu, MENU_RANKING_FIRST + 5},
    {ID_GLOBAL_INDEX, 1, ID_GLOBAL_INDEX, "/market/global.phtml?bgcolor=", true, T::Tool, TOOL_GLOBAL_INDEX},
    {ID_MARKET_OVERVIEW, 1, ID_MARKET_OVERVIEW, "/market/overview.phtml?bgcolor=", true, T::Menu, MENU_MARKET_OVERVIEW},
    // The two RSS groups are lists of other sites' headlines: no language of their own.
    {ID_RSS_FIRST, 1, ID_RSS_FIRST, "/rss/list.phtml?group=5&bgcolor=", false, T::Menu, MENU_RSS_FIRST},
    {ID_RSS_LAST, 1, ID_RSS_LAST, "/rss/list.phtml?group=1&bgcolor=", false, T::Menu, MENU_RSS_FIRST + 1},
    {ID_INVEST_PAGE_FIRST, 1, kMarketKind, "/invest/report.phtml?id=1&bgcolor=", true, T::Menu, MENU_INVEST_PAGE_FIRST},
    {ID_INVEST_PAGE_FIRST + 1, 1, kMarketKind, "/invest/report.phtml?id=2&bgcolor=", true, T::Menu, MENU_INVEST_PAGE_FIRST + 1},
    {ID_INVEST_PAGE_FIRST + 2, 1, kMarketKind, "/invest/report.phtml?id=3&bgcolor=", true, T::Menu, MENU_INVEST_PAGE_FIRST + 2},
    {ID_INVEST_PAGE_FIRST + 3, 1, kMarketKind, "/invest/report.phtml?id=4&bgcolor=", true, T::Menu, MENU_INVEST_PAGE_FIRST + 3},
    {ID_INVEST_PAGE_FIRST + 4, 1, kMarketKind, "/invest/report.phtml?id=5&bgcolor=", true, T::Menu, MENU_INVEST_PAGE_FIRST + 4},
    {ID_INVEST_PAGE_FIRST + 5, 1, kMarketKind, "/invest/report.phtml?id=6&bgcolor=", true, T::Menu, MENU_INVEST_PAGE_FIRST + 5},
    {ID_INVEST_PAGE_FIRST + 6, 1, kMarketKind, "/invest/report.phtml?id=7&bgcolor=", true, T::Menu, MENU_INVEST_PAGE_FIRST + 6},
    {ID_INVEST_PAGE_FIRST + 7, 1, kMarketKind, "/invest/report.phtml?id=8&bgcolor=", true, T::Menu, MENU_INVEST_PAGE_FIRST + 7},
    {ID_INVEST_PAGE_FIRST + 8, 1, kMarketKind, "/invest/report.phtml?id=9&bgcolor=", true, T::Menu, MENU_INVEST_PAGE_FIRST + 8},
    {ID_INVEST_PAGE_LAST, 1, kMarketKind, "/invest/report.phtml?id=10&bgcolor=", true, T::Menu, MENU_INVEST_PAGE_FIRST + 9},
    {ID_INDICATOR_SCREENING, 2, ID_INDICATOR_SCREENING, "/screen/indicator.phtml?bgcolor=", true, T::Menu, MENU_INDICATOR_SCREENING},
    {ID_FINANCIAL_QUERY, 2, ID_FINANCIAL_QUERY, "/screen/financial.phtml?bgcolor=", true, T::Tool, TOOL_FINANCIAL},
    {ID_RISK_REVIEW, 2, ID_RISK_REVIEW, "/screen/risk.phtml?bgcolor=", true, T::Tool, TOOL_RISK},
};

} // namespace

// The span views a constant table, so it and pointers to its rows stay valid for the whole run.
std::span<const MarketPage> MarketPages() { return kPages; }

const MarketPage* FindMarketPage(int command)
{
    // A linear search in table order; the pointer returned leads into the table itself, so the
    // caller must not delete it.
    const auto it = std::find_if(std::begin(kPages), std::end(kPages), [command](const MarketPage& p) { return p.command == command; });
    return it == std::end(kPages) ? nullptr : &*it;
}

QString MarketPageAddress(const MarketPage& page, const InfoHosts& hosts, int skin, const QString& language)
{
    // The base is tested first, so a caller gets an empty string to check for and not a bare path
    // without a host.
    const QString base = InfoBase(hosts.info);
    if (base.isEmpty())
        return QString();
    // For ID_OPINION and the suffix "&lang=tw" this gives base, "/market/opinion.phtml?bgcolor=",
    // skin word, "&lang=tw". For ID_RSS_FIRST the suffix is dropped and the address ends with the
    // skin word. The suffix brings its own "&", so none is added here.
    return base + QLatin1String(page.before) + SkinWord(skin) + (page.language ? language : QString());
}

} // namespace tessel
