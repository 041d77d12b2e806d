#pragma once
// COrdaxisCtrl: the trading control. The host creates one through the class table, drives it by
// DISPID (_DOrdaxis) and listens to its events (_DOrdaxisEvents); the order windows call it
// directly. It owns the order kernel, the window registry and trading bus, the control's texts,
// its column and multi-account lists and their files.

#include "basic/langtext.h"
#include "basic/ktstringlist.h"
#include "basic/listbase.h"
#include "ordaxis/core/account_windows.h"
#include "ordaxis/core/maccount_info.h"
#include "ordaxis/core/order_checks.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/order_send.h"
#include "ordaxis/core/order_ticket.h"
#include "ordaxis/core/order_windows.h"
#include "ordaxis/core/trade_kernel.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/core/trading_records.h"

#include "platform/dispatch.h"
#include "platform/wnd.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ordaxis {

using platform::Bstr;
class CCOMOrder;
class DlgLogIn;

class COrdaxisCtrl : public platform::Dispatch, public platform::Wnd {
public:
    static constexpr char kFileVersion[] = "f6.8.7";

    COrdaxisCtrl();
    ~COrdaxisCtrl() override;

    // The control of this process (the last one constructed), or null.
    static COrdaxisCtrl* instance();

    // _DOrdaxis members.
    void AboutBox();
    void Init();
    std::int32_t LognOut();
    std::int32_t GetOpenInterest(std::int8_t accountType, const char* branchNo, const char* account);
    std::int32_t Login();
    bool GetReport(std::int8_t accountType, const char* branchNo, const char* account);
    std::int64_t GetHandle() { return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(this)); }
    void AddHWnd(std::int64_t hwnd) { bus_.AddHWnd(platform::intToHandle(hwnd)); }
    void DelHWnd(std::int64_t hwnd) { bus_.DelHWnd(platform::intToHandle(hwnd)); }
    // The quotes a registered window wants relayed: those of the registrations it holds, or all.
    void WatchQuotes(std::int64_t hwnd, std::initializer_list<std::int64_t> registrations)
    {
        bus_.WatchQuotes(platform::intToHandle(hwnd), registrations);
    }
    void WatchQuotes(std::int64_t hwnd, std::span<const std::int64_t> registrations)
    {
        bus_.WatchQuotes(platform::intToHandle(hwnd), registrations);
    }
    void WatchAllQuotes(std::int64_t hwnd) { bus_.WatchAllQuotes(platform::intToHandle(hwnd)); }
    void SetQuoteOcxHandle(std::int64_t quoteSite);
    void SetOrderPath(const char* dir);
    std::int32_t PraLogIn(std::int32_t type, const char* branchNo, const char* id, const char* password, const char* ip,
                          std::int32_t port);
    void RequestStoryHinfo();
    bool KtPreTranslateMessage(std::uint64_t message);
    Bstr AccQuery(std::int8_t accountType);
    void SaveWindowPoint(bool save) { windowPoint_ = save; }
    std::int32_t OrderLogoutWithAccount(std::int8_t accountType, const char* branchNo, const char* account);
    platform::Variant GetData(std::int32_t dataType);
    std::int64_t GetQuoteAux() { return address(&quoteAux_); }
    std::int64_t GetQtegrpAux() { return address(&qtegrpAux_); }
    std::int64_t GetSymbolAux() { return address(&symbolAux_); }
    std::int64_t VQGetHInfo(std::uint16_t mExc, std::uint16_t sExc, const Bstr& symbol, std::int32_t* index);
    // A commodity's Unit (shares per lot) as the data centre gives it; 0 when it does not know the
    // commodity or has none.
    std::uint32_t CommodityUnit(std::uint16_t exch, std::string_view symbol);
    // The lots of a futures or options commodity open on the side a closing order of `side`
    // closes (a buy closes what is short, a sell what is long), as the account's listed positions
    // say; 0 when none is listed.
    std::int64_t OpenToClose(std::string_view branchNo, std::string_view account, std::string_view symbol,
                             Side side) const;
    std::int64_t GetApiPoint() { return address(&apiPoint_); }
    std::int64_t FindCommoditySym(const Bstr& symbol, std::int32_t expected, std::int64_t hInfoPtr);
    void CloseSymbol(std::int64_t hSym, std::uint16_t rType);
    std::int64_t RegSymbol2(std::int64_t hInfo, std::uint16_t rType);
    std::int32_t DelFindSymbolDlg(std::int64_t hwnd);
    std::int64_t RegClassify(std::int64_t hSym);
    std::int64_t GetOcxCtrlData(std::int32_t dataType);
    // The customer-service window (problem report), made at the first call; 0 and a message
    // before login.
    std::int64_t DlgUserService();

    // Order services (order_services.cpp). A send returns 0 when the order went to the order
    // library or a confirmation opened, the check's refusal code (RefusalCode) when the checks
    // of every order refused it, -1 when refused here otherwise, and the library's code when a
    // direct send (without confirmation) was refused there. Send is the order windows' one way
    // out; the positional members are the dispatch interface's and build a ticket. Their
    // quantities are 64-bit so that none is wrapped before the check refuses it.
    std::int32_t Send(const OrderTicket& ticket);
    std::int32_t SendStockOrder(char lType, const char* branchNo, const char* account, std::uint16_t mExch,
                                std::uint16_t sExch, const char* symbol, char tran, char oType, char buySell,
                                const char* price, std::int64_t qty, const char* fordt, const char* prcml,
                                const char* orderInfo, const char* info);
    std::int32_t SendFutureOrder(char lType, const char* branchNo, const char* account, std::uint16_t mExch,
                                 std::uint16_t sExch, const char* symbol, char tran, char oType, char buySell,
                                 const char* fordt, const char* prcml, char dayTrade, const char* price,
                                 std::int64_t qty, const char* symbol2, char buySell2, char mtType, std::int32_t fTimes,
                                 const char* orderInfo, const char* info);
    std::int16_t SendFutureOrder_S(char lType, const char* branchNo, const char* account, std::uint16_t mExch,
                                   std::uint16_t sExch, const char* symbol, char tran, char oType, char buySell,
                                   const char* fordt, const char* prcml, char dayTrade, const char* price,
                                   char denominator, std::uint16_t stopType, const char* stopPrc,
                                   const char* recoverPrc, std::int64_t qty, std::uint32_t revQty,
                                   const char* symbol2, char buySell2, char mtType, std::uint16_t fTimes,
                                   const char* orderInfo);
    // Foreign orders always get a confirmation; the record is read during the call only.
    std::int32_t SendForeignOrder(const OrderStrRecordEx* record);
    std::int32_t SpecialSendStockOrder(std::int8_t lType, const Bstr& branchNo, const Bstr& account, std::uint16_t mExch,
                                       std::uint16_t sExch, const Bstr& symbol, std::int8_t tran, std::int8_t oType,
                                       std::int8_t buySell, const Bstr& price, const platform::Variant& qty,
                                       const Bstr& fordt, const Bstr& orderInfo, const Bstr& info);
    std::int32_t SpecialSendFutureOrder(std::int8_t lType, const Bstr& branchNo, const Bstr& account,
                                        std::uint16_t mExch, std::uint16_t sExch, const Bstr& symbol, std::int8_t tran,
                                        std::int8_t oType, std::int8_t buySell, const Bstr& fordt, const Bstr& prcml,
                                        std::int8_t dayTrade, const Bstr& price, const platform::Variant& qty,
                                        const Bstr& symbol2, std::int8_t buySell2, std::int8_t mtType,
                                        std::uint16_t fTimes, const Bstr& orderInfo, const Bstr& info);
    std::int32_t CancelOrder(std::int8_t lType, const char* branchNo, const char* account, const char* keyNo,
                             const char* orderSheet, const char* orderNo, std::uint32_t bdate);
    std::int32_t ChangeOrder(std::int8_t lType, const char* branchNo, const char* account, const char* keyNo,
                             const char* orderSheet, const char* orderNo, std::uint32_t bdate, const char* fordt,
                             const char* prcml, const char* price, const char* stopPrice, const char* recoverPrice,
                             std::uint32_t qty, std::int8_t chgPrice);
    // A price clicked in a chart: through the money-query window (qty 0), else an order with the
    // first account that trades the symbol's market; 1 when something was handed on. Without a
    // login it opens the login dialog.
    std::int32_t PointValueOrder(std::int64_t hInfo, char tran, char oType, char buySell, const char* price,
                                 std::uint32_t qty, const char* fordt, const char* prcml, char dayTrade);
    // An order row of a spreadsheet, as PointValueOrder takes a click but without a refusal's box:
    // a SheetOrderResult, so that the sheet keeps a row that was not taken and marks its fault.
    std::int32_t SheetOrder(std::int64_t hInfo, char tran, char oType, char buySell, const char* price,
                            std::uint32_t qty, const char* fordt, const char* prcml, char dayTrade);
    // Whether a report row's order may still be cancelled or changed.
    bool CanChangeOrder(const tagORDERREPORT& row) const;
    // Whether the market (and commodity) is open.
    bool IsExchOpen(std::uint16_t mExch, std::uint16_t sExch, std::string_view commodity) const;
    // WM_ORDER_CONFIRMED and WM_PROXY_CLOSED.
    platform::LRESULT SendConfirmedOrder(const ConfirmedOrder* block);
    platform::LRESULT DestroyConfirmation(std::int32_t kind);
    // The order tag: the caller's text and the local time "%d%d%d %d%d%d%d" (no leading zeros).
    std::string MakeOrderTag(const char* orderInfo);

    // The market-status window (made at the first market-state notice) and the money-query
    // window (null while it is closed).
    void setExchInfoFactory(ExchInfoFactory factory) { windows_.exchInfo = std::move(factory); }
    ExchInfoWindow* exchInfoWindow() const { return exchInfoWindow_.get(); }
    void setMoneyQueryWindow(MoneyQueryWindow* window) { moneyQuery_ = window; }
    // The quick-order window: set by its creator and when it is activated, cleared when it goes.
    void setQuickOrderWindow(QWidget* window) { quickOrder_ = window; }
    QWidget* quickOrderWindow() const { return quickOrder_.data(); }
    // The strategy windows' family, made through the window table at the first call (null when
    // the table has none).
    StrategyWindowFamily* strategyWindows();
    MoneyQueryWindow* moneyQueryWindow() const { return moneyQuery_; }
    // The login dialog (one at a time; a new one replaces the old), opened centred.
    DlgLogIn* openLoginDialog(const std::u16string& account, const std::u16string& password, bool autoLogin);
    DlgLogIn* loginDialog() const { return loginDialog_.get(); }
    // The COM order object bound to this control (null when none).
    void setComOrder(CCOMOrder* comOrder) { comOrder_ = comOrder; }
    CCOMOrder* comOrder() const { return comOrder_; }
    // Around every message box of the send paths: the open confirmations and the COM order
    // object's windows are disabled, then enabled again. Only with a COM order object.
    void EnableOrderWindows(bool enable);
    // The confirmation of every kind, or of one kind.
    void setConfirmationFactory(ConfirmationFactory factory)
    {
        for (int kind = kConfirmStock; kind <= kConfirmForeign; ++kind)
            setConfirmationFactory(static_cast<ConfirmationKind>(kind), factory);
    }
    void setConfirmationFactory(ConfirmationKind kind, ConfirmationFactory factory)
    {
        windows_.confirmations[kind] = factory ? ConfirmationMaker([factory](COrdaxisCtrl&, ConfirmationKind k,
                                                                             const OrderStrRecordEx& order) {
            return factory(k, order);
        })
                                               : ConfirmationMaker();
    }
    // The fill and report pop-ups: made at once (hidden), replacing those made before.
    void setNoticePopupFactories(NoticePopupFactory deal, NoticePopupFactory report);
    NoticePopup* dealPopup() const { return dealPopup_.get(); }
    NoticePopup* reportPopup() const { return reportPopup_.get(); }
    // The window factories this control makes its windows with.
    const OrderWindowFactories& windowFactories() const { return windows_; }
    void setOrderSettingsFactory(OrderDialogFactory factory) { windows_.orderSettings = std::move(factory); }
    // The confirmation variant: 1 standard, 2 large print; a window sets it for a send through a
    // ConfirmationScope.
    std::int32_t confirmationVariant() const { return layoutSelector_; }
    // Asks the order library for a symbol's risk data for a confirmation: its answer is then
    // not counted against the position queries.
    void QueryConfirmationRisk(std::uint16_t mExch, std::uint16_t sExch, const char* symbol);
    void addOrderSentListener(OrderSentListener* l) { orderSentListeners_.push_back(l); }
    void removeOrderSentListener(OrderSentListener* l) { std::erase(orderSentListeners_, l); }
    void addPositionListsListener(PositionListsListener* l) { positionListeners_.push_back(l); }
    void removePositionListsListener(PositionListsListener* l) { std::erase(positionListeners_, l); }
    // Tells the listeners that a kind of position list ('T', 'F', 'S') is about to be emptied.
    void NotifyPositionsEmptying(char listKind);
    // The clock of order tags and sent rows (tests inject one).
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    std::size_t openConfirmations() const { return confirmations_.size(); }
    // The confirmation opened last that is still open (null when none).
    OrderConfirmation* newestConfirmation() const { return confirmations_.empty() ? nullptr : confirmations_.back().get(); }
    // The open confirmation of a kind (null when none).
    OrderConfirmation* confirmationOf(ConfirmationKind kind) const { return currentConfirmation_[kind]; }
    // Whether an open confirmation refuses the next send: set after every send; a window that
    // sends several orders in a row lifts it for each through a ConfirmationScope.
    bool singleConfirmation() const { return singleConfirmation_ != 0; }
    // Set at construction and by the login dialog just before it logs in: the next account list
    // logs in the extra accounts of the multi-account list.
    void requestRelogin() { reloginRequest_ = 1; }
    bool reloginRequested() const { return reloginRequest_ != 0; }

    // In-process operations.
    void BroadcastBus(std::int32_t code, std::int32_t size, std::int64_t data) { bus_.BroadcastBus(code, size, data); }
    void SaveMAccountData();
    void FireConnect(std::int32_t code, const char16_t* text);
    void FireMainEvent(std::uint16_t mType, std::uint16_t sType, std::uint64_t ptr, std::int32_t param);
    void FireGetApiData(std::uint16_t dataType, std::int64_t data);

    TradeKernel& kernel() { return kernel_; }
    COrdaxisApp& module() { return module_; }
    TradingBus& bus() { return bus_; }
    KtLangText& texts() { return texts_; }
    const std::u16string& edition() const { return edition_; }
    // The data centre's dispatch site and the Aux objects bound to it (null before binding).
    platform::Dispatch* quoteSite() const { return quoteSite_; }
    platform::Dispatch* symbolAux() const { return symbolAux_.get(); }
    platform::Dispatch* quoteAux() const { return quoteAux_.get(); }
    platform::Dispatch* qtegrpAux() const { return qtegrpAux_.get(); }
    ListBase<_KT_MACCOUNTINFO>& mAccounts() { return mAccounts_; }
    ListBase<_COLUMNEDITOR>& notList() { return notList_; }
    ListBase<_COLUMNEDITOR>& yesList() { return yesList_; }
    ListBase<tagORDERREPORT>& sentOrders() { return sentOrders_; }
    // The repeat-order list: orders a window sends repeatedly, counted down by confirmations;
    // emptied when the order server connects.
    ListBase<tagSENDORDER>& repeatOrders() { return repeatOrders_; }
    const std::string& dataRoot() const { return dataRoot_; }
    const std::string& orderPath() const { return orderPath_; }
    // The daily confirmation logs.
    const std::string& sendDataFolder() const { return sendDataFolder_; }
    const std::string& mAccountPath() const { return mAccountPath_; }
    std::uint8_t sendWithoutConfirmation() const { return senB_; }
    // The password last typed in the login dialog; Login uses it.
    void setLoginPassword(std::u16string password) { loginPassword_ = std::move(password); }
    const std::u16string& loginPassword() const { return loginPassword_; }

    // The file certificate of the login (certificate kind 2), in the system code page: the kernel
    // signs with it. CheckCertificatePath runs before a login: it takes the path and password
    // kept for the last login ID, else asks for them.
    void CheckCertificatePath();
    void setCertificate(std::string path, std::string password);
    const std::string& certificatePath() const { return certPath_; }
    const std::string& certificatePassword() const { return certPassword_; }
    // Asks for the certificate file and password (modal); on OK they become the control's and
    // are kept for the last login ID. False when cancelled.
    bool askCertificatePath(QWidget* owner);
    // Order\Link CAType: 0 no certificate, 1 from the system's store, 2 a file with a password.
    static std::int32_t linkCertificateKind();

    // The column lists from NotList.dat and YesList.dat, and the multi-account list.
    void LoadColumnLists();
    void SaveColumnLists();
    void LoadMAccountData();

