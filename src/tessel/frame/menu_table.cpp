#include "tessel/frame/menu_table.h"

#include "basic/controls/control_messages.h"
#include "tessel/frame/frame_texts.h"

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

constexpr int key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { return QKeyCombination(m, k).toCombined(); }

constexpr MenuRow sep(MenuPlace menu) { return {menu, 0, T::None, 0, 0, E::All, P::Keys, ROW_SEPARATOR}; }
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
    {P::System, 32773, T::Menu, MENU_QUOTE_LOGIN, key(Qt::Key_F2)},
    {P::System, 32774, T::Menu, MENU_QUOTE_LOGOUT, key(Qt::Key_F4)},
    sep(P::System),
    {P::System, 33210, T::Menu, MENU_SETTINGS_EXPORT},
    {P::System, 33211, T::Menu, MENU_SETTINGS_IMPORT},
    sep(P::System),
    sub(P::System, P::Print, T::Tool, 12),
    sub(P::System, P::Skin, T::Tool, 13),
    sep(P::System),
    {P::System, 33000, T::Tool, 22, key(Qt::Key_Asterisk, Qt::AltModifier)},
    {P::System, 40005, T::Menu, MENU_FULL_SCREEN, key(Qt::Key_Space)},
    {P::System, 5010, T::Tool, 36},
    {P::System, 50018, T::Tool, 42},
    {P::System, 507, T::Tool, 16},
    sep(P::System),
    {P::System, 32841, T::Menu, MENU_EXIT},
    sep(P::System),
    {P::System, 40002, T::Func, 19, 0, E::All, P::Keys, ROW_RADIO},
    {P::System, 40001, T::Func, 21, 0, E::All, P::Keys, ROW_RADIO},
    sep(P::System),
    {P::System, 40004, T::Func, 20, 0, E::All, P::Keys, ROW_RADIO},
    {P::System, 40003, T::Func, 22, 0, E::All, P::Keys, ROW_RADIO},
    sep(P::System),
    {P::System, 40008, T::Func, 25},

    {P::Print, 35000, T::Menu, MENU_PRINT},
    {P::Print, 35001, T::Menu, MENU_PREV_PRINT},
    {P::Print, 57606, T::Menu, MENU_PRINT_SETUP},

    {P::Skin, 33045, T::Menu, MENU_SKIN_FIRST, 0, E::All, P::Keys, ROW_RADIO},
    {P::Skin, 33046, T::Menu, MENU_SKIN_FIRST + 1, 0, E::All, P::Keys, ROW_RADIO},
    {P::Skin, 33047, T::Menu, MENU_SKIN_FIRST + 2, 0, E::All, P::Keys, ROW_RADIO},

    // Order, while trading is on.
    {P::Order, 32964, T::Menu, MENU_TRADE_LOGIN, key(Qt::Key_F3), E::Trading},
    {P::Order, 32965, T::Menu, MENU_TRADE_LOGOUT, key(Qt::Key_F5), E::Trading},
    sep(P::Order),
    {P::Order, 32966, T::Menu, MENU_SIMPLE_ORDER, 0, E::Trading},
    sub(P::Order, P::QuickOrder, T::Tool, 7, E::Trading),
    sub(P::Order, P::OrderPanel, T::Menu, MENU_ORDER_PANEL, E::Trading),
    sep(P::Order),
    {P::Order, 33153, T::Menu, MENU_ORDER_SETTING, 0, E::Trading},
    {P::Order, 33203, T::Menu, MENU_TRADING_SETTING, 0, E::Trading},
    {P::Order, 33270, T::Menu, MENU_MULTI_ACCOUNT, 0, E::Trading},

    {P::QuickOrder, 33131, T::Menu, MENU_STANDARD, 0, E::Trading, P::Keys, ROW_RADIO | ROW_CHECKED},
    {P::QuickOrder, 33132, T::Menu, MENU_BIG, 0, E::Trading, P::Keys, ROW_RADIO},
    {P::QuickOrder, 50007, T::Func, 32, 0, E::BryxTrading, P::Keys, ROW_RADIO},
    {P::QuickOrder, 50008, T::Func, 33, 0, E::BryxTrading, P::Keys, ROW_RADIO},

    {P::OrderPanel, 33116, T::Menu, MENU_BIG, 0, E::Trading, P::Keys, ROW_RADIO},
    {P::OrderPanel, 33117, T::Menu, MENU_STANDARD, 0, E::Trading, P::Keys, ROW_RADIO | ROW_CHECKED},
    {P::OrderPanel, 50005, T::Func, 32, 0, E::BryxTrading, P::Keys, ROW_RADIO},
    {P::OrderPanel, 50006, T::Func, 33, 0, E::BryxTrading, P::Keys, ROW_RADIO},

    // Port./Radar.
    {P::PortRadar, 32833, T::Menu, MENU_PORT_SETTING, key(Qt::Key_F6)},
    {P::PortRadar, 32835, T::Menu, MENU_RADAR_SETTING},
    {P::PortRadar, 32837, T::Menu, MENU_RADAR},

    // Information.
    {P::Information, 32996, T::Menu, MENU_SYMBOL_SEARCH},
    sep(P::Information),
    sub(P::Information, P::StockInfo, T::Tool, 24),
    sub(P::Information, P::Distribution, T::Tool, 27),
    sub(P::Information, P::Ranking, T::Tool, 28),
    sep(P::Information),
    {P::Information, 40012, T::Menu, MENU_MARKET_OVERVIEW},
    {P::Information, 33158, T::Menu, MENU_RSS_FIRST},
    {P::Information, 33159, T::Menu, MENU_RSS_FIRST + 1},
    sep(P::Information),
    {P::Information, 33258, T::Menu, MENU_INVEST_PAGE_FIRST},
    {P::Information, 33259, T::Menu, MENU_INVEST_PAGE_FIRST + 1},
    {P::Information, 33260, T::Menu, MENU_INVEST_PAGE_FIRST + 2},
    {P::Information, 33261, T::Menu, MENU_INVEST_PAGE_FIRST + 3},
    {P::Information, 33262, T::Menu, MENU_INVEST_PAGE_FIRST + 4},
    {P::Information, 33263, T::Menu, MENU_INVEST_PAGE_FIRST + 5},
    {P::Information, 33264, T::Menu, MENU_INVEST_PAGE_FIRST + 6},
    {P::Information, 33265, T::Menu, MENU_INVEST_PAGE_FIRST + 7},
    {P::Information, 33266, T::Menu, MENU_INVEST_PAGE_FIRST + 8},
    {P::Information, 33267, T::Menu, MENU_INVEST_PAGE_FIRST + 9},
    sep(P::Information),
    {P::Information, 33160, T::Menu, MENU_ANNOUNCEMENTS},
    {P::Information, 33030, T::Menu, MENU_INDICATOR_SCREENING},
    {P::Information, 50009, T::Tool, 38},
    {P::Information, 50010, T::Tool, 39},

    {P::StockInfo, 32956, T::Menu, MENU_INFO_PAGE_FIRST},
    {P::StockInfo, 32957, T::Menu, MENU_INFO_PAGE_FIRST + 1},
    {P::StockInfo, 32958, T::Menu, MENU_INFO_PAGE_FIRST + 2},
    {P::StockInfo, 32959, T::Menu, MENU_INFO_PAGE_FIRST + 3},
    {P::StockInfo, 32960, T::Menu, MENU_INFO_PAGE_FIRST + 4},
    {P::StockInfo, 32961, T::Menu, MENU_INFO_PAGE_FIRST + 5},
    {P::StockInfo, 32962, T::Menu, MENU_INFO_PAGE_FIRST + 6},
    {P::StockInfo, 33273, T::Menu, MENU_MONTHLY_REVENUE},
    {P::StockInfo, 33275, T::Menu, MENU_BROKER_TRADING},
    sep(P::StockInfo),
    {P::StockInfo, 32973, T::Func, 11},
    {P::StockInfo, 32974, T::Func, 12},
    {P::StockInfo, 40011, T::Tool, 25},
    {P::StockInfo, 32963, T::Tool, 26},

    {P::Distribution, 32978, T::Menu, MENU_SECTORS},
    {P::Ranking, 32979, T::Menu, MENU_RANKING_FIRST},
    {P::Ranking, 32980, T::Menu, MENU_RANKING_FIRST + 1},
    {P::Ranking, 32981, T::Menu, MENU_RANKING_FIRST + 2},
    {P::Ranking, 32982, T::Menu, MENU_RANKING_FIRST + 3},
    {P::Ranking, 32983, T::Menu, MENU_RANKING_FIRST + 4},
    {P::Ranking, 32984, T::Menu, MENU_RANKING_FIRST + 5},

    // Interfaces.
    {P::Interfaces, 50015, T::Tool, 44},
    {P::Interfaces, 33188, T::Tool, 45, 0, E::Trading},
    {P::Interfaces, 50017, T::Tool, 47},

    // Window: the frame's two items, then the windows that entered themselves.
    {P::Window, 32843, T::Msg, MSG_PRINT_TITLE},
    {P::Window, 32845, T::Menu, MENU_COMPACT, key(Qt::Key_Z, Qt::AltModifier)},
    sep(P::Window),

    // Layout.
    {P::Layout, 32779, T::Menu, MENU_LAYOUT_EDIT},
    sep(P::Layout),
    {P::Layout, 32783, T::Menu, MENU_LAYOUT_USER_FIRST, key(Qt::Key_1, Qt::ControlModifier), E::All, P::Keys, ROW_RADIO},
    {P::Layout, 32784, T::Menu, MENU_LAYOUT_USER_FIRST + 1, key(Qt::Key_2, Qt::ControlModifier), E::All, P::Keys, ROW_RADIO},
    {P::Layout, 32785, T::Menu, MENU_LAYOUT_USER_FIRST + 2, key(Qt::Key_3, Qt::ControlModifier), E::All, P::Keys, ROW_RADIO},
    {P::Layout, 33243, T::Menu, MENU_LAYOUT_USER_FIRST + 3, key(Qt::Key_4, Qt::ControlModifier), E::All, P::Keys, ROW_RADIO},
    sep(P::Layout),
    {P::Layout, 33015, T::Menu, MENU_LAYOUT_FIT, key(Qt::Key_F8)},
    {P::Layout, 33037, T::Menu, MENU_ORDER_MODE, key(Qt::Key_O, Qt::ControlModifier)},
    {P::Layout, 33196, T::Menu, MENU_LAYOUT_RESTORE, key(Qt::Key_F7)},

    // Page: paging of the active quote window's view.
    {P::Page, 32819, T::Menu, MENU_PAGE_PREV},
    {P::Page, 32820, T::Menu, MENU_PAGE_NEXT},
    {P::Page, 32826, T::Menu, MENU_PAGE_PREV_LINE},
    {P::Page, 32827, T::Menu, MENU_PAGE_NEXT_LINE},

    // Popups that only buttons drop.
    {P::Link, 32773, T::Menu, MENU_QUOTE_LOGIN},
    {P::Link, 32774, T::Menu, MENU_QUOTE_LOGOUT},

    {P::ShowTech, 33166, T::Tool, 5, 0, E::All, P::Keys, 0, 1},
    {P::ShowTech, 33167, T::Tool, 5, 0, E::All, P::Keys, 0, 2},
    {P::ShowTech, 33168, T::Tool, 5, 0, E::All, P::Keys, 0, 3},
    {P::ShowTech, 33169, T::Tool, 5, 0, E::All, P::Keys, 0, 4},
    {P::ShowTech, 33170, T::Tool, 5, 0, E::All, P::Keys, 0, 5},

    // The line menu: the chart view that opens it runs the chosen command on its own lines.
    {P::EditLine, 33023, T::Menu, MENU_LINE_EDIT},
    {P::EditLine, 33017, T::Menu, MENU_LINE_DELETE},

    {P::Tray, 32843, T::Msg, MSG_PRINT_TITLE, 0, E::All, P::Keys, ROW_CHECKABLE | ROW_CHECKED},
    {P::Tray, 32845, T::Menu, MENU_COMPACT, 0, E::All, P::Keys, ROW_CHECKABLE},
    sep(P::Tray),
    {P::Tray, 32841, T::Menu, MENU_TRAY_EXIT},

    // Keys of commands that a toolbar button carries.
    {P::Keys, 32954, T::None, 0, key(Qt::Key_Plus, Qt::AltModifier)},
    {P::Keys, 32955, T::None, 0, key(Qt::Key_Minus, Qt::AltModifier)},
};

} // namespace

