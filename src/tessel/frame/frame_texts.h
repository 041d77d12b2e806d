#pragma once
// The main frame's three text tables (messages, menu and function-bar texts, the web-page
// language suffix) and the texts of the quote login dialog, each in 1033, 2052, 1028 and 3076.

#include "basic/langtext_rows.h"

#include <span>

namespace tessel {

// Message texts of the main frame, by number.
enum FrameMsg {
    MSG_RETRY = 0,
    MSG_QUOTE_CONNECTING = 1,
    MSG_QUOTE_WAITING = 2,
    MSG_QUOTE_LOGIN = 3,
    MSG_QUOTE_TIMEOUT = 4,
    MSG_QUOTE_DISCONNECT = 5,
    MSG_NOTICE_IDLE = 6,
    MSG_NOTICE_NEW = 7,
    MSG_TRAFFIC = 8,
    MSG_QUOTE_LOGGED_IN = 9,
    MSG_QUOTE_DISCONNECTED = 10,
    MSG_QUOTE_LOGOUT_ASK = 11,
    MSG_CODE = 12,
    MSG_NAME = 13,
    MSG_PRICE = 14,
    MSG_CATALOG = 15,
    MSG_LIST = 16,
    MSG_POSITION = 17,
    MSG_RADAR_TITLE = 18,
    MSG_NOT_LOGGED_IN = 30,
    MSG_PROMPT = 31,        // "Prompt Info", the caption of the frame's notices
    MSG_PRINT_TITLE = 32,   // "Main Window"
    MSG_PRINTING = 33,      // a print is already under way
    MSG_ORDER_LOGIN = 20,
    MSG_ORDER_DISCONNECT = 21,
    MSG_ORDER_TIMEOUT = 22,
    MSG_EXIT_ASK = 25,
    MSG_SUPPLIER = 34,
    MSG_DATA_FEED = 35,
    MSG_DISCLAIMER = 36,
    MSG_COMM_FAILED = 37,   // "Sorry Communication failure"
    MSG_OPT_LIST = 38,
    MSG_LINK_SUFFIX = 41,
    MSG_TRADE_OFFER = 43,   // asks before the quote password is used for a trading login
    MSG_ORDER_OFF = 44,     // the trading pane while trading is switched off
    MSG_LOGIN_REFUSED = 45, // a quote login refused for its user or password (the English row is the server's words)
};

// Texts of the quote login dialog.
enum LoginText {
    LOGIN_NO_ACCOUNT = 0,
    LOGIN_NO_PASSWORD = 1,
    LOGIN_TITLE = 2,
    LOGIN_ACCOUNT = 3,
    LOGIN_PASSWORD = 4,
    LOGIN_REMEMBER = 5,
    LOGIN_CANCEL = 6,
    LOGIN_CHANGE_PASSWORD = 7,
    LOGIN_DISCLAIMER = 8,
};

// Captions of the frame's menus, toolbars and tray menu.
enum MenuText {
    MENU_SYSTEM = 0,
    MENU_QUOTE_LOGIN = 1,
    MENU_QUOTE_LOGOUT = 2,
    MENU_EXIT = 3,
    MENU_ORDER = 4,
    MENU_TRADE_LOGIN = 5,
    MENU_TRADE_LOGOUT = 6,
    MENU_WINDOW = 7,
    MENU_TOOLBAR1 = 8,
    MENU_TOOLBAR2 = 9,
    MENU_COMPACT = 10,
    MENU_TRAY_EXIT = 11,
    MENU_SETTINGS_EXPORT = 12,
    MENU_SETTINGS_IMPORT = 13,
    MENU_FULL_SCREEN = 14,
    MENU_PRINT = 15,
    MENU_PREV_PRINT = 16,
    MENU_PRINT_SETUP = 17,
    MENU_SIMPLE_ORDER = 18,
    MENU_ORDER_PANEL = 19,
    MENU_STANDARD = 20,
    MENU_BIG = 21,
    MENU_ORDER_SETTING = 22,
    MENU_TRADING_SETTING = 23,
    MENU_MULTI_ACCOUNT = 24,
    MENU_PORT_SETTING = 25,
    MENU_RADAR_SETTING = 26,
    MENU_RADAR = 27,
    MENU_INVESTMENT = 28,
    MENU_INTERFACES = 29,
    MENU_SYMBOL_SEARCH = 30,
    MENU_INFO_PAGE_FIRST = 31,    // the seven company pages, 32956 to 32962
    MENU_MONTHLY_REVENUE = 38,
    MENU_BROKER_TRADING = 39,
    MENU_ANNOUNCEMENTS = 40,
    MENU_INDICATOR_SCREENING = 41,
    MENU_LAYOUT = 42,
    MENU_LAYOUT_EDIT = 43,
    MENU_LAYOUT_USER_FIRST = 44,  // layouts 1 to 4
    MENU_LAYOUT_FIT = 48,
    MENU_ORDER_MODE = 49,
    MENU_LAYOUT_RESTORE = 50,
    MENU_PAGE = 51,
    MENU_PAGE_PREV = 52,
    MENU_PAGE_NEXT = 53,
    MENU_PAGE_PREV_LINE = 54,
    MENU_PAGE_NEXT_LINE = 55,
    MENU_SKIN_FIRST = 56,         // light, deep blue, black
    MENU_LINE_EDIT = 59,
    MENU_LINE_DELETE = 60,
    MENU_SECTORS = 61,              // the market pages of the information window (32978 ...)
    MENU_RANKING_FIRST = 62,        // six rankings, 32979 to 32984
    MENU_MARKET_OVERVIEW = 68,      // 40012
    MENU_RSS_FIRST = 69,            // RSS groups 5 and 1, 33158 and 33159
    MENU_INVEST_PAGE_FIRST = 71,    // ten investment pages, 33258 to 33267
    MENU_DDE_START = 81,            // the quote list's spreadsheet link, 33073 and 33076
    MENU_DDE_LOAD = 82,
};

// Texts of the frame's function table that are shown as they are.
enum FuncText {
    FUNC_NOT_LOGGED_IN = 30,   // a command that needs the quote login
};

// Captions of the wait and connection-settings dialogs.
enum DialogText {
    DLG_PLEASE_WAIT = 0,
    DLG_CONNECTION_SETTINGS = 1,
    DLG_HOST = 2,
    DLG_PORT = 3,
    DLG_SOFTWARE = 4,
    DLG_COMPANY = 5,
    DLG_BRANCH = 6,
    DLG_VERSION = 7,
    DLG_AUTO_RECONNECT = 8,
};

using TextRow = KtTextRow;

// Registers 1033, 2052, 1028 and 3076 and adds every row to all four.
void fillTextTable(KtLangText& table, std::span<const TextRow> rows);

void loadFrameMsgTexts(KtLangText& table);
void loadFrameFuncTexts(KtLangText& table);
void loadFrameUrlLangTexts(KtLangText& table);
void loadFrameMenuTexts(KtLangText& table);
void loadDialogTexts(KtLangText& table);
// Dlg_Login: the messages and the captions of its controls (LoginText).
void loadLoginTexts(KtLangText& table);

} // namespace tessel
