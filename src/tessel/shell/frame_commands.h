#pragma once
// The main frame's commands: every id a menu item, a toolbar button, a key or another window
// sends the frame is named here once, and the table gives, per command, what the frame needs
// before it carries it out. The menus, the toolbars, the frame's handlers and the windows that
// answer a command of the frame (the quote windows, the views, the permissions) use these names;
// the frame enables each item and button by its row.

#include <cstdint>
#include <span>

namespace tessel {

enum FrameCommand : int {
    // System.
    ID_QUOTE_LOGIN = 32773,
    ID_QUOTE_LOGOUT = 32774,
    ID_SETTINGS_EXPORT = 33210,
    ID_SETTINGS_IMPORT = 33211,
    ID_SKIN_MENU = 502,             // drops the skin popup
    ID_PRINT_MENU = 503,            // drops the print popup
    ID_PRINT_SNAPSHOT = 35000,
    ID_PREVIEW_SNAPSHOT = 35001,
    ID_FILE_PRINT_SETUP = 57606,
    ID_SKIN_LIGHT = 33045,
    ID_SKIN_DARK = 33046,
    ID_SKIN_BLACK = 33047,
    ID_FONT_DEFAULT = 33000,
    ID_FULL_SCREEN = 40005,
    ID_OPTSET_WARRANT = 5010,
    ID_NOTICE = 50018,
    ID_SOCIAL_PAGE = 507,
    ID_APP_EXIT_TRAY = 32841,
    ID_BAR_O_SHOW = 40001,
    ID_BAR_O_HIDE = 40002,
    ID_BAR_T_SHOW = 40003,
    ID_BAR_T_HIDE = 40004,
    ID_VERSION_INFO = 40008,
    ID_APP_ABOUT = 57664,

    // Order, and the buttons that drop it.
    ID_ORDER_MENU = 32967,
    ID_QUICK_ORDER_MENU = 32968,
    ID_TRADE_LOGIN = 32964,
    ID_TRADE_LOGOUT = 32965,
    ID_SIMPLE_ORDER = 32966,
    ID_QUICK_STANDARD = 33131,
    ID_QUICK_BIG = 33132,
    ID_QUICK_THIRD = 33133,
    ID_LADDER_STANDARD = 50007,
    ID_LADDER_BIG = 50008,
    ID_ORDER_PANEL_BIG = 33116,
    ID_ORDER_PANEL_STANDARD = 33117,
    ID_ORDER_PANEL_THIRD = 33118,
    ID_FOREIGN_STANDARD = 50005,
    ID_FOREIGN_BIG = 50006,
    ID_ORDER_SETTING = 33153,
    ID_TRADING_SETTING = 33203,
    ID_MULTI_ACCOUNT = 33270,
    ID_STRATEGY_ORDER = 509,
    ID_USER_SERVICE = 33207,

    // Port./Radar and the watch lists.
    ID_USERCOM_EDIT = 32833,        // the watch-list editor ("Port. setting")
    ID_RADAR_SETTING = 32835,
    ID_RADAR = 32837,
    ID_SCREENER = 50020,
    ID_USERCOM_POPUP = 132,         // drops the class tree's watch-list popup
    ID_USERCOM_FIRST = 39000,       // that popup's groups, by index
    ID_USERCOM_LAST = 39100,

