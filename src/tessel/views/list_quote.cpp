#include "tessel/views/list_quote.h"
#include "tessel/views/skin_files.h"

#include "quonda/drivers/symbol_row.h"
#include "plotrix/drivers/ddeaux_ids.h"
#include "plotrix/drivers/plotrixctrl_ids.h"

#include "basic/langtext_rows.h"
#include "basic/qtext.h"
#include "platform/bus_record.h"
#include "platform/messagebox.h"
#include "quonda/drivers/aux_drivers.h"
#include "quonda/drivers/quote_event.h"
#include "tessel/classtree/class_node.h"
#include "tessel/frame/bus_records.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/views/click_order.h"
#include "tessel/watchlist/user_com.h"

#include "ordaxis/drivers/order_drivers.h"
#include "platform/codepage.h"
#include "platform/calc_conversation.h"
#include "platform/filedialog.h"
#include "tessel/frame/app_services.h"

#include <QActionGroup>
#include <QDebug>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>

#include <cmath>

namespace tessel {

namespace {

constexpr int kDdeFileUnusable = 0;
constexpr int kNoSpreadsheet = 1;
constexpr int kNotForTrade = 2;
// The workbook template in the program folder and its working copy in the user data folder.
constexpr char16_t kDdeTemplate[] = u"DDeSrcFile.dat";
constexpr char16_t kDdeCopy[] = u"DDeFile.xls";
// The spreadsheet program here is Calc: its own workbooks (.ods) are offered beside Excel's.
constexpr char16_t kDdeFilter[] =
    u"All Spreadsheet File (*.xls;*.xlsx;*.ods;*.csv)|*.xls;*.xlsx;*.ods;*.csv|Excel File (*.xls;*.xlsx)|*.xls;*.xlsx|"
    u"Calc File (*.ods)|*.ods|Text File(*.csv)|*.csv||";
// The title's stored size: 49 UTF-16 characters and the terminating NUL.
constexpr std::size_t kClassNameBytes = 100;
// The first of the context menu's texts.
constexpr int kMenuPrev = 3;
// The spreadsheet link's two messages after the menu's texts.
constexpr int kCalcClosed = kMenuPrev + 16;
constexpr int kCalcWithoutWindows = kMenuPrev + 17;
constexpr int kSheetBehind = kMenuPrev + 18;
constexpr int kCalcStopped = kMenuPrev + 19;
// What became of a sheet's order row, said in the status bar (the row's cell says it too).
constexpr int kRowWaitsLogin = kMenuPrev + 20;
constexpr int kRowWaitsConfirmation = kMenuPrev + 21;
constexpr int kRowRefused = kMenuPrev + 22;
// How long the status bar keeps it: a row that goes on waiting says it again at its next quote.
constexpr int kRowNoticeMs = 15000;

std::int64_t argInt(platform::Args a, std::size_t i)
{
    return i < a.size() ? a[i].toInt64() : 0;
}

using basic::q;

// The trading control's word on a sheet row in the link's terms.
std::int32_t sheetAnswer(ordaxis::SheetOrderResult result)
{
    using ordaxis::SheetOrderResult;
    using plotrix::ddeaux::OrderAnswer;
    switch (result) {
    case SheetOrderResult::Waiting: return std::int32_t(OrderAnswer::Wait);
    case SheetOrderResult::Taken: return std::int32_t(OrderAnswer::Taken);
    case SheetOrderResult::BadPrice: return std::int32_t(OrderAnswer::BadPrice);
    case SheetOrderResult::BadQuantity: return std::int32_t(OrderAnswer::BadVolume);
    case SheetOrderResult::BadType: return std::int32_t(OrderAnswer::BadType);
    case SheetOrderResult::Refused: return std::int32_t(OrderAnswer::Refused);
    case SheetOrderResult::WaitingForLogin: return std::int32_t(OrderAnswer::WaitLogin);
    case SheetOrderResult::WaitingForConfirmation: return std::int32_t(OrderAnswer::WaitConfirmation);
    }
    return std::int32_t(OrderAnswer::Wait);
}

} // namespace

ListQuote::ListQuote(QWidget* parent, const ViewContext& context) : ChartView(parent, context)
{
    KtFillTexts(texts_, {
        {u"Boot failure: DDE file cannot be used, may need to close the current LibreOffice Calc first!",
         u"启动失败：DDE文件无法使用，可能需要先关闭当前的LibreOffice Calc！",
         u"啟動失敗：DDE文件無法使用，可能需要先關閉當前的LibreOffice Calc！"},
        {u"Boot failure: system may not be installed LibreOffice Calc!", u"启动失败：系统可能没有安装LibreOffice Calc！",
         u"啟動失敗：系統可能沒有安裝LibreOffice Calc！"},
        {u"Not for trade", u"此商品不可交易", u"此商品不可交易"},
        // The context menu, from kMenuPrev on.
        {u"Prev", u"上一页", u"上一頁"},
        {u"Next", u"下一页", u"下一頁"},
        {u"Prev line", u"上一行", u"上一行"},
        {u"Next line", u"下一行", u"下一行"},
        {u"Select Columns", u"栏目编辑器", u"欄目編輯器"},
        {u"Port. setting", u"自选设置", u"自選設定"},
        {u"Add to port.\tInsert", u"加入自选\tInsert", u"加入自選\tInsert"},
        {u"Delete from port.", u"从自选删除", u"從自選刪除"},
        {u"K Chart", u"技术分析", u"技術分析"},
        {u"Price Chg Setting", u"涨跌变化设置", u"漲跌變化設定"},
        {u"Bold", u"粗体", u"粗體"},
        {u"None", u"无", u"無"},
        {u"Background", u"背景", u"背景"},
        {u"Underline", u"底线", u"底線"},
        {u"Start the DDE", u"启动DDE", u"啟動DDE"},
        {u"Load Excel-DDE File", u"载入Excel-DDE文件", u"載入Excel-DDE文件"},
        // kCalcClosed, kCalcWithoutWindows
        {u"The DDE link has ended: LibreOffice Calc or the DDE file was closed.",
         u"DDE连线已结束：LibreOffice Calc或DDE文件已关闭。", u"DDE連線已結束：LibreOffice Calc或DDE文件已關閉。"},
        {u"Boot failure: LibreOffice Calc is installed without windows; install the package libreoffice-calc!",
         u"启动失败：LibreOffice Calc安装时没有窗口；请安装libreoffice-calc软件包！",
         u"啟動失敗：LibreOffice Calc安裝時沒有視窗；請安裝libreoffice-calc套件！"},
        // kSheetBehind
        {u"LibreOffice Calc cannot keep up: the sheet's prices are late.",
         u"LibreOffice Calc跟不上行情：表格中的价格已延迟。", u"LibreOffice Calc跟不上行情：表格中的價格已延遲。"},
        // kCalcStopped
        {u"The DDE link has ended: LibreOffice Calc stopped answering.", u"DDE连线已结束：LibreOffice Calc停止响应。",
         u"DDE連線已結束：LibreOffice Calc停止回應。"},
        // kRowWaitsLogin, kRowWaitsConfirmation, kRowRefused
        {u"A spreadsheet order waits for the trading login; its S/B cell says so in red.",
         u"表格中的委托等待交易登录；其买/卖单元格以红字注明。", u"表格中的委託等待交易登入；其買/賣儲存格以紅字註明。"},
        {u"A spreadsheet order waits until the open order confirmation is answered.",
         u"表格中的委托等待已开启的委托确认答复。", u"表格中的委託等待已開啟的委託確認答覆。"},
        {u"A spreadsheet order was refused; the cell in red says why.", u"表格中的委托被拒；红字单元格注明原因。",
         u"表格中的委託被拒；紅字儲存格註明原因。"},
    });
}

ListQuote::~ListQuote()
{
    if (initialised_)
        saveSettings();
    if (app() && app()->lastListView == this)
        app()->lastListView = nullptr;
    unregisterFromBus();
    driver_.attach(nullptr);
    aux_.reset();
}

void ListQuote::OnInitialUpdate()
{
    createChart(kAppType);
    aux_ = createAux(plotrix::QuoteListAuxDriver::kClsid);
    driver_.attach(aux_.get());
    sinkEvents();
    driver_.SetFieldFile(configFile(u"Field.dat"), configFile(u"FieldT.dat"));
    // The main frame re-applies the chosen skin set at its next activation.
    if (!LoadSkinOrDefault(driver_, skinFile(), defaultSkinFile()) && app())
        app()->skinFallback = true;
    registerOnBus(BusQuotes::all);
    loadSettings();
    maximiseFrame();
    initialised_ = true;
}

void ListQuote::loadSettings()
{
    if (!app())
        return;
    WindowState& state = app()->state();
    const std::int32_t w = windowNumber();
    list_ = state.loadHInfoList(w, kSettingsKey);
    haveList_ = !list_.empty();
    std::int32_t t = 0;
    if (!list_.empty() && state.loadAuxData(4, u"IsTMode", w, kSettingsKey, &t)) {
        tLayout_ = t != 0;
        driver_.SetSymList(list_.data(), std::int32_t(list_.size()), tLayout_, false);
        app()->lastShownGroup = {list_, tLayout_};
    } else if (!haveList_ && !app()->lastShownGroup.handles.empty()) {
        // A layout that keeps no list for its pane shows the group the last list showed, and
        // keeps it from now on as its own.
        list_ = app()->lastShownGroup.handles;
        tLayout_ = app()->lastShownGroup.optionChain;
        haveList_ = true;
        driver_.SetSymList(list_.data(), std::int32_t(list_.size()), tLayout_, false);
    }
    std::int32_t row = 0, isCall = 0;
    if (state.loadAuxData(4, u"ListSelItem", w, kSettingsKey, &row) &&
        state.loadAuxData(4, u"ListSelItemIsCall", w, kSettingsKey, &isCall)) {
        // The row kept is the list's own: a window that shows a commodity keeps it in every
        // pane (a layout switched to shows what the trader was looking at); one without a
        // commodity yet takes the list's.
        quietSelection_ = app()->quoteWindowCommodity != 0;
        driver_.SetSelItem(row, isCall != 0);
        quietSelection_ = false;
    }
    // The flags reach the panel when the context menu is next prepared.
    std::uint8_t flag = 0;
    if (state.loadAuxData(1, u"FoChDspLine", w, kSettingsKey, &flag))
        changeBar_ = flag != 0;
    if (state.loadAuxData(1, u"FoChNoFlash", w, kSettingsKey, &flag))
        noFlash_ = flag != 0;
    if (state.loadAuxData(1, u"FoChFontCh", w, kSettingsKey, &flag))
        fontChange_ = flag != 0;
    char16_t name[kClassNameBytes / 2] = {};
    if (state.loadAuxData(kClassNameBytes, u"ClassName", w, kSettingsKey, name)) {
        name[std::size(name) - 1] = 0;
        driver_.put_ClassName(std::u16string(name));
    }
}

void ListQuote::saveSettings()
{
    driver_.SaveColFont(skinFile());
    if (!app())
        return;
    WindowState& state = app()->state();
    const std::int32_t w = windowNumber();
    std::int32_t isCall = 0;
    const std::int32_t row = driver_.GetSelItem(&isCall);
    state.saveAuxData(4, u"ListSelItem", w, kSettingsKey, &row);
    state.saveAuxData(4, u"ListSelItemIsCall", w, kSettingsKey, &isCall);
    const std::int32_t t = tLayout_ ? 1 : 0;
    state.saveAuxData(4, u"IsTMode", w, kSettingsKey, &t);
    const std::uint8_t flags[3] = {changeBar_, noFlash_, fontChange_};
    state.saveAuxData(1, u"FoChDspLine", w, kSettingsKey, &flags[0]);
    state.saveAuxData(1, u"FoChNoFlash", w, kSettingsKey, &flags[1]);
    state.saveAuxData(1, u"FoChFontCh", w, kSettingsKey, &flags[2]);
    // A view that never had a list leaves the stored one alone; an emptied list is stored empty.
    static const std::int64_t none = 0;
    if (haveList_)
        state.saveHInfoList(list_.empty() ? &none : list_.data(), std::int32_t(list_.size()), w, kSettingsKey);
}

void ListQuote::sinkEvents()
{
    platform::EventSinkMap& events = chart()->events();
    events.on(plotrix::plotrixctrl::event::kSymbolChange, [this](platform::Args a) {
        if (quietSelection_)
            return;
        if (app())
            app()->lastListView = this;
        sendSelection(argInt(a, 0));
    });
    events.on(plotrix::plotrixctrl::event::kItemCheck, [this](platform::Args a) { sendSelection(argInt(a, 0)); });
    events.on(plotrix::plotrixctrl::event::kItemDbCheck, [this](platform::Args a) {
        orderAtPrice(argInt(a, 0), a.size() > 1 ? a[1].toDouble() : std::nan(""),
                     static_cast<std::uint16_t>(argInt(a, 2)));
    });
    events.on(plotrix::plotrixctrl::event::kOnDDETrading, [this](platform::Args a) { orderFromSheet(a); });
    events.on(plotrix::plotrixctrl::event::kMouseDown, [this](platform::Args a) {
        if (argInt(a, 0) == 2)
            showContextMenu();
    });
}

void ListQuote::sendSelection(std::int64_t hInfo)
{
    if (!app())
        return;
    // The linked views of this window follow the selection; the window's handle travels in
    // the record's second word, as the data centre's own selection records carry it.
    SymbolChangeRecord r{hInfo, static_cast<std::int32_t>(platform::handleToInt(topWindow()))};
    platform::BusEvent event{platform::BUS_SYMBOLCHANGE, sizeof r, &r};
    app()->sendBusEvent(&event, static_cast<platform::WPARAM>(platform::handleToInt(topWindow())), nullptr);
}

void ListQuote::orderAtPrice(std::int64_t hInfo, double price, std::uint16_t field)
{
    OrderAtListField(this, context_, hInfo, price, field, texts_.GetText(kNotForTrade));
}

void ListQuote::OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event)
{
    switch (event.Type) {
    case platform::BUS_GROUP:
        if (fromOwnWindow(wParam))
            onGroup(platform::busRecord<_CLASSTREE>(event));
        break;
    case platform::BUS_QUOTE:
        if (const auto* r = quonda::quoteEvent(event); r && r->mType == 1)
            driver_.ItemChange(static_cast<std::uint64_t>(r->hRegQuote));
        break;
    case platform::BUS_ZOOMIN:
        driver_.ZoomIn();
        break;
    case platform::BUS_ZOOMOUT:
        driver_.ZoomOut();
        break;
    case platform::BUS_CMD33000:
    case platform::BUS_SKIN:
        driver_.LoadColFont(defaultSkinFile());
        break;
    case platform::BUS_SCREENER:
        onScreener(platform::busText(event));
        break;
    default:
        break;
    }
}