protected:
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    friend class ConfirmationScope;
    template <class T>
    static std::int64_t address(T* p) { return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(p)); }
    void bindMembers();
    void makeNoticePopups();
    void fillTexts();
    void buildPaths();
    std::unique_ptr<platform::Dispatch> makeAux(const char16_t* clsid, platform::DISPID ocxHandle);
    // The control's own notifications (control_bus.cpp).
    void onControlBus(const platform::BusEvent& record);
    void announcePositionSymbols();
    void deleteOldDatedFiles();
    void reloginExtraAccounts();
    void applyRiskAnswer(std::string_view text);
    void applyOrderError(std::string_view text);
    void onCertificatePathError();
    void onMarketState(const tagSETEXCHINFOEVENT& record);
    void storeCertificate(const std::u16string& path, const std::u16string& password);
    void bindOrderServices();
    tagORDERREPORT* addSentRow(char accountType, const char* branchNo, const char* account, std::uint16_t mExch,
                               std::uint16_t sExch, const char* symbol, char tran, char oType, char buySell,
                               const char* price, std::int32_t qty, const char* fordt, const char* prcml);
    tagORDERREPORT* addSentRow(char listKind, const OrderStrRecordEx& order, const char* fordt, const char* prcml);
    void dropSentRow(const tagORDERREPORT* row);
    std::int32_t sendStock(const OrderTicket& ticket);
    // PointValueOrder and SheetOrder.
    std::int32_t pointOrder(std::int64_t hInfo, char tran, char oType, char buySell, const char* price,
                            std::uint32_t qty, const char* fordt, const char* prcml, char dayTrade, bool sheet);
    // A sheet row's ticket through the send, its refusals given back in place of shown.
    std::int32_t sendFromSheet(const OrderTicket& ticket);
    std::int32_t sendFutures(const OrderTicket& ticket);
    // The one call of the order library's new-order exports: a stock, futures or foreign (stop)
    // record with its price text and origin mark.
    std::int32_t sendToLibrary(const OrderStrRecordEx& order, ConfirmationKind kind, const char* price,
                               const char* info);
    // Refuses a ticket that fails a check (true), its words shown to the trader; `result` then
    // gets the check's refusal code.
    bool refused(OrderCheck check, std::int32_t& result, const OrderTicket& ticket, const OrderBounds& bounds = {});
    // Shows the words of a check's refusal code (nothing for another result).
    void showRefusal(std::int32_t result);
    // Tells the trader of a send the order library or the checks did not take (nothing for 0).
    void tellRefusedSend(std::int32_t result);
    int showOrderMessage(int textNo, bool fromSend);
    void rememberActiveWindow();
    void restoreActiveWindow();
    std::int32_t directResult(std::int32_t result, const tagORDERREPORT* row, std::string_view info);
    bool confirmationBlocked();
    bool openConfirmation(ConfirmationKind kind, const OrderStrRecordEx& order);
    bool closingExceedsPositions(const char* branchNo, const char* account, const char* symbol, char buySell,
                                 std::int32_t qty);
    void afterSend(std::int32_t result, std::string_view info, bool direct);
    void removeConfirmation(OrderConfirmation* window);

    COrdaxisApp& module_ = COrdaxisApp::instance();

    TradingBus bus_;
    TradeKernel kernel_;
    KtLangText texts_;
    platform::Dispatch* quoteSite_ = nullptr;
    std::unique_ptr<platform::Dispatch> quoteAux_, qtegrpAux_, symbolAux_;
    struct ApiPoint {} apiPoint_;
    platform::HWND noticeBox_ = nullptr;
    std::u16string edition_;
    std::string dataRoot_;
    std::string sendDataFolder_;
    std::string orderPath_;
    std::uint8_t senB_ = 0;
    std::string yesListPath_, notListPath_, mAccountPath_;
    bool windowPoint_ = true;
    std::u16string loginPassword_;
    ListBase<_COLUMNEDITOR> notList_, yesList_;
    ListBase<_KT_MACCOUNTINFO> mAccounts_;
    ListBase<tagORDERREPORT> sentOrders_;
    OrderWindowFactories windows_ = OrderWindowFactories::process();
    std::unique_ptr<NoticePopup> dealPopup_, reportPopup_;
    ListBase<tagSENDORDER> repeatOrders_;
    std::vector<std::string> confirmationRiskQueries_;   // "<mExch>|<symbol>" asked, not answered
    std::vector<std::unique_ptr<OrderConfirmation>> confirmations_;   // in opening order
    OrderConfirmation* currentConfirmation_[4] = {};
    std::vector<OrderSentListener*> orderSentListeners_;
    std::vector<PositionListsListener*> positionListeners_;
    std::function<QDateTime()> clock_;
    QPointer<QWidget> savedActive_;
    std::string orderTag_;
    QPointer<QWidget> dlgUser_;   // the customer-service window, made once
    std::int32_t layoutSelector_ = 1;
    std::uint8_t singleConfirmation_ = 1;
    std::uint8_t reloginRequest_ = 1;
    std::unique_ptr<StrategyWindowFamily> strategyFamily_;
    std::string certPath_, certPassword_;
    std::unique_ptr<ExchInfoWindow> exchInfoWindow_;
    MoneyQueryWindow* moneyQuery_ = nullptr;
    QPointer<QWidget> quickOrder_;
    std::unique_ptr<DlgLogIn> loginDialog_;
    // A spreadsheet row asked for the trading login since trading was last logged in.
    bool sheetAskedLogin_ = false;
    CCOMOrder* comOrder_ = nullptr;
    Bstr accountLink_;   // the last link answered to WM_ORDER_MAINTEXT (read during the event)
};

} // namespace ordaxis
