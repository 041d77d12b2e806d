// The frame's commands of its own: the toolbars and their drop-down menus (menu 141), the bar
// and full-screen toggles, the font zoom sent on the bus, the skins, the order menu of the
// editions that add items to it, and the home and help pages. Commands whose window another
// part of the program provides and that does not exist yet are shown disabled.
#include "tessel/frame/main_frame.h"
#include "basic/qtext.h"

#include "basic/ktregistry.h"
#include "basic/langtext_rows.h"
#include "ordaxis/drivers/com_order_ids.h"
#include "platform/language.h"
#include "platform/messagebox.h"
#include "platform/skin_record.h"
#include "platform/web_browser.h"
#include "tessel/frame/app_services.h"
#include "tessel/frame/fade_window.h"
#include "tessel/frame/print_frame.h"
#include "tessel/frame/print_view.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/frame/market_pages.h"
#include "tessel/frame/tool_bar_config.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/frame/dlg_field_bs.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include <algorithm>
#include <array>

namespace tessel {

using basic::q;

namespace {


// Host bus records that switch the order windows' layouts (first data byte 1 standard, 0 big).
constexpr std::int32_t kBusOrderPanel = 29, kBusQuickPanel = 30;

// The folders of the program's skin files.
constexpr const char* kSkinFolders[] = {"Skin/LightSkin/", "Skin/DarkSkin/", "Skin/BlackSkin/"};

// Default addresses when the registry names none.
constexpr char16_t kDefaultHome[] = u"https://www.tessel-terminal.example/";
constexpr char16_t kDefaultHelp[] = u"https://www.tessel-terminal.example/help/";
constexpr char16_t kSocialPage[] = u"https://www.tessel-terminal.example/community/";
constexpr std::uint32_t kUrlBytes = 2048;

// The wait cover's fade steps.
constexpr std::int16_t kShortWait = 50, kLongWait = 80;

// The top-level widget of the window behind a handle, or null.
QWidget* topLevelOfHandle(std::int64_t handle)
{
    QObject* o = platform::Wnd::fromHandle(platform::intToHandle(handle));
    while (o && !o->isWidgetType())
        o = o->parent();
    return o ? static_cast<QWidget*>(o)->window() : nullptr;
}


} // namespace

void CMainFrame::buildToolBars()
{
    toolBars_ = std::make_unique<ToolBarConfig>();
    toolBars_->programFolder = QString::fromStdString(app_.paths().programFolder).toStdU16String();
    toolBars_->uiLanguage = platform::userUiLanguage();
    toolBars_->editionName = editionType_;
    if (toolBars_->Create(this) != 1) {
        toolBars_.reset();
        return;
    }
    for (int b = 0; b < ToolBarConfig::kBarCount; ++b)
        connect(toolBars_->toolBar(ToolBarConfig::Bar(b)), &basic::Wn_ImageToolBar::commandTriggered, this,
                [this](unsigned id) { OnCommand(int(id)); });
}

bool CMainFrame::commandAvailable(int id) const
{
    const FrameCommandRow* row = findFrameCommand(id);
    if (!row)
        return false;
    if (const Feature* feature = features_.owner(id))
        return feature->available(id);
    const bool quoteWindow = quote_ && quote_->control();
    switch (row->needs) {
    case CommandNeeds::Nothing: return true;
    case CommandNeeds::Trading: return !orderOff_;
    case CommandNeeds::TradingWindow: return !orderOff_ && order_ && order_->control();
    case CommandNeeds::QuoteWindow: return quoteWindow;
    case CommandNeeds::Feature: return false;
    case CommandNeeds::DropDown: return menus_.dropDownAvailable(id);
    case CommandNeeds::NotOffered: return false;
    }
    return false;
}

// Buttons and menu items follow what can be done now; the bar items carry the bars' state.
void CMainFrame::updateCommandStates()
{
    if (toolBars_) {
        for (int b = 0; b < ToolBarConfig::kBarCount; ++b) {
            basic::Wn_ImageToolBar* bar = toolBars_->toolBar(ToolBarConfig::Bar(b));
            for (int i = 0; i < bar->buttonCount(); ++i)
                // The drop-down buttons of the bar's menus carry no command and stay enabled.
                if (QAction* button = bar->buttonAt(i); button && !button->isSeparator() && bar->commandOf(button))
                    button->setEnabled(commandAvailable(int(bar->commandOf(button))));
        }
    }
    for (const auto& [id, item] : menus_.actions())
        item->setEnabled(commandAvailable(id));
    const auto check = [this](int id, bool on) {
        if (QAction* a = action(id))
            a->setChecked(on);
    };
    check(showBarO_ ? ID_BAR_O_SHOW : ID_BAR_O_HIDE, true);
    check(showBarT_ ? ID_BAR_T_SHOW : ID_BAR_T_HIDE, true);
    if (QMenu* skins = menuAt(MenuPlace::Skin))
        for (QAction* a : skins->actions())
            a->setChecked(a->data().toInt() == ID_SKIN_LIGHT + std::clamp(skinType_, 0, 2));
}

bool CMainFrame::OnFrameCommand(int id)
{
    switch (id) {
    case ID_BAR_O_SHOW:
    case ID_BAR_O_HIDE:
        showBarO(id == ID_BAR_O_SHOW);
        return true;
    case ID_BAR_T_SHOW:
    case ID_BAR_T_HIDE:
        showBarT(id == ID_BAR_T_SHOW);
        return true;
    case ID_FULL_SCREEN:
        BehindWaitCover(this, kShortWait, [this] { toggleFullScreen(); });
        return true;
    case ID_TREE_AND_LIST:
        BehindWaitCover(this, kShortWait, [this] { toggleTreeAndList(); });
        return true;
    case ID_FONT_ZOOM_IN: fontCommand(BUS_FONT_ZOOM_IN); return true;
    case ID_FONT_ZOOM_OUT: fontCommand(BUS_FONT_ZOOM_OUT); return true;
    case ID_FONT_DEFAULT: fontCommand(BUS_FONT_DEFAULT); return true;
    case ID_SKIN_LIGHT:
    case ID_SKIN_DARK:
    case ID_SKIN_BLACK:
        setSkin(id - ID_SKIN_LIGHT);
        return true;
    case ID_ORDER_MENU:
    case ID_QUICK_ORDER_MENU:
        menus_.dropOrderMenu(id, this);
        return true;
    case ID_HOME_PAGE:
    case ID_SOCIAL_PAGE:
    case ID_HELP_PAGE:
        openSitePage(id);
        return true;
    case ID_PRINT_SNAPSHOT:
    case ID_PREVIEW_SNAPSHOT:
        StartSnapshotPrint(app_, id, QuoteWindowArea(mdi_),
                           q(msgText_.GetText(MSG_PRINT_TITLE)), this, q(msgText_.GetText(MSG_PRINTING)));
        return true;
    case ID_FILE_PRINT_SETUP:
        OnFilePrintSetup(app_, this);
        return true;
    case ID_WINDOW_MENU:
        if (toolBars_) {
            app_.windowMenu().RemoveClosedWindows();
            ToolBarDropMenu(id, toolBars_->toolBar(ToolBarConfig::Main), this, &app_.windowMenu());
        }
        return true;
    case ID_ORDER_INTERFACE:
    case ID_MULTI_ACCOUNT:
    case ID_ORDER_SETTING: {
        if (!commandAvailable(id))
            return true;
        // The window the order object made (none when it refused) is listed in the window menu.
        std::int64_t window = 0;
        const platform::DISPID method = id == ID_ORDER_INTERFACE ? ordaxis::com_order::kDlgAutoSendOrderDlg
                                        : id == ID_ORDER_SETTING ? ordaxis::com_order::kDlgOrderSet
                                                                 : ordaxis::com_order::kDlgMAccountSet;
        comOrder_.method(method, {platform::Variant::byRef(&window)});
        if (id == ID_ORDER_INTERFACE && window)
            app_.EnterWindowMenu(topLevelOfHandle(window));
        return true;
    }
    case ID_STRATEGY_ORDER: {
        // A new strategy window (none when the order object refused) enters the window list.
        std::int64_t window = 0;
        if (commandAvailable(id))
            comOrder_.method(ordaxis::com_order::kDlgStrategyOrder, {platform::Variant::byRef(&window)});
        if (window)
            app_.EnterWindowMenu(topLevelOfHandle(window));
        return true;
    }
    case ID_USER_SERVICE:
        if (commandAvailable(id))
            comOrder_.method(ordaxis::com_order::kDlgUserService);
        return true;
    case ID_SIMPLE_ORDER:
        if (commandAvailable(id))
            comOrder_.method(ordaxis::com_order::kDlgSOrder);
        return true;
    case ID_ORDER_PANEL_BIG:
    case ID_ORDER_PANEL_STANDARD:
    case ID_QUICK_STANDARD:
    case ID_QUICK_BIG:
        openQuickOrder(id);
        return true;
    case ID_FOREIGN_STANDARD:
    case ID_FOREIGN_BIG:
    case ID_LADDER_STANDARD:
    case ID_LADDER_BIG:
        openForeignTicket(id);
        return true;
    case ID_ORDER_PANEL_THIRD:
    case ID_QUICK_THIRD:
        if (QAction* item = action(id))
            item->setChecked(true);
        return true;
    case ID_TRADING_SETTING: {
        Dlg_FieldBS chooser(app_.settings().fieldBs, this);
        chooser.exec();
        return true;
    }
    case ID_SYMBOL_SEARCH:
        if (quote_ && quote_->control())
            quote_->ShowFindSymbolDlg(platform::handleToInt(wnd_.handle()));
        return true;
    case ID_APP_EXIT_TRAY:
        close();
        return true;
    case ID_SHOW_MAIN:
        // Without a tray nothing would bring a hidden main window back: it stays.
        if (isVisible() && !trayAvailable())
            updateTrayChecks();
        else
            OnTrayNotify(0x203);
        return true;
    case ID_FILE_CLOSE:
        if (mdi_)
            mdi_->closeAllSubWindows();
        return true;
    case ID_FILE_NEW:
        if (reopenDocument)
            reopenDocument();
        return true;
    default:
        return menus_.dropDown(id, this);
    }
}

void CMainFrame::showBarO(bool show)
{
    showBarO_ = show;
    for (ToolBarConfig::Bar b : {ToolBarConfig::Main, ToolBarConfig::Edition, ToolBarConfig::Zoom, ToolBarConfig::Link})
        toolBars_->toolBar(b)->setVisible(show);
    updateCommandStates();
}

void CMainFrame::showBarT(bool show)
{
    showBarT_ = show;
    toolBars_->toolBar(ToolBarConfig::Market)->setVisible(show);
    showDocks(DockPlace::MarketBar, show);
    updateCommandStates();
}

// Full screen hides both toolbars with the class tree (the list follows the tree); pressed
// again it brings them back.
void CMainFrame::toggleFullScreen()
{
    const bool show = !(showBarO_ || showBarT_);
    showBarO(show);
    showBarT(show);
    showDocks(DockPlace::Side, show);
}

// The side bars (the class tree and the list) go when all are shown, else all come back.
void CMainFrame::toggleTreeAndList()
{
    const bool hide = std::all_of(docks_.begin(), docks_.end(),
                                  [](const auto& d) { return d.second != DockPlace::Side || d.first->isVisible(); });
    showDocks(DockPlace::Side, !hide);
}

void CMainFrame::showDocks(DockPlace place, bool show)
{
    if (place == DockPlace::Side)
        sideBarsAside_.clear();
    for (const auto& [dock, where] : docks_)
        if (where == place)
            dock->setVisible(show);
}

// Once the frame is going, its bars stay as they are: the quote windows close after the bars'
// state was saved (with the bars a view had put aside back in place).
void CMainFrame::setSideBarsAside(bool aside)
{
    if (destroyed_)
        return;
    if (!aside) {
        for (const QPointer<QDockWidget>& dock : sideBarsAside_)
            if (dock)
                dock->show();
        sideBarsAside_.clear();
        return;
    }
    for (const auto& [dock, where] : docks_)
        if (where == DockPlace::Side && dock->isVisible()) {
            sideBarsAside_.emplace_back(dock);
            dock->hide();
        }
}

void CMainFrame::sendBus(std::int32_t type, std::int32_t size, void* data)
{
    platform::BusEvent event{type, size, data};
    app_.sendBusEvent(&event, static_cast<platform::WPARAM>(platform::handleToInt(wnd_.handle())), nullptr);
}

void CMainFrame::fontCommand(std::int32_t busType)
{
    BehindWaitCover(this, kLongWait, [&] { sendBus(busType, 0, nullptr); });
}

void CMainFrame::reapplySkinAfterFallback()
{
    if (!app_.skinFallback || !created_ || destroyed_)
        return;
    app_.skinFallback = false;
    setSkin(skinType_);
}

void CMainFrame::setSkin(int n)
{
    skinType_ = n;
    KtRegistry user(u"Tessel\\UserData");
    const std::int32_t stored = n;
    user.WriteBinary(u"SkinType", &stored, sizeof stored);
    copySkinFiles(n);
    updateCommandStates();
    platform::SkinRecord record{n};
    sendBus(BUS_SKIN_CHANGED, sizeof record, &record);
}

// The skin's files replace the skin files of the user's configuration folder. Only plain files
// of the program's own skin folder are copied, by name; files already there are kept.
void CMainFrame::copySkinFiles(int n)
{
    const QDir config(QString::fromStdString(app_.paths().dataRoot) + QStringLiteral("Quote/Config"));
    for (const QString& old : config.entryList({QStringLiteral("*Skin*.dat")}, QDir::Files))
        QFile::remove(config.filePath(old));
    const QDir source(QString::fromStdString(app_.paths().programFolder) + QLatin1String(kSkinFolders[n]));
    for (const QString& name : source.entryList(QDir::Files | QDir::NoSymLinks)) {
        const QString target = config.filePath(name);
        if (!QFile::exists(target))
            QFile::copy(source.filePath(name), target);
    }
}

// The size items of the order panels and of the quick-order window: the size goes to the
// trading control as a host bus record, then the order object opens the quick-order window
// anew in it, and the window enters the window list.
void CMainFrame::openQuickOrder(int id)
{
    if (!commandAvailable(id))
        return;
    if (QAction* item = action(id))
        item->setChecked(true);
    std::uint8_t standard = id == ID_ORDER_PANEL_STANDARD || id == ID_QUICK_STANDARD ? 1 : 0;
    sendBus(id < ID_QUICK_STANDARD ? kBusOrderPanel : kBusQuickPanel, sizeof standard, &standard);
    std::int64_t window = 0;
    comOrder_.method(ordaxis::com_order::kDlgQOrder, {platform::Variant::byRef(&window)});
    if (window)
        app_.EnterWindowMenu(topLevelOfHandle(window));
}

// The foreign futures ticket (50005, 50006) or price-ladder window (50007, 50008) in its size:
// the radio mark, the control's order-panel or quick-panel switch, then a new window from the
// order object.
void CMainFrame::openForeignTicket(int id)
{
    if (!commandAvailable(id))
        return;
    if (QAction* item = action(id))
        item->setChecked(true);
    std::uint8_t standard = id == ID_FOREIGN_STANDARD || id == ID_LADDER_STANDARD ? 1 : 0;
    if (id == ID_LADDER_STANDARD || id == ID_LADDER_BIG) {
        sendBus(kBusQuickPanel, sizeof standard, &standard);
        comOrder_.method(ordaxis::com_order::kFuturesOrderDlg);
        return;
    }
    sendBus(kBusOrderPanel, sizeof standard, &standard);
    std::int64_t window = 0;
    comOrder_.method(ordaxis::com_order::kDlgForeign, {platform::Variant::byRef(&window)});
}

// The edition's home page, the community page and the help page open in the user's browser.
// Addresses from the registry open only when they are web addresses. Without a browser to open
// one, a box titled by the command's item says so and gives the address.
void CMainFrame::openSitePage(int id)
{
    std::u16string address;
    if (id == ID_SOCIAL_PAGE) {
        address = kSocialPage;
    } else {
        KtRegistry config(u"Tessel\\Config");
        char16_t buffer[kUrlBytes / sizeof(char16_t)] = {};
        const bool stored =
            config.ReadString(id == ID_HOME_PAGE ? u"HomeUrl" : u"ReadMeUrl", buffer, kUrlBytes / sizeof(char16_t));
        address = stored && buffer[0] ? std::u16string(buffer) : std::u16string(id == ID_HOME_PAGE ? kDefaultHome : kDefaultHelp);
    }
    const QString page = QString::fromStdU16String(address);
    if (platform::openWebAddress(page) || !platform::isWebAddress(QUrl(page.trimmed(), QUrl::StrictMode)))
        return;
    KtLangText texts;
    KtFillTexts(texts, {{u"No web browser was found to open this page. Install one, or open the address in a browser "
                         u"yourself:\n%1",
                         u"找不到网页浏览器，无法打开此网页。请安装网页浏览器，或自行在浏览器中打开此网址：\n%1",
                         u"找不到網頁瀏覽器，無法開啟此網頁。請安裝網頁瀏覽器，或自行在瀏覽器中開啟此網址：\n%1"}});
    QString caption = action(id) ? action(id)->text() : QString();
    // A button with a picture shows no caption: its tip names it.
    for (int b = 0; toolBars_ && caption.isEmpty() && b < ToolBarConfig::kBarCount; ++b)
        if (basic::Wn_ImageToolBar* bar = toolBars_->toolBar(ToolBarConfig::Bar(b)))
            if (const int index = bar->CommandToIndex(unsigned(id)); index >= 0 && bar->buttonAt(index)) {
                caption = bar->buttonAt(index)->text();
                if (caption.isEmpty())
                    bar->OnGetInfoTip(unsigned(id), caption);
            }
    caption.remove(QLatin1Char('&'));
    platform::messageBox(this, q(texts.GetText(0)).arg(page.trimmed()).toStdU16String(), caption.toStdU16String(),
                         platform::MB_OK | platform::MB_ICONWARNING);
}

} // namespace tessel