void ListQuote::onGroup(const _CLASSTREE* node)
{
    if (!node)
        return;
    tLayout_ = node->kind == kOptionMonth;
    haveList_ = true;
    if (node->handles.empty()) {
        list_.clear();
        driver_.SetSymList(nullptr, 0, tLayout_, false);
        return;
    }
    list_ = node->handles;
    if (app())
        app()->lastShownGroup = {list_, tLayout_};
    driver_.SetSymList(list_.data(), std::int32_t(list_.size()), tLayout_, true);
}

void ListQuote::onScreener(std::u16string_view title)
{
    if (title.empty())
        return;
    char16_t name[kClassNameBytes / 2] = {};
    title.copy(name, std::size(name) - 1);
    driver_.put_ClassName(std::u16string(name));
    if (app())
        app()->state().saveAuxData(kClassNameBytes, u"ClassName", windowNumber(), kSettingsKey, name);
}

QMenu* ListQuote::PrepareContextMenu()
{
    QMenu* menu = app() && app()->listQuoteMenu ? app()->listQuoteMenu.data() : ownMenu_;
    if (!menu)
        menu = ownMenu_ = new QMenu(this);
    if (menu->isEmpty()) {
        const auto item = [this](QMenu* m, int id, int text) {
            QAction* a = m->addAction(q(texts_.GetText(text)));
            a->setData(id);
            return a;
        };
        item(menu, ID_LIST_PAGE_UP, kMenuPrev);
        item(menu, ID_LIST_PAGE_DOWN, kMenuPrev + 1);
        item(menu, ID_LIST_PREV, kMenuPrev + 2);
        item(menu, ID_LIST_NEXT, kMenuPrev + 3);
        menu->addSeparator();
        item(menu, ID_LIST_COLUMNS, kMenuPrev + 4);
        menu->addSeparator();
        item(menu, ID_LIST_USERCOM_EDIT, kMenuPrev + 5)->setShortcut(QKeySequence(Qt::Key_F6));
        item(menu, ID_LIST_USERCOM_ADD, kMenuPrev + 6);
        item(menu, ID_LIST_USERCOM_DEL, kMenuPrev + 7);
        menu->addSeparator();
        item(menu, ID_LIST_KCHART, kMenuPrev + 8);
        QMenu* change = menu->addMenu(q(texts_.GetText(kMenuPrev + 9)));
        change->setObjectName(QStringLiteral("priceChgSetting"));
        item(change, ID_LIST_BOLD, kMenuPrev + 10)->setCheckable(true);
        change->addSeparator();
        auto* group = new QActionGroup(change);
        for (const auto& [id, text] : {std::pair{ID_LIST_NO_MARK, kMenuPrev + 11}, std::pair{ID_LIST_BACKGROUND, kMenuPrev + 12},
                                       std::pair{ID_LIST_UNDERLINE, kMenuPrev + 13}}) {
            QAction* a = item(change, id, text);
            a->setCheckable(true);
            group->addAction(a);
        }
        menu->addSeparator();
        item(menu, ID_LIST_DDE_START, kMenuPrev + 14);
        item(menu, ID_LIST_DDE_LOAD, kMenuPrev + 15);
    }
    // The watch-list items by the current watch-list group g: with none (-1) a commodity can be
    // added, from the positions group (the last) nothing, from any other it can be removed.
    WatchListHost* host = app() ? app()->watchHost : nullptr;
    const std::int32_t g = host ? host->watchUserComIndex() : -1;
    const int last = host ? host->watchUserCom().GroupCount() - 1 : -1;
    for (QAction* a : menu->actions()) {
        if (a->data().toInt() == ID_LIST_USERCOM_ADD)
            a->setEnabled(host && g == -1);
        else if (a->data().toInt() == ID_LIST_USERCOM_DEL)
            a->setEnabled(host && g != -1 && g != last);
        else if (a->data().toInt() == ID_LIST_USERCOM_EDIT)
            a->setEnabled(host != nullptr);
    }
    QMenu* change = menu->findChild<QMenu*>(QStringLiteral("priceChgSetting"));
    for (QAction* a : change->actions()) {
        const int id = a->data().toInt();
        if (id == ID_LIST_BOLD)
            a->setChecked(fontChange_);
    }
    driver_.put_FoChFontCh(fontChange_);
    // Both flags set cannot come from the commands: then nothing is marked or sent.
    int mark = 0;
    if (!changeBar_ && noFlash_)
        mark = ID_LIST_NO_MARK;
    else if (!changeBar_ && !noFlash_)
        mark = ID_LIST_BACKGROUND;
    else if (changeBar_ && !noFlash_)
        mark = ID_LIST_UNDERLINE;
    for (QAction* a : change->actions())
        if (a->data().toInt() >= ID_LIST_NO_MARK)
            a->setChecked(a->data().toInt() == mark);
    if (mark != 0) {
        driver_.put_FoChDspLine(changeBar_);
        driver_.put_FoChNoFlash(noFlash_);
    }
    return menu;
}

