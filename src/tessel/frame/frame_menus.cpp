/*
 * Builds the frame's menus once and then finds, prepares and drops them. build() first makes the
 * empty menus, shared between the bar and the context menu, then has the menu table fill them with
 * items, and last hangs buttons for some of them on the edition toolbar. Menus are found by place,
 * by popup number or through the drop-down table, all leading to the same QMenu objects. Opening a
 * menu runs a callback that brings it up to date before it shows. Lookups made before build() find
 * nothing and return null.
 */
#include "tessel/frame/frame_menus.h"

#include "tessel/frame/app_services.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/frame/tool_bar_config.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/shell/tessel_app.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QToolButton>

namespace tessel {

namespace {

using P = MenuPlace;

// Sizes both the name table and contextPopups_. A surplus name would not compile, but a missing
// one would leave a null pointer in the table.
constexpr int kPopupCount = 20;
constexpr int kAuxLinkPopup = 7;
// The two sevens are unrelated: one is the position of the popup in the context menu, the other
// the number of sub-popups in it.
constexpr int kAuxLinkCount = 7;
constexpr int kListQuotePopup = 9;
// The position is the popup number used by the tables below, so the order must stay. A name
// becomes the title of a popup made here; popups 4, 5, 18 and 19 are the bar's own menus and do
// not take theirs from this table.
constexpr const char* kPopupNames[kPopupCount] = {
    "Icon", "ZoomOut", "Link", "UserCom", "User/Radar", "Order", "Base", "AuxLink", "Intensity", "ListQuote",
    "EditLine", "Print", "Skin", "OrderType", "QuickOrder", "ShowTech", "KLineTime", "FinancialAnalysis",
    "Investment Info", "PlusOc"};

// The menus of the bar, by object name; the window menu is the application's.
constexpr struct {
    MenuPlace place;
    const char* name;
} kBarMenus[] = {{P::System, "menuSystem"},         {P::Order, "menuOrder"},           {P::PortRadar, "menuPortRadar"},
                 {P::Information, "menuInformation"}, {P::Interfaces, "menuInterfaces"}, {P::Layout, "menuLayout"},
                 {P::Page, "menuPage"}};

// The popups of menu 141 that are menus of the table.
constexpr struct {
    MenuPlace place;
    int popup;
} kPopupPlaces[] = {{P::Tray, 0},        {P::Link, 2},        {P::PortRadar, 4},   {P::Order, 5},
                    {P::EditLine, 10},   {P::Print, 11},      {P::Skin, 12},       {P::OrderPanel, 13}, {P::QuickOrder, 14},
                    {P::ShowTech, 15},   {P::Information, 18}, {P::Interfaces, 19}};
constexpr struct {
    MenuPlace place;
    int sub;
} kAuxLinkPlaces[] = {{P::StockInfo, 4}, {P::Distribution, 2}, {P::Ranking, 3}};

// Menus the frame appends to its edition toolbar as drop-down buttons: the bar's menus that
// no built-in button drops.
constexpr MenuPlace kButtonMenus[] = {P::System, P::PortRadar, P::Page};

// Drop-downs: command -> popup of menu 141 (and the sub-popup of AuxLink, or -1), and the
// button it opens under when that is not the command's own.
constexpr struct {
    int command;
    int popup;
    int subPopup;
    int button;
} kDropDowns[] = {
    {ID_SHOW_TECH_MENU, 15, -1, 0},          {ID_SKIN_MENU, 12, -1, 0},        {ID_PRINT_MENU, 11, -1, ID_PRINT_SNAPSHOT},
    {ID_INVESTMENT_MENU, 18, -1, 0},         {ID_STOCK_INFO_MENU, kAuxLinkPopup, 4, 0},
    {ID_DISTRIBUTION_MENU, kAuxLinkPopup, 2, 0}, {ID_RANKING_MENU, kAuxLinkPopup, 3, 0},
    {ID_AUX_LINK_6_MENU, kAuxLinkPopup, 6, 0},   {ID_FINANCIAL_MENU, 17, -1, 0},
    {ID_INTERFACES_MENU, 19, -1, 0},         {ID_LINK_MENU, 2, -1, 0},
};

// A menu title as a button caption: without its access key.
QString buttonCaption(QString title)
{
    // The bracketed key must go first: "Order(&O)" becomes "Order", while removing the ampersand
    // first would leave "Order(O)". The second removal serves titles such as "&Order".
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)"));
    return title.remove(accessKey).remove(u'&');
}

} // namespace

// The texts are loaded here, so menu and function captions work before build(); toolbar captions
// stay empty until build() has stored the toolbars.
FrameMenus::FrameMenus(TesselApp& app, KtLangText& msgText) : app_(app), msgText_(msgText)
{
    loadFrameFuncTexts(funcText_);
    loadFrameMenuTexts(menuText_);
}

