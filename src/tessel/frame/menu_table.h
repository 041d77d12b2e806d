#pragma once
// The frame's menu table: every item of the menu bar, of the popups the toolbar buttons drop
// and of the tray menu, one row each, in the order the items show. The frame makes each menu
// from it; a command keeps the same row wherever it is reached from.
//
// A row names the menu it sits in, the command, where its caption comes from (one of the
// frame's text tables), the key that runs it from anywhere in the frame and the editions that
// show it. A row of place Keys makes no item: its command has a toolbar button and the key
// alone is added to the window.

#include <QKeySequence>

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QString;
class QWidget;

namespace tessel {

// The menus of the frame. The first eight are the menu bar's, left to right.
enum class MenuPlace : std::uint8_t {
    Bar,          // the menu bar itself: its rows are its menus
    System,
    Order,        // popup 5
    PortRadar,    // popup 4
    Information,  // popup 18
    Interfaces,   // popup 19
    Window,       // the application's window list
    Layout,
    Page,
    Print,        // popup 11
    Skin,         // popup 12
    OrderPanel,   // popup 13
    QuickOrder,   // popup 14
    StockInfo,    // popup 7's popup 4
    Distribution, // popup 7's popup 2
    Ranking,      // popup 7's popup 3
    Link,         // popup 2
    Tray,         // popup 0
    ShowTech,     // popup 15
    EditLine,     // popup 10: the line menu a chart view opens over a selected line
    Keys,         // no menu: a key of the window
    kCount
};

// The text table a caption is read from.
enum class TextFrom : std::uint8_t {
    None,
    Menu,     // the frame's menu texts
    Func,     // the frame's function texts
    Msg,      // the frame's message texts
    Tool,     // the toolbar button texts
};

// Who sees a row.
enum class Editions : std::uint8_t {
    All,
    Trading,       // only while trading is switched on
    BryxTrading,   // only in edition "BRYX", while trading is switched on
};

enum MenuRowFlag : std::uint8_t {
    ROW_SEPARATOR = 1,   // a separator, nothing else
    ROW_CHECKABLE = 2,
    ROW_RADIO = 4,       // checkable, one of the radio group of its neighbouring radio rows
    ROW_CHECKED = 8,     // checked when made
};

struct MenuRow {
    MenuPlace menu;
    int id;               // the command; 0 for a separator or a sub-menu
    TextFrom from;
    int text;             // number of the caption in its table
    int key = 0;          // QKeyCombination::toCombined(), 0 for none
    Editions editions = Editions::All;
    MenuPlace sub = MenuPlace::Keys;   // a sub-menu row: the menu it opens
    std::uint8_t flags = 0;
    int suffix = 0;       // a number written after the caption (" - n"), 0 for none
};

// The whole table, in order.
std::span<const MenuRow> menuRows();

// The row of a command in a menu, or null.
const MenuRow* findMenuRow(MenuPlace menu, int id);

// What the menus are made into and how their items behave.
struct MenuBuild {
    std::vector<QMenu*> menus;       // by MenuPlace: the menu each place's rows fill
    QMenuBar* bar = nullptr;         // takes the rows of place Bar
    QWidget* window = nullptr;       // owns the items and takes their keys (window context);
                                     // without one the items belong to their menus
    std::function<QString(const MenuRow&)> caption;
    std::function<bool(Editions)> shown;
    std::function<void(int)> command;
    std::function<void(MenuPlace)> aboutToShow;   // a menu of a sub-menu row opens (may be empty)
};

// Makes the items of the rows, in order, into the menus: a separator, a sub-menu (its menu
// titled and added to the row's menu or the bar), or an item that runs its command. Items are
// shown by edition; a key goes to the window. Gives every item made by its command.
std::multimap<int, QAction*> buildMenusFromTable(const MenuBuild& build, std::span<const MenuRow> rows);

// Makes the items of one menu whose captions are all menu texts (the quote windows' Layout and
// Page menus in a host window without the frame's menus) and gives its title. The items run
// their command through `command`.
void fillMenuFromTable(QMenu* menu, MenuPlace place, const std::function<void(int)>& command);

} // namespace tessel