void ListQuote::showContextMenu()
{
    const QPoint at = QCursor::pos();
    QMenu* menu = PrepareContextMenu();
    if (QAction* chosen = menu->exec(at))
        OnCommand(chosen->data().toInt());
}

void ListQuote::editColumns()
{
    driver_.EditField(configFile(u"FieldDB.dat"), configFile(tLayout_ ? u"FieldT.dat" : u"Field.dat"),
                      configFile(tLayout_ ? u"FieldTDef.dat" : u"FieldDef.dat"), platform::handleToInt(handle()));
    // The list again, so that the edited columns show at once.
    driver_.SetSymList(list_.empty() ? nullptr : list_.data(), std::int32_t(list_.size()), tLayout_, !list_.empty());
}

void ListQuote::removeFromUserCom()
{
    const std::int64_t h = driver_.HotSelhInfo();
    WatchListHost* host = app() ? app()->watchHost : nullptr;
    if (!h || !host)
        return;
    UserCom& lists = host->watchUserCom();
    const std::int32_t g = host->watchUserComIndex();
    if (g < 0 || g >= lists.GroupCount())
        return;
    const quonda::SymbolRow row = quonda::ReadSymbolRow(quonda::SymbolAuxDriver(host->watchSymbolAux()), h);
    const std::uint16_t exch = row.mExch, sub = row.sExch;
    const std::u16string& code = row.symbol;
    const std::vector<quonda::SymBaseW>& items = lists.Symbols(g);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].mExch == exch && items[i].sExch == sub && items[i].symbol() == code) {
            lists.DeleteSymbol(static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(g));
            break;
        }
    // Found or not, the windows hear of a change and the frame saves the lists.
    platform::BusEvent changed{platform::BUS_USERCOMCHANGED, 0, nullptr};
    app()->sendBusEvent(&changed, static_cast<platform::WPARAM>(platform::handleToInt(handle())), nullptr);
    platform::BusEvent saved{platform::BUS_USERCOMSAVED, 0, nullptr};
    app()->sendBusEvent(&saved, 0, nullptr);
}