QString FrameMenus::caption(const MenuRow& row)
{
    QString caption;
    switch (row.from) {
    case TextFrom::Menu: caption = QString::fromUtf16(menuText_.GetText(row.text)); break;
    case TextFrom::Func: caption = QString::fromUtf16(funcText_.GetText(row.text)); break;
    case TextFrom::Msg: caption = QString::fromUtf16(msgText_.GetText(row.text)); break;
    case TextFrom::Tool: caption = setup_.toolBars ? setup_.toolBars->text(row.text) : QString(); break;
    case TextFrom::None: break;
    }
    if (row.suffix)
        caption += QStringLiteral(" - %1").arg(row.suffix);
    return caption;
}

void FrameMenus::build(const Setup& setup)
{
    // Stored before anything else, because the callbacks below read setup_ and run long after the
    // caller's setup may be gone.
    setup_ = setup;
    // Must come before menus_ is copied into the build data, or the table would find no menus to
    // fill.
    buildPopups(*setup.window);
    MenuBuild build;
    build.menus = menus_;
    build.bar = setup.window->menuBar();
    build.window = setup.window;
    build.caption = [this](const MenuRow& row) { return caption(row); };
    // While the menus are built orderMenuPending_ is still true, so BryxTrading answers false even
    // in its own edition; prepareOrderMenu shows the size items later.
    build.shown = [this](Editions editions) {
        switch (editions) {
        case Editions::All: return true;
        case Editions::Trading: return setup_.trading;
        case Editions::BryxTrading: return setup_.trading && setup_.sizeItems && !orderMenuPending_;
        }
        return false;
    };
    build.command = setup.command;
    // Items follow what can be done at the moment their menu opens.
    build.aboutToShow = [this](MenuPlace place) {
        if (place == P::Window)
            app_.windowMenu().RemoveClosedWindows();
        if (place == P::Order)
            prepareOrderMenu();
        // Runs last, so the frame's handler sees the window list pruned and the size items already
        // shown.
        if (setup_.opened)
            setup_.opened();
    };
    actions_ = buildMenusFromTable(build, menuRows());
    // The buttons copy the menus' titles, and buildPopups gives the bar's menus none, so the table
    // has to be built first.
    addMenuButtons();
}

// The bar's menus by place, menu 141 with its popups (those that are menus of the table are the
// bar's own), and the seven popups of AuxLink.
void FrameMenus::buildPopups(QMainWindow& window)
{
    // Every place starts as null; a place that no table below fills stays null, and at() returns
    // it so.
    menus_.assign(std::size_t(P::kCount), nullptr);
    for (const auto& m : kBarMenus) {
        auto* menu = new QMenu(window.menuBar());
        menu->setObjectName(QLatin1String(m.name));
        menus_[std::size_t(m.place)] = menu;
    }
    menus_[std::size_t(P::Window)] = &app_.windowMenu();

    contextMenu_ = new QMenu(&window);
    contextMenu_->setObjectName(QStringLiteral("menu%1").arg(kContextMenuId));
    contextPopups_.assign(kPopupCount, nullptr);
    // First half of the sharing: a bar menu that is also a popup is put in its slot. PortRadar
    // exists already and becomes popup 4, while Skin is still null and leaves slot 12 open.
    for (const auto& p : kPopupPlaces)
        contextPopups_[std::size_t(p.popup)] = menus_[std::size_t(p.place)];
    for (int i = 0; i < kPopupCount; ++i) {
        // A reference into the vector, so that a popup made here lands in its slot.
        QMenu*& popup = contextPopups_[std::size_t(i)];
        if (!popup) {
            popup = new QMenu(QLatin1String(kPopupNames[i]), contextMenu_);
            popup->setObjectName(QStringLiteral("popup%1_%2").arg(kContextMenuId).arg(i));
        }
        // Added in number order, for shared and new popups alike. addMenu takes no ownership, so a
        // shared menu stays the child of the menu bar.
        contextMenu_->addMenu(popup);
    }
    // Second half: popups made in the loop are entered under their places, so Skin now finds popup
    // 12. For shared menus this writes back the same pointer.
    for (const auto& p : kPopupPlaces)
        menus_[std::size_t(p.place)] = contextPopups_[std::size_t(p.popup)];
    app_.listQuoteMenu = contextPopups_[kListQuotePopup];
    for (int i = 0; i < kAuxLinkCount; ++i) {
        QMenu* sub = contextPopups_[kAuxLinkPopup]->addMenu(QString::number(i));
        sub->setObjectName(QStringLiteral("auxLink_%1").arg(i));
        auxLink_.push_back(sub);
    }
    // Needs auxLink_ filled: StockInfo, for one, is sub-popup 4.
    for (const auto& a : kAuxLinkPlaces)
        menus_[std::size_t(a.place)] = auxLink_[std::size_t(a.sub)];
}

