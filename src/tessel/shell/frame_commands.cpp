/*
 * Holds the table that pairs each listed command id with what the frame needs before it carries
 * the command out, and the two ways to read it: the whole table as a span, or one row by id. The
 * table is constant and built at compile time, so readers share it without any set-up or locking.
 * A compile-time check keeps ids unique, which lets a lookup stop at its first match.
 */
#include "tessel/shell/frame_commands.h"

#include <algorithm>
#include <iterator>

namespace tessel {

namespace {

using N = CommandNeeds;

// Row order carries no meaning for the lookup; the rows are grouped for the reader and are not
// sorted by id, so a binary search would not work on them. Ranges are written out id by id, with
// the last one under its own name: ID_INFO_PAGE_FIRST + 5 is 32961 and ID_INFO_PAGE_LAST is 32962,
// seven rows in all. A range that grows needs its new rows here as well as a new last id in the
// enum.
constexpr FrameCommandRow kCommands[] = {
    // The frame's own: logins, bars, skins, fonts, pages, the window and the settings package.
    {ID_QUOTE_LOGIN, N::Nothing},
    {ID_QUOTE_LOGOUT, N::Nothing},
    {ID_APP_EXIT_TRAY, N::Nothing},
    {ID_SHOW_MAIN, N::Nothing},
    {ID_SHOW_COMPACT, N::Nothing},
    {ID_TREE_AND_LIST, N::Nothing},
    {ID_FONT_ZOOM_IN, N::Nothing},
    {ID_FONT_ZOOM_OUT, N::Nothing},
    {ID_FONT_DEFAULT, N::Nothing},
    {ID_BAR_O_SHOW, N::Nothing},
    {ID_BAR_O_HIDE, N::Nothing},
    {ID_BAR_T_SHOW, N::Nothing},
    {ID_BAR_T_HIDE, N::Nothing},
    {ID_FULL_SCREEN, N::Nothing},
    {ID_SKIN_LIGHT, N::Nothing},
    {ID_SKIN_DARK, N::Nothing},
    {ID_SKIN_BLACK, N::Nothing},
    {ID_HOME_PAGE, N::Nothing},
    {ID_SOCIAL_PAGE, N::Nothing},
    {ID_HELP_PAGE, N::Nothing},
    {ID_NOTICE, N::Nothing},
    {ID_WINDOW_MENU, N::Nothing},
    {ID_SETTINGS_EXPORT, N::Nothing},
    {ID_SETTINGS_IMPORT, N::Nothing},
    {ID_VERSION_INFO, N::Nothing},
    {ID_APP_ABOUT, N::Nothing},
    {ID_LINK_MENU, N::Nothing},
    {ID_PRINT_SNAPSHOT, N::Nothing},
    {ID_PREVIEW_SNAPSHOT, N::Nothing},
    {ID_FILE_PRINT_SETUP, N::Nothing},

    // The class tree's watch-list popup, the watch-list editor and the option bar's sets.
    {ID_USERCOM_POPUP, N::Feature},
    {ID_USERCOM_EDIT, N::Feature},
    {ID_OPTSET_FUTURES, N::Feature},
    {ID_OPTSET_WARRANT, N::Feature},
    {ID_OPTSET_FUTURES_T1, N::Feature},

    // Trading.
    {ID_TRADE_LOGIN, N::Trading},
    {ID_TRADE_LOGOUT, N::Trading},
    {ID_ORDER_MENU, N::Trading},
    {ID_QUICK_ORDER_MENU, N::Trading},
    {ID_TRADING_SETTING, N::Trading},
    // Windows of the trading control.
    {ID_ORDER_INTERFACE, N::TradingWindow},
    {ID_USER_SERVICE, N::TradingWindow},
    {ID_MULTI_ACCOUNT, N::TradingWindow},
    {ID_ORDER_SETTING, N::TradingWindow},
    {ID_SIMPLE_ORDER, N::TradingWindow},
    {ID_ORDER_PANEL_BIG, N::TradingWindow},
    {ID_ORDER_PANEL_STANDARD, N::TradingWindow},
    {ID_ORDER_PANEL_THIRD, N::TradingWindow},
    {ID_QUICK_STANDARD, N::TradingWindow},
    {ID_QUICK_BIG, N::TradingWindow},
    {ID_QUICK_THIRD, N::TradingWindow},
    {ID_FOREIGN_STANDARD, N::TradingWindow},
    {ID_FOREIGN_BIG, N::TradingWindow},
    {ID_LADDER_STANDARD, N::TradingWindow},
    {ID_LADDER_BIG, N::TradingWindow},
    {ID_STRATEGY_ORDER, N::TradingWindow},

    // Windows over the data centre.
    {ID_SYMBOL_SEARCH, N::QuoteWindow},
    {ID_SCREENER, N::Feature},
    {ID_RADAR_SETTING, N::Feature},
    {ID_RADAR, N::Feature},
    {ID_QUOTE_INTERFACE, N::QuoteWindow},
    {ID_PROGRAM_ORDER, N::QuoteWindow},
    {ID_RELATED_GOODS, N::Feature},
    // The risk groups' feature.
    {ID_RISK_RANK, N::Feature},
    {ID_BS_RADAR, N::Feature},
    {ID_RISK_RANK_BUSY, N::NotOffered},

    // The information windows: the pages of a commodity, the market pages, the news.
    {ID_INFO_PAGE_FIRST, N::Nothing},
    {ID_INFO_PAGE_FIRST + 1, N::Nothing},
    {ID_INFO_PAGE_FIRST + 2, N::Nothing},
    {ID_INFO_PAGE_FIRST + 3, N::Nothing},
    {ID_INFO_PAGE_FIRST + 4, N::Nothing},
    {ID_INFO_PAGE_FIRST + 5, N::Nothing},
    {ID_INFO_PAGE_LAST, N::Nothing},
    {ID_MONTHLY_REVENUE, N::Nothing},
    {ID_BROKER_TRADING, N::Nothing},
    {ID_NEWS_INDEX, N::Nothing},
    {ID_OPINION, N::Nothing},
    {ID_CONSULTANT, N::Nothing},
    {ID_SECTORS, N::Nothing},
    {ID_RANKING_FIRST, N::Nothing},
    {ID_RANKING_FIRST + 1, N::Nothing},
    {ID_RANKING_FIRST + 2, N::Nothing},
    {ID_RANKING_FIRST + 3, N::Nothing},
    {ID_RANKING_FIRST + 4, N::Nothing},
    {ID_RANKING_LAST, N::Nothing},
    {ID_GLOBAL_INDEX, N::Nothing},
    {ID_MARKET_OVERVIEW, N::Nothing},
    {ID_RSS_FIRST, N::Nothing},
    {ID_RSS_LAST, N::Nothing},
    {ID_INVEST_PAGE_FIRST, N::Nothing},
    {ID_INVEST_PAGE_FIRST + 1, N::Nothing},
    {ID_INVEST_PAGE_FIRST + 2, N::Nothing},
    {ID_INVEST_PAGE_FIRST + 3, N::Nothing},
    {ID_INVEST_PAGE_FIRST + 4, N::Nothing},
    {ID_INVEST_PAGE_FIRST + 5, N::Nothing},
    {ID_INVEST_PAGE_FIRST + 6, N::Nothing},
    {ID_INVEST_PAGE_FIRST + 7, N::Nothing},
    {ID_INVEST_PAGE_FIRST + 8, N::Nothing},
    {ID_INVEST_PAGE_LAST, N::Nothing},
    {ID_INDICATOR_SCREENING, N::Nothing},
    {ID_FINANCIAL_QUERY, N::Nothing},
    {ID_RISK_REVIEW, N::Nothing},
    {ID_ANNOUNCEMENTS, N::Nothing},
    {ID_STOCK_NEWS, N::Nothing},
    {ID_RSC_TOOL, N::Nothing},
    // The research window: its command says when the quote login is missing.
    {ID_RESEARCH, N::Feature},

    // The line menu: the chart view that opens it deletes or edits its selected line.
    {ID_LINE_DELETE, N::Nothing},
    {ID_LINE_EDIT, N::Nothing},

    {ID_TECH_WINDOW_1, N::Feature},
    {ID_TECH_WINDOW_1 + 1, N::Feature},
    {ID_TECH_WINDOW_1 + 2, N::Feature},
    {ID_TECH_WINDOW_1 + 3, N::Feature},
    {ID_TECH_WINDOW_5, N::Feature},

    // The quote windows' commands: opened and closed by the frame, the rest theirs.
    {ID_FILE_NEW, N::NotOffered},
    {ID_FILE_CLOSE, N::NotOffered},
    {ID_LAYOUT_EDIT, N::Feature},
    {ID_LAYOUT_USER1, N::Feature},
    {ID_LAYOUT_USER2, N::Feature},
    {ID_LAYOUT_USER3, N::Feature},
    {ID_LAYOUT_USER4, N::Feature},
    {ID_LAYOUT_AUTO, N::Feature},
    {ID_ORDER_MODE, N::Feature},
    {ID_LAYOUT_RESTORE, N::Feature},
    {ID_VIEW_PAGE_UP, N::Feature},
    {ID_VIEW_PAGE_DOWN, N::Feature},
    {ID_VIEW_PREV_LINE, N::Feature},
    {ID_VIEW_NEXT_LINE, N::Feature},
    {ID_DDE_START, N::Feature},
    {ID_DDE_LOAD, N::Feature},
    {ID_LAYOUT_MENU, N::Feature},

    // Buttons that drop a popup of their own.
    {ID_SHOW_TECH_MENU, N::DropDown},
    {ID_SKIN_MENU, N::DropDown},
    {ID_PRINT_MENU, N::DropDown},
    {ID_INVESTMENT_MENU, N::DropDown},
    {ID_STOCK_INFO_MENU, N::DropDown},
    {ID_DISTRIBUTION_MENU, N::DropDown},
    {ID_RANKING_MENU, N::DropDown},
    {ID_AUX_LINK_6_MENU, N::DropDown},
    {ID_FINANCIAL_MENU, N::DropDown},
    {ID_INTERFACES_MENU, N::DropDown},
};

// Compares ids by value, not by name, so it also catches an offset that runs into a named id: a
// row for ID_RANKING_FIRST + 5 would be 32984, the same as ID_RANKING_LAST, and the build would
// stop.
constexpr bool eachCommandOnce()
{
    // Starting b one past a compares each pair once and never a row with itself. For the last row
    // b is already the end, so the inner loop does not run. The cost is quadratic, but it is paid
    // by the compiler alone.
    for (auto a = std::begin(kCommands); a != std::end(kCommands); ++a)
        for (auto b = a + 1; b != std::end(kCommands); ++b)
            if (a->id == b->id)
                return false;
    return true;
}
// This guards against duplicates only. A command added to the enum without a row still compiles,
// and findFrameCommand then returns null for it.
static_assert(eachCommandOnce(), "a command has two rows");

} // namespace

// The span views the static table, so it stays valid for the whole run and nothing has to be
// copied or freed.
std::span<const FrameCommandRow> frameCommands() { return kCommands; }

// Null and a NotOffered row are different answers. ID_RISK_RANK_BUSY (1000000) has a row that says
// NotOffered, while an id without a row, such as ID_USERCOM_FIRST (39000), gives null, so a caller
// must test the pointer before reading needs.
const FrameCommandRow* findFrameCommand(int id)
{
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [id](const FrameCommandRow& row) { return row.id == id; });
    // The address of the row itself is handed out, not a copy; it points into the static table and
    // must not be deleted.
    return it == std::end(kCommands) ? nullptr : &*it;
}

} // namespace tessel