bool ListQuote::OnCommand(int id)
{
    switch (id) {
    case ID_LIST_PAGE_UP:
        driver_.MovePageUp();
        break;
    case ID_LIST_PAGE_DOWN:
        driver_.MovePageDown();
        break;
    case ID_LIST_PREV:
        driver_.MovePrev();
        break;
    case ID_LIST_NEXT:
        driver_.MoveNext();
        break;
    case ID_LIST_COLUMNS:
        editColumns();
        break;
    case ID_LIST_USERCOM_EDIT:
        if (app() && app()->watchHost)
            app()->watchHost->ShowUserComDlg();
        break;
    case ID_LIST_USERCOM_ADD:
        if (const std::int64_t h = driver_.HotSelhInfo(); h && app() && app()->watchHost)
            app()->watchHost->ShowAddUserComDlg(h);
        break;
    case ID_LIST_USERCOM_DEL:
        removeFromUserCom();
        break;
    case ID_LIST_KCHART:
        if (app())
            app()->techFrames().OpenOn(driver_.HotSelhInfo());
        break;
    case ID_LIST_BOLD:
        fontChange_ = !fontChange_;
        break;
    case ID_LIST_NO_MARK:
        changeBar_ = false, noFlash_ = true;
        break;
    case ID_LIST_BACKGROUND:
        changeBar_ = false, noFlash_ = false;
        break;
    case ID_LIST_UNDERLINE:
        changeBar_ = true, noFlash_ = false;
        break;
    case ID_LIST_DDE_START:
        startDde();
        break;
    case ID_LIST_DDE_LOAD:
        loadDdeFile();
        break;
    default:
        return false;
    }
    return true;
}