    // Information: the pages of a commodity, the market pages, the news and the research.
    ID_SYMBOL_SEARCH = 32996,
    ID_INVESTMENT_MENU = 511,
    ID_STOCK_INFO_MENU = 40010,     // drops the commodity pages
    ID_DISTRIBUTION_MENU = 32977,
    ID_RANKING_MENU = 40013,
    ID_AUX_LINK_6_MENU = 50011,
    ID_FINANCIAL_MENU = 50012,
    ID_INFO_PAGE_FIRST = 32956,     // seven pages of the commodity, 32956-32962
    ID_INFO_PAGE_LAST = 32962,
    ID_MONTHLY_REVENUE = 33273,
    ID_BROKER_TRADING = 33275,
    ID_OPINION = 32973,
    ID_CONSULTANT = 32974,
    ID_STOCK_NEWS = 40011,
    ID_RELATED_GOODS = 32963,
    ID_NEWS_INDEX = 140,
    ID_SECTORS = 32978,
    ID_RANKING_FIRST = 32979,       // six rankings, 32979-32984
    ID_RANKING_LAST = 32984,
    ID_GLOBAL_INDEX = 40006,
    ID_MARKET_OVERVIEW = 40012,
    ID_RSS_FIRST = 33158,           // two RSS groups, 33158-33159
    ID_RSS_LAST = 33159,
    ID_INVEST_PAGE_FIRST = 33258,   // ten pages, 33258-33267
    ID_INVEST_PAGE_LAST = 33267,
    ID_ANNOUNCEMENTS = 33160,
    ID_INDICATOR_SCREENING = 33030,
    ID_FINANCIAL_QUERY = 35002,
    ID_RISK_REVIEW = 50003,
    ID_RESEARCH = 50009,
    ID_RSC_TOOL = 50010,
    ID_RISK_RANK = 40007,
    ID_BS_RADAR = 40014,
    ID_RISK_RANK_BUSY = 1000000,    // the risk button while its download is under way

    // Interfaces: what the account may use is the permissions' to say.
    ID_INTERFACES_MENU = 50019,
    ID_QUOTE_INTERFACE = 50015,     // "報價接口"
    ID_ORDER_INTERFACE = 33188,     // "下單接口": the automatic-order window
    ID_PROGRAM_ORDER = 50017,       // "程式下單"

    // Window.
    ID_WINDOW_MENU = 50016,
    ID_SHOW_MAIN = 32843,
    ID_SHOW_COMPACT = 32845,

    // The quote windows: open and close, their layouts and the paging of their views.
    ID_FILE_NEW = 57600,
    ID_FILE_CLOSE = 57602,
    ID_LAYOUT_MENU = 504,
    ID_LAYOUT_EDIT = 32779,
    ID_LAYOUT_USER1 = 32783,
    ID_LAYOUT_USER2 = 32784,
    ID_LAYOUT_USER3 = 32785,
    ID_LAYOUT_USER4 = 33243,
    ID_LAYOUT_AUTO = 33015,
    ID_ORDER_MODE = 33037,
    ID_LAYOUT_RESTORE = 33196,
    ID_VIEW_PAGE_UP = 32819,        // "Prev"
    ID_VIEW_PAGE_DOWN = 32820,      // "Next"
    ID_VIEW_PREV_LINE = 32826,      // "Prev line"
    ID_VIEW_NEXT_LINE = 32827,      // "Next line"
    ID_DDE_START = 33073,           // "Start the DDE": the quote list in a spreadsheet
    ID_DDE_LOAD = 33076,            // "Load Excel-DDE File"

    // The toolbars' other buttons.
    ID_SHOW_TECH_MENU = 32831,      // drops the technical-analysis windows
    ID_TECH_WINDOW_1 = 33166,       // five windows, 33166-33170
    ID_TECH_WINDOW_5 = 33170,
    ID_TREE_AND_LIST = 32855,
    ID_HOME_PAGE = 500,
    ID_HELP_PAGE = 510,
    ID_OPTSET_FUTURES = 5009,
    ID_OPTSET_FUTURES_T1 = 5011,
    ID_FONT_ZOOM_IN = 32954,
    ID_FONT_ZOOM_OUT = 32955,
    ID_LINK_MENU = 505,

    // The line menu a chart view opens over its selected line.
    ID_LINE_DELETE = 33017,
    ID_LINE_EDIT = 33023,
};

// What the frame needs before it carries a command out; without it the command's items and
// buttons are disabled.
enum class CommandNeeds : std::uint8_t {
    Nothing,          // always carried out (a handler may still refuse and say why)
    Trading,          // trading switched on
    TradingWindow,    // trading switched on and the trading control's window made
    QuoteWindow,      // the data centre's window made
    DropDown,         // the popup the button drops has items
    NotOffered,       // reached by no item or button: theirs stay disabled
    Feature,          // carried out by a feature the program plugs in; disabled without it
};

struct FrameCommandRow {
    int id;
    CommandNeeds needs;
};

// Every command of the frame, one row each.
std::span<const FrameCommandRow> frameCommands();

// The row of a command, or null for an id that is none of the frame's.
const FrameCommandRow* findFrameCommand(int id);

} // namespace tessel
