/*
 * Holds the frame's menus as one constant table and turns rows of it into Qt menus and actions.
 * The builder walks the rows once, in order, and for each adds a separator, hangs one menu into
 * another, or makes an action that passes its command number to a callback. Row order therefore
 * decides both what the user sees and which radio items exclude each other. The menus themselves
 * come from the caller, as do captions, edition test and command handler. A second entry point
 * uses the same builder for a single menu in a window that lacks the frame's text tables.
 */
#include "tessel/frame/menu_table.h"

#include "basic/controls/control_messages.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/shell/typed_keys.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <iterator>

namespace tessel {

namespace {

using P = MenuPlace;
using T = TextFrom;
using E = Editions;

// Packs key and modifiers into the one int a row stores, so that the row stays a plain value; the
// builder unpacks it with fromCombined. Ctrl+1 becomes 0x04000000 | 0x31 = 0x04000031.
constexpr int key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { return QKeyCombination(m, k).toCombined(); }

// A separator leaves the field sub at Keys, the value that means no sub-menu, so only its flag
// tells it from an item. The builder has to test that flag first.
constexpr MenuRow sep(MenuPlace menu) { return {menu, 0, T::None, 0, 0, E::All, P::Keys, ROW_SEPARATOR}; }
// The row has command 0, so it can be neither looked up nor run. What makes it a sub-menu row is
// opens, which must be a place other than Keys.
constexpr MenuRow sub(MenuPlace menu, MenuPlace opens, TextFrom from, int text, Editions editions = E::All)
{
    return {menu, 0, from, text, 0, editions, opens};
}

// Menu texts of the frame (M), function texts (F), message texts (S) and toolbar texts (T).
const MenuRow kRows[] = {
    // The menu bar, left to right.
    sub(P::Bar, P::System, T::Menu, MENU_SYSTEM),
    sub(P::Bar, P::Order, T::Menu, MENU_ORDER, E::Trading),
    sub(P::Bar, P::PortRadar, T::Tool, 3),
    sub(P::Bar, P::Information, T::Menu, MENU_INVESTMENT),
    sub(P::Bar, P::Interfaces, T::Menu, MENU_INTERFACES),
    sub(P::Bar, P::Window, T::Menu, MENU_WINDOW),
    sub(P::Bar, P::Layout, T::Menu, MENU_LAYOUT),
    sub(P::Bar, P::Page, T::Menu, MENU_PAGE),

    // System.
    {P::System, ID_QUOTE_LOGIN, T::Menu, MENU_QUOTE_LOGIN, key(Qt::Key_F2)},
    {P::System, ID_QUOTE_LOGOUT, T::Menu, MENU_QUOTE_LOGOUT, key(Qt::Key_F4)},
    sep(P::System),
    {P::System, ID_SETTINGS_EXPORT, T::Menu, MENU_SETTINGS_EXPORT},
    {P::System, ID_SETTINGS_IMPORT, T::Menu, MENU_SETTINGS_IMPORT},
    sep(P::System),
    sub(P::System, P::Print, T::Tool, 12),
    sub(P::System, P::Skin, T::Tool, 13),
    sep(P::System),
    {P::System, ID_FONT_DEFAULT, T::Tool, 22, key(Qt::Key_Asterisk, Qt::AltModifier)},
    {P::System, ID_FULL_SCREEN, T::Menu, MENU_FULL_SCREEN, key(Qt::Key_Space)},
    {P::System, ID_OPTSET_WARRANT, T::Tool, 36},
    {P::System, ID_NOTICE, T::Tool, 42},
    {P::System, ID_SOCIAL_PAGE, T::Tool, 16},
    sep(P::System),
    {P::System, ID_APP_EXIT_TRAY, T::Menu, MENU_EXIT},
    sep(P::System),
    {P::System, ID_BAR_O_HIDE, T::Func, 19, 0, E::All, P::Keys, ROW_RADIO},
    {P::System, ID_BAR_O_SHOW, T::Func, 21, 0, E::All, P::Keys, ROW_RADIO},
    sep(P::System),
    {P::System, ID_BAR_T_HIDE, T::Func, 20, 0, E::All, P::Keys, ROW_RADIO},
    {P::System, ID_BAR_T_SHOW, T::Func, 22, 0, E::All, P::Keys, ROW_RADIO},
    sep(P::System),
    {P::System, ID_VERSION_INFO, T::Func, 25},

    {P::Print, ID_PRINT_SNAPSHOT, T::Menu, MENU_PRINT},
    {P::Print, ID_PREVIEW_SNAPSHOT, T::Menu, MENU_PREV_PRINT},
    {P::Print, ID_FILE_PRINT_SETUP, T::Menu, MENU_PRINT_SETUP},

    {P::Skin, ID_SKIN_LIGHT, T::Menu, MENU_SKIN_FIRST, 0, E::All, P::Keys, ROW_RADIO},
    {P::Skin, ID_SKIN_DARK, T::Menu, MENU_SKIN_FIRST + 1, 0, E::All, P::Keys, ROW_RADIO},
    {P::Skin, ID_SKIN_BLACK, T::Menu, MENU_SKIN_FIRST + 2, 0, E::All, P::Keys, ROW_RADIO},

    // Order, while trading is on.
    {P::Order, ID_TRADE_LOGIN, T::Menu, MENU_TRADE_LOGIN, key(Qt::Key_F3), E::Trading},
    {P::Order, ID_TRADE_LOGOUT, T::Menu, MENU_TRADE_LOGOUT, key(Qt::Key_F5), E::Trading},
    sep(P::Order),
    {P::Order, ID_SIMPLE_ORDER, T::Menu, MENU_SIMPLE_ORDER, 0, E::Trading},
    sub(P::Order, P::QuickOrder, T::Tool, 7, E::Trading),
    sub(P::Order, P::OrderPanel, T::Menu, MENU_ORDER_PANEL, E::Trading),
    sep(P::Order),
    {P::Order, ID_ORDER_SETTING, T::Menu, MENU_ORDER_SETTING, 0, E::Trading},
    {P::Order, ID_TRADING_SETTING, T::Menu, MENU_TRADING_SETTING, 0, E::Trading},
    {P::Order, ID_MULTI_ACCOUNT, T::Menu, MENU_MULTI_ACCOUNT, 0, E::Trading},

    {P::QuickOrder, ID_QUICK_STANDARD, T::Menu, MENU_STANDARD, 0, E::Trading, P::Keys, ROW_RADIO | ROW_CHECKED},
    {P::QuickOrder, ID_QUICK_BIG, T::Menu, MENU_BIG, 0, E::Trading, P::Keys, ROW_RADIO},
    {P::QuickOrder, ID_LADDER_STANDARD, T::Func, 32, 0, E::BryxTrading, P::Keys, ROW_RADIO},
    {P::QuickOrder, ID_LADDER_BIG, T::Func, 33, 0, E::BryxTrading, P::Keys, ROW_RADIO},

    {P::OrderPanel, ID_ORDER_PANEL_BIG, T::Menu, MENU_BIG, 0, E::Trading, P::Keys, ROW_RADIO},
    {P::OrderPanel, ID_ORDER_PANEL_STANDARD, T::Menu, MENU_STANDARD, 0, E::Trading, P::Keys, ROW_RADIO | ROW_CHECKED},
    {P::OrderPanel, ID_FOREIGN_STANDARD, T::Func, 32, 0, E::BryxTrading, P::Keys, ROW_RADIO},
    {P::OrderPanel, ID_FOREIGN_BIG, T::Func, 33, 0, E::BryxTrading, P::Keys, ROW_RADIO},

    // Port./Radar.
    {P::PortRadar, ID_USERCOM_EDIT, T::Menu, MENU_PORT_SETTING, key(Qt::Key_F6)},
    {P::PortRadar, ID_RADAR_SETTING, T::Menu, MENU_RADAR_SETTING},
    {P::PortRadar, ID_RADAR, T::Menu, MENU_RADAR},

    // Information.
    {P::Information, ID_SYMBOL_SEARCH, T::Menu, MENU_SYMBOL_SEARCH},
    sep(P::Information),
    sub(P::Information, P::StockInfo, T::Tool, 24),
    sub(P::Information, P::Distribution, T::Tool, 27),
    sub(P::Information, P::Ranking, T::Tool, 28),
    sep(P::Information),
    {P::Information, ID_MARKET_OVERVIEW, T::Menu, MENU_MARKET_OVERVIEW},
    {P::Information, ID_RSS_FIRST, T::Menu, MENU_RSS_FIRST},
    {P::Information, ID_RSS_LAST, T::Menu, MENU_RSS_FIRST + 1},
    sep(P::Information),
    {P::Information, ID_INVEST_PAGE_FIRST, T::Menu, MENU_INVEST_PAGE_FIRST},
    {P::Information, ID_INVEST_PAGE_FIRST + 1, T::Menu, MENU_INVEST_PAGE_FIRST + 1},
    {P::Information, ID_INVEST_PAGE_FIRST + 2, T::Menu, MENU_INVEST_PAGE_FIRST + 2},
    {P::Information, ID_INVEST_PAGE_FIRST + 3, T::Menu, MENU_INVEST_PAGE_FIRST + 3},
    {P::Information, ID_INVEST_PAGE_FIRST + 4, T::Menu, MENU_INVEST_PAGE_FIRST + 4},
    {P::Information, ID_INVEST_PAGE_FIRST + 5, T::Menu, MENU_INVEST_PAGE_FIRST + 5},
    {P::Information, ID_INVEST_PAGE_FIRST + 6, T::Menu, MENU_INVEST_PAGE_FIRST + 6},
    {P::Information, ID_INVEST_PAGE_FIRST + 7, T::Menu, MENU_INVEST_PAGE_FIRST + 7},
    {P::Information, ID_INVEST_PAGE_FIRST + 8, T::Menu, MENU_INVEST_PAGE_FIRST + 8},
    {P::Information, ID_INVEST_PAGE_LAST, T::Menu, MENU_INVEST_PAGE_FIRST + 9},
    sep(P::Information),
    {P::Information, ID_ANNOUNCEMENTS, T::Menu, MENU_ANNOUNCEMENTS},
    {P::Information, ID_INDICATOR_SCREENING, T::Menu, MENU_INDICATOR_SCREENING},
    {P::Information, ID_RESEARCH, T::Tool, 38},
    {P::Information, ID_RSC_TOOL, T::Tool, 39},

    {P::StockInfo, ID_INFO_PAGE_FIRST, T::Menu, MENU_INFO_PAGE_FIRST},
    {P::StockInfo, ID_INFO_PAGE_FIRST + 1, T::Menu, MENU_INFO_PAGE_FIRST + 1},
    {P::StockInfo, ID_INFO_PAGE_FIRST + 2, T::Menu, MENU_INFO_PAGE_FIRST + 2},
    {P::StockInfo, ID_INFO_PAGE_FIRST + 3, T::Menu, MENU_INFO_PAGE_FIRST + 3},
    {P::StockInfo, ID_INFO_PAGE_FIRST + 4, T::Menu, MENU_INFO_PAGE_FIRST + 4},
    {P::StockInfo, ID_INFO_PAGE_FIRST + 5, T::Menu, MENU_INFO_PAGE_FIRST + 5},
    {P::StockInfo, ID_INFO_PAGE_LAST, T::Menu, MENU_INFO_PAGE_FIRST + 6},
    {P::StockInfo, ID_MONTHLY_REVENUE, T::Menu, MENU_MONTHLY_REVENUE},
    {P::StockInfo, ID_BROKER_TRADING, T::Menu, MENU_BROKER_TRADING},
    sep(P::StockInfo),
    {P::StockInfo, ID_OPINION, T::Func, 11},
    {P::StockInfo, ID_CONSULTANT, T::Func, 12},
    {P::StockInfo, ID_STOCK_NEWS, T::Tool, 25},
    {P::StockInfo, ID_RELATED_GOODS, T::Tool, 26},

    {P::Distribution, ID_SECTORS, T::Menu, MENU_SECTORS},
    {P::Ranking, ID_RANKING_FIRST, T::Menu, MENU_RANKING_FIRST},
    {P::Ranking, ID_RANKING_FIRST + 1, T::Menu, MENU_RANKING_FIRST + 1},
    {P::Ranking, ID_RANKING_FIRST + 2, T::Menu, MENU_RANKING_FIRST + 2},
    {P::Ranking, ID_RANKING_FIRST + 3, T::Menu, MENU_RANKING_FIRST + 3},
    {P::Ranking, ID_RANKING_FIRST + 4, T::Menu, MENU_RANKING_FIRST + 4},
    {P::Ranking, ID_RANKING_LAST, T::Menu, MENU_RANKING_FIRST + 5},

    // Interfaces.
    {P::Interfaces, ID_QUOTE_INTERFACE, T::Tool, 44},
    {P::Interfaces, ID_ORDER_INTERFACE, T::Tool, 45, 0, E::Trading},
    {P::Interfaces, ID_PROGRAM_ORDER, T::Tool, 47},

    // Window: the frame's two items, then the windows that entered themselves.
    {P::Window, ID_SHOW_MAIN, T::Msg, MSG_PRINT_TITLE},
    {P::Window, ID_SHOW_COMPACT, T::Menu, MENU_COMPACT, key(Qt::Key_Z, Qt::AltModifier)},
    sep(P::Window),

    // Layout.
    {P::Layout, ID_LAYOUT_EDIT, T::Menu, MENU_LAYOUT_EDIT},
    sep(P::Layout),
    {P::Layout, ID_LAYOUT_USER1, T::Menu, MENU_LAYOUT_USER_FIRST, key(Qt::Key_1, Qt::ControlModifier), E::All, P::Keys, ROW_RADIO},
    {P::Layout, ID_LAYOUT_USER2, T::Menu, MENU_LAYOUT_USER_FIRST + 1, key(Qt::Key_2, Qt::ControlModifier), E::All, P::Keys, ROW_RADIO},
    {P::Layout, ID_LAYOUT_USER3, T::Menu, MENU_LAYOUT_USER_FIRST + 2, key(Qt::Key_3, Qt::ControlModifier), E::All, P::Keys, ROW_RADIO},
    {P::Layout, ID_LAYOUT_USER4, T::Menu, MENU_LAYOUT_USER_FIRST + 3, key(Qt::Key_4, Qt::ControlModifier), E::All, P::Keys, ROW_RADIO},
    sep(P::Layout),
    {P::Layout, ID_LAYOUT_AUTO, T::Menu, MENU_LAYOUT_FIT, key(Qt::Key_F8)},
    {P::Layout, ID_ORDER_MODE, T::Menu, MENU_ORDER_MODE, key(Qt::Key_O, Qt::ControlModifier)},
    {P::Layout, ID_LAYOUT_RESTORE, T::Menu, MENU_LAYOUT_RESTORE, key(Qt::Key_F7)},

    // Page: paging of the active quote window's view.
    {P::Page, ID_VIEW_PAGE_UP, T::Menu, MENU_PAGE_PREV},
    {P::Page, ID_VIEW_PAGE_DOWN, T::Menu, MENU_PAGE_NEXT},
    {P::Page, ID_VIEW_PREV_LINE, T::Menu, MENU_PAGE_PREV_LINE},
    {P::Page, ID_VIEW_NEXT_LINE, T::Menu, MENU_PAGE_NEXT_LINE},
    sep(P::Page),
    {P::Page, ID_DDE_START, T::Menu, MENU_DDE_START},
    {P::Page, ID_DDE_LOAD, T::Menu, MENU_DDE_LOAD},

    // Popups that only buttons drop.
    {P::Link, ID_QUOTE_LOGIN, T::Menu, MENU_QUOTE_LOGIN},
    {P::Link, ID_QUOTE_LOGOUT, T::Menu, MENU_QUOTE_LOGOUT},

    {P::ShowTech, ID_TECH_WINDOW_1, T::Tool, 5, 0, E::All, P::Keys, 0, 1},
    {P::ShowTech, ID_TECH_WINDOW_1 + 1, T::Tool, 5, 0, E::All, P::Keys, 0, 2},
    {P::ShowTech, ID_TECH_WINDOW_1 + 2, T::Tool, 5, 0, E::All, P::Keys, 0, 3},
    {P::ShowTech, ID_TECH_WINDOW_1 + 3, T::Tool, 5, 0, E::All, P::Keys, 0, 4},
    {P::ShowTech, ID_TECH_WINDOW_5, T::Tool, 5, 0, E::All, P::Keys, 0, 5},

    // The line menu: the chart view that opens it runs the chosen command on its own lines.
    {P::EditLine, ID_LINE_EDIT, T::Menu, MENU_LINE_EDIT},
    {P::EditLine, ID_LINE_DELETE, T::Menu, MENU_LINE_DELETE},

    {P::Tray, ID_SHOW_MAIN, T::Msg, MSG_PRINT_TITLE, 0, E::All, P::Keys, ROW_CHECKABLE | ROW_CHECKED},
    {P::Tray, ID_SHOW_COMPACT, T::Menu, MENU_COMPACT, 0, E::All, P::Keys, ROW_CHECKABLE},
    sep(P::Tray),
    {P::Tray, ID_APP_EXIT_TRAY, T::Menu, MENU_TRAY_EXIT},

    // Keys of commands that a toolbar button carries.
    {P::Keys, ID_FONT_ZOOM_IN, T::None, 0, key(Qt::Key_Plus, Qt::AltModifier)},
    {P::Keys, ID_FONT_ZOOM_OUT, T::None, 0, key(Qt::Key_Minus, Qt::AltModifier)},
};

} // namespace

// Rows are handed out in place, without a copy; the table is constant and lasts for the whole run.
std::span<const MenuRow> menuRows() { return kRows; }

// Separators and sub-menu rows carry id 0. The test for a non-zero id keeps a search for 0 from
// returning whichever of them comes first in the menu. The same command may sit in several menus,
// so the place is part of the key.
const MenuRow* findMenuRow(MenuPlace menu, int id)
{
    const auto it = std::find_if(std::begin(kRows), std::end(kRows),
                                 [&](const MenuRow& r) { return r.menu == menu && r.id == id && id != 0; });
    return it == std::end(kRows) ? nullptr : &*it;
}

// This only appends: a second run on the same menus would add the items again. The caption
// callback must be set, as it is called without a test, and so must command, which is called when
// an item is triggered. The callbacks shown and aboutToShow may be empty.
std::multimap<int, QAction*> buildMenusFromTable(const MenuBuild& build, std::span<const MenuRow> rows)
{
    // A multimap, because one command can have several actions: ID_QUOTE_LOGIN gets one in the
    // System menu and one in the Link popup. Code that changes a command's state has to go through
    // all entries with that key.
    std::multimap<int, QAction*> made;
    // The radio group being filled. It carries over from row to row, and a separator, a sub-menu
    // row or a plain item ends it.
    QActionGroup* group = nullptr;
    const auto menuOf = [&](MenuPlace place) -> QMenu* {
        // A list of menus shorter than the enum is allowed; places beyond its end count as having
        // no menu.
        const auto n = std::size_t(place);
        return n < build.menus.size() ? build.menus[n] : nullptr;
    };
    for (const MenuRow& row : rows) {
        // Bar and Keys are places without a QMenu. For them, and for places the caller left null,
        // menu is null and the branches below decide what is still made.
        QMenu* menu = row.menu == MenuPlace::Bar || row.menu == MenuPlace::Keys ? nullptr : menuOf(row.menu);
        const bool visible = !build.shown || build.shown(row.editions);
        if (row.flags & ROW_SEPARATOR) {
            if (menu)
                menu->addSeparator();
            // The group ends even when there was no menu to draw the separator in. In the System
            // menu this is what splits ID_BAR_O_HIDE and ID_BAR_O_SHOW from ID_BAR_T_HIDE and
            // ID_BAR_T_SHOW, so that each pair keeps its own choice.
            group = nullptr;
            continue;
        }
        if (row.sub != MenuPlace::Keys) {
            group = nullptr;
            QMenu* opens = menuOf(row.sub);
            // A caller that builds only some of the menus gets no empty entry for the others.
            if (!opens)
                continue;
            // The title is set even if the opened menu finds neither a parent menu nor a bar, as
            // its caption comes from this row alone.
            opens->setTitle(build.caption(row));
            if (menu)
                menu->addMenu(opens);
            else if (row.menu == MenuPlace::Bar && build.bar)
                build.bar->addMenu(opens);
            // A menu has a single menuAction, so hiding it takes the entry out of the bar or
            // parent menu with everything below it. Its items are still made when their own rows
            // come.
            opens->menuAction()->setVisible(visible);
            // The callback and the place are copied into the connection, which outlives both build
            // and the rows. The window, if there is one, is the context object, so the connection
            // ends with it.
            if (build.aboutToShow)
                QObject::connect(opens, &QMenu::aboutToShow, build.window ? static_cast<QObject*>(build.window) : opens,
                                 [show = build.aboutToShow, place = row.sub] { show(place); });
            continue;
        }
        // Without a menu or a window the action would have no owner and nowhere to appear, so the
        // row is skipped. With a window, a row lacking a menu is still made; that is how the Keys
        // rows get their shortcuts.
        if (!menu && !build.window)
            continue;
        // The owner also decides the lifetime: with a window the actions live as long as it does,
        // even if a menu showing them is deleted sooner.
        auto* action = new QAction(build.caption(row), build.window ? static_cast<QObject*>(build.window) : menu);
        const int id = row.id;
        action->setData(id);
        action->setProperty(basic::kCommandProperty, unsigned(id));   // an owner-drawn menu's item id
        if (row.key) {
            // The shortcuts are set as a list, so one key in the table may stand for more than one
            // sequence.
            action->setShortcuts(typedKeySequences(QKeyCombination::fromCombined(row.key)));
            action->setShortcutContext(Qt::WindowShortcut);
            // Adding the action to the window ties the shortcut to it, so the key works for a row
            // that has no menu at all, such as ID_FONT_ZOOM_IN.
            if (build.window)
                build.window->addAction(action);
        }
        // ROW_RADIO alone is enough to make an item checkable, so radio rows need not carry
        // ROW_CHECKABLE as well.
        action->setCheckable(row.flags & (ROW_CHECKABLE | ROW_RADIO));
        if (row.flags & ROW_RADIO) {
            // The first radio row of a run creates the group and owns it; the group is deleted
            // with that action. The four ID_LAYOUT_USER rows, for example, stand between two
            // separators and share one group.
            if (!group)
                group = new QActionGroup(action);
            group->addAction(action);
        } else {
            group = nullptr;
        }
        // Checked once in its group: the group then knows it as the one to clear.
        action->setChecked(row.flags & ROW_CHECKED);
        // Rows of a hidden edition are made and entered in the map all the same, so the caller can
        // show them later without building the menus again.
        action->setVisible(visible);
        // The handler and the number are copied, so build may be gone by the time of a click. It
        // listens to triggered, which setChecked does not emit: setting a check mark from code
        // runs no command.
        QObject::connect(action, &QAction::triggered, action, [command = build.command, id] { command(id); });
        if (menu)
            menu->addAction(action);
        made.emplace(id, action);
    }
    return made;
}

// Rows and title come from the frame's table, but the texts are loaded here on each call, so the
// host needs none of its own. The command callback is copied into the items and whatever it
// captures must outlive the menu.
void fillMenuFromTable(QMenu* menu, MenuPlace place, const std::function<void(int)>& command)
{
    KtLangText texts;
    loadFrameMenuTexts(texts);
    MenuBuild build;
    // Only the wanted place gets a menu. A sub-menu row within it would find null for the menu it
    // opens and be left out.
    build.menus.assign(std::size_t(MenuPlace::kCount), nullptr);
    build.menus[std::size_t(place)] = menu;
    // The row's text table is not looked at: a row whose caption is a Tool or Func text would get
    // the menu text of the same number. The reference to texts is good only during this call,
    // which suffices because captions are read while building and not kept.
    build.caption = [&texts](const MenuRow& row) { return QString::fromUtf16(texts.GetText(row.text)); };
    build.command = command;
    // A menu's title stands in the Bar row that opens it, not in its own rows. A place opened from
    // another menu, such as Skin, has no such row and keeps the title it came with.
    for (const MenuRow& row : kRows)
        if (row.menu == MenuPlace::Bar && row.sub == place)
            menu->setTitle(build.caption(row));
    std::vector<MenuRow> rows;
    // The copies may go when this function returns, as the actions keep only the command number
    // and not the row.
    std::copy_if(std::begin(kRows), std::end(kRows), std::back_inserter(rows),
                 [place](const MenuRow& r) { return r.menu == place; });
    // With no window set, the menu owns the items and they are deleted with it, so the returned
    // map can be dropped. With no edition test set, every row is visible.
    buildMenusFromTable(build, rows);
}

} // namespace tessel