void ListQuote::attachDde(const plotrix::DDEAuxDriver& dde)
{
    // The link and its order rows follow the list view that started it last.
    dde.put_OcxHandle(chart()->GetHandle());
    // A spreadsheet that fails after it was asked to open the workbook is reported here too.
    platform::dde::setFailureHandler([view = QPointer<ListQuote>(this)](platform::dde::Error error, const std::u16string& why) {
        qWarning().noquote() << "spreadsheet link:" << QString::fromStdU16String(why);
        if (!view)
            return;
        using platform::dde::Error;
        const int text = error == Error::NoProgram || error == Error::StartFailed ? kNoSpreadsheet
                         : error == Error::NoWindows                             ? kCalcWithoutWindows
                         : error == Error::Lost                                  ? kCalcClosed
                         : error == Error::Timeout                               ? kCalcStopped
                                                                                 : kDdeFileUnusable;
        // It comes by itself, maybe while a row's confirmation stays on top of every window:
        // the box goes above it, or the trader would find a confirmation that takes no clicks.
        platform::messageBox(view, view->texts_.GetText(text), {}, platform::MB_OK | platform::MB_TOPMOST);
    });
    // A Calc that cannot keep up is said on the view whose list the sheet follows.
    platform::dde::setLagHandler([view = QPointer<ListQuote>(this)](bool behind) {
        if (view)
            view->showSheetBehind(behind);
    });
}

