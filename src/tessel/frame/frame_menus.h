#pragma once
// The main frame's menus: the menu bar, the popups of the context menu (141) that the toolbar
// buttons drop down and the views pop up, and the tray menu, all made from the menu table, with
// the items of every command. A popup a button drops is the same menu the bar shows, so every
// menu is reachable while the bar is away (a quote window is active). Keys are the window's
// own: they work with the bar hidden, and a disabled command's key does nothing. The menus keep
// their own texts; the frame says what a command does and whether it is available.

#include "basic/langtext.h"
#include "tessel/frame/menu_table.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;

namespace tessel {

class TesselApp;
class ToolBarConfig;

class FrameMenus {
public:
    // The context-menu resource, whose popups carry its number in their object names
    // ("popup141_n").
    static constexpr int kContextMenuId = 141;

    // What the menus are made for: the frame's window and toolbars, the edition, and where
    // the items' commands go.
    struct Setup {
        QMainWindow* window = nullptr;
        ToolBarConfig* toolBars = nullptr;
        bool trading = true;       // the trading control is on
        bool sizeItems = false;    // the edition whose order menu adds its size items
        std::function<void(int)> command;
        std::function<void()> opened;   // a menu is about to show
    };

    // msgText: the frame's messages, which some captions are.
    FrameMenus(TesselApp& app, KtLangText& msgText);

    // Makes every menu, the context menu's popups and the items, and the buttons on the
    // edition toolbar that drop the bar's menus no built-in button drops.
    void build(const Setup& setup);

    // A row's caption (its table's text, a toolbar text, and the row's suffix).
    QString caption(const MenuRow& row);
    // The first item of a command (the menu bar's before the popups'), and all of them.
    QAction* action(int id) const;
    std::vector<QAction*> commandActions(int id) const;
    const std::multimap<int, QAction*>& actions() const { return actions_; }
    // A menu of the menu table (null for Bar and Keys), and popup n of the context menu (0 Icon
    // ... 19 PlusOc; null when out of range).
    QMenu* at(MenuPlace place) const;
    QMenu* contextPopup(int n) const;
    // The order menu in the edition that adds its size items: both pairs are shown the first
    // time it opens, however it opens.
    void prepareOrderMenu();
    // The drop-down commands: whether the menu has items, and the menu dropped under its
    // button; false for another command.
    bool dropDownAvailable(int id) const;
    bool dropDown(int id, QWidget* owner) const;
    // The order menus drop the order popup down from the main toolbar.
    void dropOrderMenu(int id, QWidget* owner);
    // Drops a menu under the button of a command, on the toolbar that has it (else the main one).
    void dropUnder(int button, QMenu* menu, QWidget* owner) const;

private:
    void buildPopups(QMainWindow& window);
    void addMenuButtons();
    QMenu* dropDownMenu(int id, int* button) const;

    TesselApp& app_;
    KtLangText& msgText_;
    KtLangText funcText_, menuText_;
    Setup setup_;
    QMenu* contextMenu_ = nullptr;
    std::vector<QMenu*> contextPopups_;
    std::vector<QMenu*> auxLink_;   // popup 7's seven popups
    std::vector<QMenu*> menus_;     // by MenuPlace
    std::multimap<int, QAction*> actions_;
    bool orderMenuPending_ = true;
};

} // namespace tessel