void FrameMenus::addMenuButtons()
{
    QToolBar* bar = setup_.toolBars ? setup_.toolBars->toolBar(ToolBarConfig::Edition) : nullptr;
    if (!bar)
        return;
    for (MenuPlace place : kButtonMenus) {
        QMenu* menu = at(place);
        auto* button = new QToolButton(bar);
        button->setObjectName(QStringLiteral("drop_") + menu->objectName());
        button->setText(buttonCaption(menu->title()));
        button->setMenu(menu);
        // A press opens the menu at once; the button has no command of its own.
        button->setPopupMode(QToolButton::InstantPopup);
        bar->addWidget(button)->setText(button->text());
    }
}

void FrameMenus::prepareOrderMenu()
{
    if (!setup_.sizeItems || !orderMenuPending_ || !setup_.trading)
        return;
    // Cleared before the items are shown, so the work is done once, whether the menu is opened
    // from the bar or by dropOrderMenu.
    orderMenuPending_ = false;
    for (int id : {ID_FOREIGN_STANDARD, ID_FOREIGN_BIG, ID_LADDER_STANDARD, ID_LADDER_BIG})
        for (QAction* a : commandActions(id))
            a->setVisible(true);
}

QMenu* FrameMenus::at(MenuPlace place) const
{
    // A negative place would turn into a huge number here, so the one comparison covers both ends.
    const auto n = std::size_t(place);
    return n < menus_.size() ? menus_[n] : nullptr;
}

QMenu* FrameMenus::contextPopup(int n) const
{
    return n >= 0 && n < int(contextPopups_.size()) ? contextPopups_[std::size_t(n)] : nullptr;
}

QAction* FrameMenus::action(int id) const
{
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

std::vector<QAction*> FrameMenus::commandActions(int id) const
{
    std::vector<QAction*> all;
    // An unknown command gives an empty range and so an empty list.
    const auto [from, to] = actions_.equal_range(id);
    for (auto it = from; it != to; ++it)
        all.push_back(it->second);
    return all;
}

// The popup of a drop-down command (or its sub-popup of AuxLink), and the button it drops
// under; null for another command.
QMenu* FrameMenus::dropDownMenu(int id, int* button) const
{
    for (const auto& d : kDropDowns) {
        if (d.command != id)
            continue;
        // The button is reported even if the menu turns out to be missing; dropDown relies on that
        // to know the command. ID_PRINT_MENU gives ID_PRINT_SNAPSHOT, ID_SKIN_MENU gives itself.
        if (button)
            *button = d.button ? d.button : id;
        QMenu* popup = contextPopup(d.popup);
        // Without a sub-popup the popup itself is the answer; ID_RANKING_MENU goes on to
        // auxLink_[3].
        if (!popup || d.subPopup < 0)
            return popup;
        return d.subPopup < int(auxLink_.size()) ? auxLink_[std::size_t(d.subPopup)] : nullptr;
    }
    return nullptr;
}

bool FrameMenus::dropDownAvailable(int id) const
{
    const QMenu* menu = dropDownMenu(id, nullptr);
    return menu && !menu->isEmpty();
}

bool FrameMenus::dropDown(int id, QWidget* owner) const
{
    int button = 0;
    QMenu* menu = dropDownMenu(id, &button);
    // Zero still standing means that the command is not in the table. A known command whose menu
    // is missing drops nothing but counts as handled.
    if (!button)
        return false;
    if (menu)
        dropUnder(button, menu, owner);
    return true;
}

void FrameMenus::dropUnder(int button, QMenu* menu, QWidget* owner) const
{
    ToolBarConfig* bars = setup_.toolBars;
    if (!bars)
        return;
    basic::Wn_ImageToolBar* bar = nullptr;
    for (int b = 0; b < ToolBarConfig::kBarCount && !bar; ++b)
        if (bars->toolBar(ToolBarConfig::Bar(b))->CommandToIndex(unsigned(button)) >= 0)
            bar = bars->toolBar(ToolBarConfig::Bar(b));
    ToolBarDropMenu(unsigned(button), bar ? bar : bars->toolBar(ToolBarConfig::Main), owner, menu);
}

void FrameMenus::dropOrderMenu(int id, QWidget* owner)
{
    // Done before the drop, so the size items are there when the menu appears.
    prepareOrderMenu();
    if (setup_.toolBars)
        ToolBarDropMenu(unsigned(id), setup_.toolBars->toolBar(ToolBarConfig::Main), owner, at(P::Order));
}

} // namespace tessel