void ListQuote::showSheetBehind(bool behind)
{
    if (!behind) {
        if (sheetBehind_)
            sheetBehind_->hide();
        return;
    }
    if (!sheetBehind_) {
        sheetBehind_ = new QLabel(q(texts_.GetText(kSheetBehind)), this);
        sheetBehind_->setObjectName(QStringLiteral("sheetBehind"));
        sheetBehind_->setStyleSheet(QStringLiteral("QLabel { background: #ffd800; color: #000000; padding: 3px 8px; }"));
    }
    sheetBehind_->adjustSize();
    placeSheetBehind();
    sheetBehind_->show();
    sheetBehind_->raise();
}

void ListQuote::placeSheetBehind()
{
    // In the bottom right corner, over the empty end of the list's page bar: the captions and
    // the rows stay in sight.
    if (sheetBehind_)
        sheetBehind_->move(std::max(0, width() - sheetBehind_->width() - 4), std::max(0, height() - sheetBehind_->height() - 4));
}

void ListQuote::resizeEvent(QResizeEvent* event)
{
    ChartView::resizeEvent(event);
    placeSheetBehind();
}

void ListQuote::startDde()
{
    const plotrix::DDEAuxDriver dde(context_.ddeAux);
    if (!dde.object() || !app())
        return;
    attachDde(dde);
    const QString source = QString::fromStdString(app()->paths().programFolder) + q(kDdeTemplate);
    const QString copy = QString::fromStdString(app()->paths().dataRoot) + q(kDdeCopy);
    // An existing copy is overwritten.
    QFile::remove(copy);
    if (!QFile::copy(source, copy)) {
        platform::messageBox(this, texts_.GetText(kDdeFileUnusable));
        return;
    }
    // The template ships read-only with the program; the copy is the user's.
    QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
    if (!dde.Open(copy.toStdU16String()))
        platform::messageBox(this, texts_.GetText(kNoSpreadsheet));
}

