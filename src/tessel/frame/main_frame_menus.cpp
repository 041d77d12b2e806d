// The frame's menus: the menu bar, the popups of menu 141 that the toolbar buttons drop and the
// tray menu, all made from the menu table. A popup a button drops is the same menu the bar
// shows, so that every menu is reachable while the bar is away (a quote window is active).
// Keys are the window's own: they work with the bar hidden, and a disabled command's key does
// nothing.
#include "tessel/frame/main_frame.h"
#include "basic/qtext.h"

#include "tessel/frame/frame_texts.h"
#include "tessel/frame/tool_bar_config.h"
#include "tessel/shell/tessel_app.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QToolButton>

namespace tessel {

using basic::q;

namespace {

using P = MenuPlace;

constexpr int kPopupCount = 20;
constexpr int kAuxLinkPopup = 7;
constexpr int kAuxLinkCount = 7;
constexpr int kListQuotePopup = 9;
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

// A menu title as a button caption: without its access key.
QString buttonCaption(QString title)
{
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)"));
    return title.remove(accessKey).remove(u'&');
}

} // namespace

QString CMainFrame::menuCaption(const MenuRow& row)
{
    QString caption;
    switch (row.from) {
    case TextFrom::Menu: caption = q(menuText_.GetText(row.text)); break;
    case TextFrom::Func: caption = q(funcText_.GetText(row.text)); break;
    case TextFrom::Msg: caption = q(msgText_.GetText(row.text)); break;
    case TextFrom::Tool: caption = toolBars_ ? toolBars_->text(row.text) : QString(); break;
    case TextFrom::None: break;
    }
    if (row.suffix)
        caption += QStringLiteral(" - %1").arg(row.suffix);
    return caption;
}

void CMainFrame::buildMenus()
{
    menus_.assign(std::size_t(P::kCount), nullptr);
    for (const auto& m : kBarMenus) {
        auto* menu = new QMenu(menuBar());
        menu->setObjectName(QLatin1String(m.name));
        menus_[std::size_t(m.place)] = menu;
    }
    menus_[std::size_t(P::Window)] = &app_.windowMenu();

    contextMenu_ = new QMenu(this);
    contextMenu_->setObjectName(QStringLiteral("menu%1").arg(kContextMenuId));
    contextPopups_.assign(kPopupCount, nullptr);
    for (const auto& p : kPopupPlaces)
        contextPopups_[std::size_t(p.popup)] = menus_[std::size_t(p.place)];
    for (int i = 0; i < kPopupCount; ++i) {
        QMenu*& popup = contextPopups_[std::size_t(i)];
        if (!popup) {
            popup = new QMenu(QLatin1String(kPopupNames[i]), contextMenu_);
            popup->setObjectName(QStringLiteral("popup%1_%2").arg(kContextMenuId).arg(i));
        }
        contextMenu_->addMenu(popup);
    }
    for (const auto& p : kPopupPlaces)
        menus_[std::size_t(p.place)] = contextPopups_[std::size_t(p.popup)];
    app_.listQuoteMenu = contextPopups_[kListQuotePopup];
    for (int i = 0; i < kAuxLinkCount; ++i) {
        QMenu* sub = contextPopups_[kAuxLinkPopup]->addMenu(QString::number(i));
        sub->setObjectName(QStringLiteral("auxLink_%1").arg(i));
        auxLink_.push_back(sub);
    }
    for (const auto& a : kAuxLinkPlaces)
        menus_[std::size_t(a.place)] = auxLink_[std::size_t(a.sub)];

    const auto shown = [this](Editions editions) {
        switch (editions) {
        case Editions::All: return true;
        case Editions::Trading: return !orderOff_;
        case Editions::BryxTrading: return !orderOff_ && editionType_ == u"BRYX" && !orderMenuPending_;
        }
        return false;
    };
    MenuBuild build;
    build.menus = menus_;
    build.bar = menuBar();
    build.window = this;
    build.caption = [this](const MenuRow& row) { return menuCaption(row); };
    build.shown = shown;
    build.command = [this](int id) { OnCommand(id); };
    // Items follow what can be done at the moment their menu opens.
    build.aboutToShow = [this](MenuPlace place) {
        if (place == P::Window)
            app_.windowMenu().RemoveClosedWindows();
        if (place == P::Order)
            prepareOrderMenu();
        updateCommandStates();
    };
    actions_ = buildMenusFromTable(build, menuRows());
}

// The bar's menus that no built-in button drops are dropped from buttons appended to the edition
// toolbar.
void CMainFrame::addMenuButtons()
{
    QToolBar* bar = toolBars_ ? toolBars_->toolBar(ToolBarConfig::Edition) : nullptr;
    if (!bar)
        return;
    for (MenuPlace place : kButtonMenus) {
        QMenu* menu = menuAt(place);
        auto* button = new QToolButton(bar);
        button->setObjectName(QStringLiteral("drop_") + menu->objectName());
        button->setText(buttonCaption(menu->title()));
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        bar->addWidget(button)->setText(button->text());
    }
}

void CMainFrame::prepareOrderMenu()
{
    if (editionType_ != u"BRYX" || !orderMenuPending_ || orderOff_)
        return;
    orderMenuPending_ = false;
    for (int id : {ID_FOREIGN_STANDARD, ID_FOREIGN_BIG, ID_LADDER_STANDARD, ID_LADDER_BIG})
        for (QAction* a : commandActions(id))
            a->setVisible(true);
}

QMenu* CMainFrame::menuAt(MenuPlace place) const
{
    const auto n = std::size_t(place);
    return n < menus_.size() ? menus_[n] : nullptr;
}

QAction* CMainFrame::action(int id) const
{
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

std::vector<QAction*> CMainFrame::commandActions(int id) const
{
    std::vector<QAction*> all;
    const auto [from, to] = actions_.equal_range(id);
    for (auto it = from; it != to; ++it)
        all.push_back(it->second);
    return all;
}

} // namespace tessel