std::span<const MenuRow> menuRows() { return kRows; }

const MenuRow* findMenuRow(MenuPlace menu, int id)
{
    const auto it = std::find_if(std::begin(kRows), std::end(kRows),
                                 [&](const MenuRow& r) { return r.menu == menu && r.id == id && id != 0; });
    return it == std::end(kRows) ? nullptr : &*it;
}

std::multimap<int, QAction*> buildMenusFromTable(const MenuBuild& build, std::span<const MenuRow> rows)
{
    std::multimap<int, QAction*> made;
    QActionGroup* group = nullptr;
    const auto menuOf = [&](MenuPlace place) -> QMenu* {
        const auto n = std::size_t(place);
        return n < build.menus.size() ? build.menus[n] : nullptr;
    };
    for (const MenuRow& row : rows) {
        QMenu* menu = row.menu == MenuPlace::Bar || row.menu == MenuPlace::Keys ? nullptr : menuOf(row.menu);
        const bool visible = !build.shown || build.shown(row.editions);
        if (row.flags & ROW_SEPARATOR) {
            if (menu)
                menu->addSeparator();
            group = nullptr;
            continue;
        }
        if (row.sub != MenuPlace::Keys) {
            group = nullptr;
            QMenu* opens = menuOf(row.sub);
            if (!opens)
                continue;
            opens->setTitle(build.caption(row));
            if (menu)
                menu->addMenu(opens);
            else if (row.menu == MenuPlace::Bar && build.bar)
                build.bar->addMenu(opens);
            opens->menuAction()->setVisible(visible);
            if (build.aboutToShow)
                QObject::connect(opens, &QMenu::aboutToShow, build.window ? static_cast<QObject*>(build.window) : opens,
                                 [show = build.aboutToShow, place = row.sub] { show(place); });
            continue;
        }
        if (!menu && !build.window)
            continue;
        auto* action = new QAction(build.caption(row), build.window ? static_cast<QObject*>(build.window) : menu);
        const int id = row.id;
        action->setData(id);
        action->setProperty(basic::kCommandProperty, unsigned(id));   // an owner-drawn menu's item id
        if (row.key) {
            action->setShortcut(rowKey(row));
            action->setShortcutContext(Qt::WindowShortcut);
            if (build.window)
                build.window->addAction(action);
        }
        action->setCheckable(row.flags & (ROW_CHECKABLE | ROW_RADIO));
        if (row.flags & ROW_RADIO) {
            if (!group)
                group = new QActionGroup(action);
            group->addAction(action);
        } else {
            group = nullptr;
        }
        // Checked once in its group: the group then knows it as the one to clear.
        action->setChecked(row.flags & ROW_CHECKED);
        action->setVisible(visible);
        QObject::connect(action, &QAction::triggered, action, [command = build.command, id] { command(id); });
        if (menu)
            menu->addAction(action);
        made.emplace(id, action);
    }
    return made;
}

void fillMenuFromTable(QMenu* menu, MenuPlace place, const std::function<void(int)>& command)
{
    KtLangText texts;
    loadFrameMenuTexts(texts);
    MenuBuild build;
    build.menus.assign(std::size_t(MenuPlace::kCount), nullptr);
    build.menus[std::size_t(place)] = menu;
    build.caption = [&texts](const MenuRow& row) { return QString::fromUtf16(texts.GetText(row.text)); };
    build.command = command;
    for (const MenuRow& row : kRows)
        if (row.menu == MenuPlace::Bar && row.sub == place)
            menu->setTitle(build.caption(row));
    std::vector<MenuRow> rows;
    std::copy_if(std::begin(kRows), std::end(kRows), std::back_inserter(rows),
                 [place](const MenuRow& r) { return r.menu == place; });
    buildMenusFromTable(build, rows);
}

} // namespace tessel