void ListQuote::loadDdeFile()
{
    const plotrix::DDEAuxDriver dde(context_.ddeAux);
    if (!dde.object())
        return;
    const std::optional<std::string> file = platform::getOpenFileName(this, kDdeFilter);
    if (!file)
        return;
    attachDde(dde);
    if (!dde.LoadFile(QString::fromStdString(*file).toStdU16String()))
        platform::messageBox(this, texts_.GetText(kNoSpreadsheet));
}

void ListQuote::orderFromSheet(platform::Args a)
{
    if (a.size() < 6 || !app())
        return;
    const std::int64_t hInfo = a[0].toInt64();
    const std::uint16_t exch = static_cast<std::uint16_t>(a[1].toInt64());
    const std::string side = platform::toNarrow(a[2].toBstr(), platform::CP_ACP);
    const std::string type = platform::toNarrow(a[3].toBstr(), platform::CP_ACP);
    const std::string price = platform::toNarrow(a[4].toBstr(), platform::CP_ACP);
    const auto size = static_cast<std::uint32_t>(std::max<std::int64_t>(a[5].toInt64(), 0));
    auto* answer = a.size() > 6 ? static_cast<std::int32_t*>(a[6].toPointer()) : nullptr;
    // The trader may be typing in the sheet: nothing here takes the focus. The row's confirmation
    // comes forward by itself when it opens; a row that waits or is refused is said in the sheet
    // and in the status bar.
    const auto told = [&](ordaxis::SheetOrderResult result) {
        if (answer)
            *answer = sheetAnswer(result);
        tellSheetRow(result);
    };
    const ordaxis::PointOrderDriver orders(context_.orderControl);
    const platform::DispatchDriver symbolAux(context_.symbolAux);
    const auto first = [](const std::string& s) { return s.empty() ? std::int8_t(0) : std::int8_t(s[0]); };
    // Not taken unless the trading control says so: the row keeps its S/B.
    ordaxis::SheetOrderResult result = ordaxis::SheetOrderResult::Waiting;
    if (!IsStockExch(symbolAux, hInfo)) {
        // An overseas row goes as one lot, whatever its volume says.
        result = orders.SheetOrder(hInfo, 'S', '9', first(side), price.c_str(), 1, "ROD", "LMT", 'N');
    } else if (exch == 1) {
        result = orders.SheetOrder(hInfo, 'C', first(type), first(side), price.c_str(), size, nullptr, nullptr, 0);
    } else if (exch == 2) {
        // A futures row's order type is its time in force: a stock's word (ST, MT, SS) is none,
        // and would go out as an order type the trader never chose.
        const std::optional<ordaxis::TimeInForce> tif = ordaxis::TimeInForceOf(type);
        if (tif != ordaxis::TimeInForce::ROD && tif != ordaxis::TimeInForce::IOC && tif != ordaxis::TimeInForce::FOK) {
            told(ordaxis::SheetOrderResult::BadType);
            return;
        }
        const bool noPoc = quonda::SymbolAuxDriver(context_.symbolAux).get_Poc().empty();
        result = orders.SheetOrder(hInfo, noPoc ? 'T' : 'O', '9', first(side), price.c_str(), size, type.c_str(), "LMT", 'N');
    } else {
        // A market this view takes no sheet orders for: the row is marked once, not tried again
        // at every quote.
        if (answer)
            *answer = std::int32_t(plotrix::ddeaux::OrderAnswer::NotForTrade);
        tellSheetRow(ordaxis::SheetOrderResult::Refused);
        return;
    }
    told(result);
}

void ListQuote::tellSheetRow(ordaxis::SheetOrderResult result)
{
    using ordaxis::SheetOrderResult;
    int text = kRowRefused;
    switch (result) {
    case SheetOrderResult::Waiting:
    case SheetOrderResult::Taken:
        return;
    case SheetOrderResult::WaitingForLogin:
        text = kRowWaitsLogin;
        break;
    case SheetOrderResult::WaitingForConfirmation:
        text = kRowWaitsConfirmation;
        break;
    default:
        break;
    }
    if (auto* main = qobject_cast<QMainWindow*>(app() ? app()->mainWindow() : nullptr))
        main->statusBar()->showMessage(q(texts_.GetText(text)), kRowNoticeMs);
}

} // namespace tessel
