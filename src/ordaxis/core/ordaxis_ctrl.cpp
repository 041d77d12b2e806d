/*
 * Builds the trading control, binds its dispatch members and passes calls on to the order library
 * (the MV_ functions) and the data centre (the QuoteCtrl functions). The constructor prepares
 * texts, folders and the notice box; Init then starts the kernel and loads the stored lists. The
 * quote calls work through the site given to SetQuoteOcxHandle, which also makes the three Aux
 * objects. Messages from the order windows and the buses arrive in windowProc, and the Fire
 * methods carry results to the host as events. Several of these pass addresses of the control's
 * own members, so those members must stay in place while the host can use them.
 */
#include "ordaxis/core/ordaxis_ctrl.h"

#include "basic/ktregistry.h"
#include "brokel/brokel.h"
#include "ordaxis/core/com_order.h"
#include "ordaxis/core/control_texts.h"
#include "ordaxis/core/login_dlg.h"
#include "ordaxis/core/nm_message_box.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"
#include "quonda/drivers/aux_drivers.h"
#include "quonda/drivers/dispids.h"
#include "quonda/drivers/quote_ctrl_calls.h"

#include "platform/appdata.h"
#include "platform/classtable.h"
#include "platform/codepage.h"
#include "platform/messagebox.h"
#include "platform/profile.h"
#include "platform/programdir.h"

#include <filesystem>

namespace ordaxis {

namespace {

// Not an owning pointer: the constructor sets it and the destructor clears it.
COrdaxisCtrl* g_control = nullptr;

// Cuts at the first dot, not the last: "/opt/x/trade.v2.exe" gives "trade". A path without a slash
// is taken as the file name itself.
std::string baseNameOf(const std::string& programPath)
{
    const std::size_t slash = programPath.find_last_of('/');
    const std::string name = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
    return name.substr(0, name.find('.'));
}

} // namespace

// kernel_ receives *this before the members declared after it exist, so the kernel's constructor
// must not touch them.
COrdaxisCtrl::COrdaxisCtrl() : bus_(), kernel_(*this)
{
    bus_.setControl(handle());
    g_control = this;
    bindMembers();
    fillTexts();
    buildPaths();
    std::int32_t senB = 0;
    // Any non-zero stored number becomes 1; a missing value gives 0.
    senB_ = KtRegistry(u"Order\\PreSet").ReadInt(u"m_SenB", senB) && senB ? 1 : 0;
    NMMessageBox_Create(&noticeBox_, handle());
    makeNoticePopups();
}

// Windows and helper objects go while the kernel object and the lists still exist, because members
// are only destroyed after this body ends.
COrdaxisCtrl::~COrdaxisCtrl()
{
    // The order library goes first: none of its callbacks may reach members already gone.
    kernel_.Close();
    // dlgUser_ is a QPointer, so it is null if the widget has already been deleted elsewhere, and
    // deleting null does nothing.
    delete dlgUser_.data();
    // The COM order object is not owned here; it is told that the control is going instead of
    // being deleted.
    if (comOrder_)
        comOrder_->ControlGone();
    loginDialog_.reset();
    exchInfoWindow_.reset();
    dealPopup_.reset();
    reportPopup_.reset();
    NMMessageBox_Destroy(&noticeBox_);
    quoteAux_.reset();
    qtegrpAux_.reset();
    symbolAux_.reset();
    // Must run before the RemoveAll calls below, or the column lists would be saved empty.
    SaveColumnLists();
    // A control constructed later may have taken over the pointer; destroying the older one must
    // not clear it.
    if (g_control == this)
        g_control = nullptr;
    mAccounts_.RemoveAll(true);
    sentOrders_.RemoveAll(true);
    notList_.RemoveAll(true);
    yesList_.RemoveAll(true);
}

// The result is kept once made. While there is no factory, or it gives null, the answer is null
// and the next call tries again.
StrategyWindowFamily* COrdaxisCtrl::strategyWindows()
{
    if (!strategyFamily_ && windows_.strategyWindows)
        strategyFamily_ = windows_.strategyWindows(*this);
    return strategyFamily_.get();
}

COrdaxisCtrl* COrdaxisCtrl::instance()
{
    return g_control;
}

void COrdaxisCtrl::fillTexts()
{
    KtFillTexts(texts_, kControlTexts);
}

// Puts the data root together from the application data folder, DefPath and the program's base
// name. With DefPath "Sim\A" and program "trade.exe" the root ends in "Sim/A/trade/", and the
// sent-order folder lies below it in "Order/SendData/".
void COrdaxisCtrl::buildPaths()
{
    const std::string config = KtRegistry::ConfigIniPath();
    const std::u16string defPath = platform::profile::readString(config, u"Registry", u"DefPath", u"", 260);
    edition_ = platform::profile::readString(config, u"MenuInfo", u"Type", u"", 50);
    std::string root = platform::appDataFolder() + "/Haldmere/";
    std::string def = platform::toNarrow(defPath, platform::CP_UTF8);
    for (char& c : def)
        if (c == '\\')
            c = '/';
    // An empty DefPath gets no slash, so it adds nothing to the path and leaves no double slash.
    if (!def.empty() && def.back() != '/')
        def += '/';
    dataRoot_ = root + def + baseNameOf(platform::programFilePath()) + "/";
    sendDataFolder_ = dataRoot_ + "Order/SendData/";
    // With an error code passed in, a folder that cannot be made does not throw out of the
    // constructor.
    std::error_code ec;
    std::filesystem::create_directories(sendDataFolder_, ec);
}

// Runs in the constructor, so the members can be called by DISPID as soon as the control exists.
// The order services add theirs through bindOrderServices.
void COrdaxisCtrl::bindMembers()
{
    bindMethod(ctrl::kAboutBox, &COrdaxisCtrl::AboutBox);
    bindMethod(ctrl::kInit, &COrdaxisCtrl::Init);
    bindMethod(ctrl::kLognOut, &COrdaxisCtrl::LognOut);
    bindMethod(ctrl::kGetOpenInterest, &COrdaxisCtrl::GetOpenInterest);
    bindMethod(ctrl::kLogin, &COrdaxisCtrl::Login);
    bindMethod(ctrl::kGetReport, &COrdaxisCtrl::GetReport);
    bindMethod(ctrl::kGetHandle, &COrdaxisCtrl::GetHandle);
    bindMethod(ctrl::kAddHWnd, &COrdaxisCtrl::AddHWnd);
    bindMethod(ctrl::kDelHWnd, &COrdaxisCtrl::DelHWnd);
    bindMethod(ctrl::kSetQuoteOcxHandle, &COrdaxisCtrl::SetQuoteOcxHandle);
    bindMethod(ctrl::kSetOrderPath, &COrdaxisCtrl::SetOrderPath);
    bindMethod(ctrl::kPraLogIn, &COrdaxisCtrl::PraLogIn);
    bindMethod(ctrl::kRequestStoryHinfo, &COrdaxisCtrl::RequestStoryHinfo);
    bindMethod(ctrl::kKtPreTranslateMessage, &COrdaxisCtrl::KtPreTranslateMessage);
    bindMethod(ctrl::kAccQuery, &COrdaxisCtrl::AccQuery);
    bindMethod(ctrl::kSaveWindowPoint, &COrdaxisCtrl::SaveWindowPoint);
    bindMethod(ctrl::kOrderLogoutWithAccount, &COrdaxisCtrl::OrderLogoutWithAccount);
    bindMethod(ctrl::kGetData, &COrdaxisCtrl::GetData);
    // A second DISPID for the method already bound to kSetQuoteOcxHandle; both must keep the same
    // signature.
    bindMethod(ctrl::kSetQuoteOcxH, &COrdaxisCtrl::SetQuoteOcxHandle);
    bindMethod(ctrl::kGetQuoteAux, &COrdaxisCtrl::GetQuoteAux);
    bindMethod(ctrl::kGetQtegrpAux, &COrdaxisCtrl::GetQtegrpAux);
    bindMethod(ctrl::kGetSymbolAux, &COrdaxisCtrl::GetSymbolAux);
    bindMethod(ctrl::kVQGetHInfo, &COrdaxisCtrl::VQGetHInfo);
    bindMethod(ctrl::kGetApiPoint, &COrdaxisCtrl::GetApiPoint);
    bindMethod(ctrl::kFindCommoditySym, &COrdaxisCtrl::FindCommoditySym);
    bindMethod(ctrl::kCloseSymbol, &COrdaxisCtrl::CloseSymbol);
    bindMethod(ctrl::kRegSymbol2, &COrdaxisCtrl::RegSymbol2);
    bindMethod(ctrl::kDelFindSymbolDlg, &COrdaxisCtrl::DelFindSymbolDlg);
    bindMethod(ctrl::kRegClassify, &COrdaxisCtrl::RegClassify);
    bindMethod(ctrl::kGetOcxCtrlData, &COrdaxisCtrl::GetOcxCtrlData);
    bindMethod(ctrl::kDlgUserService, &COrdaxisCtrl::DlgUserService);
    bindOrderServices();
    addEvent(ctrl::kDealFunData);
    addEvent(ctrl::kOnConnect);
    addEvent(ctrl::kOnMainEvent);
    addEvent(ctrl::kGetApiData);
}

DlgLogIn* COrdaxisCtrl::openLoginDialog(const std::u16string& account, const std::u16string& password,
                                        bool autoLogin)
{
    // The old dialog is destroyed before the new one is built. The assignment alone would
    // construct the new dialog first, and two would exist for a moment.
    loginDialog_.reset();
    loginDialog_ = std::make_unique<DlgLogIn>(nullptr);
    loginDialog_->setAccount(account);
    loginDialog_->setPassword(password);
    loginDialog_->setAutoLogin(autoLogin);
    // Account, password, automatic login and owner are all set before Create, so the dialog has
    // them when it opens.
    loginDialog_->setOwner(this);
    loginDialog_->Create();
    return loginDialog_.get();
}

void COrdaxisCtrl::AboutBox()
{
    platform::messageBox(nullptr, u"Ordaxis trading control, version 1.0", u"About Ordaxis",
                         platform::MB_OK | platform::MB_ICONINFORMATION);
}

void COrdaxisCtrl::Init()
{
    kernel_.Init();
    tagORDERREPORT::PrepareRows();
    const std::string folder = dataRoot_ + "Order/QuickSym/";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The paths are filled in before the two loads below, which read these files.
    yesListPath_ = folder + "YesList.dat";
    notListPath_ = folder + "NotList.dat";
    mAccountPath_ = folder + "MAccountData.dat";
    LoadColumnLists();
    LoadMAccountData();
}

std::int32_t COrdaxisCtrl::LognOut()
{
    return MV_OrderLogout();
}

std::int32_t COrdaxisCtrl::GetOpenInterest(std::int8_t accountType, const char* branchNo, const char* account)
{
    return MV_GetOpenInterest(static_cast<char>(accountType), branchNo, account);
}

// Logs in with the host, branch, port, type and ID stored under Order\Login, but with the password
// held in memory from setLoginPassword. A missing port or type stays 0, and a missing text becomes
// empty.
std::int32_t COrdaxisCtrl::Login()
{
    KtRegistry stored(u"Order\\Login");
    char16_t host[100] = {}, branch[100] = {}, id[20] = {};
    std::int32_t port = 0, type = 0;
    // Fixed-size values: a value of another size is taken as absent.
    if (!stored.ReadBinary(u"HostIP", host, sizeof host))
        host[0] = 0;
    if (!stored.ReadBinary(u"BranchNo", branch, sizeof branch))
        branch[0] = 0;
    stored.ReadInt(u"Port", port);
    stored.ReadInt(u"LogType", type);
    // The login dialog writes the ID with 40 bytes; older settings held 20.
    if (!stored.ReadBinary(u"ID", id, 40) && !stored.ReadBinary(u"ID", id, 20))
        id[0] = 0;
    // A stored value may fill its buffer without a terminator; the last character is forced to
    // zero so that the conversions below stop inside the buffer.
    host[99] = branch[99] = id[19] = 0;
    // The converted texts are named variables because the c_str() pointers passed below must stay
    // valid for the whole call.
    const std::string hostText = platform::toNarrow(host);
    const std::string branchText = platform::toNarrow(branch);
    const std::string idText = platform::toNarrow(id);
    const std::string password = platform::toNarrow(loginPassword_);
    return MV_OrderLogin(type, branchText.c_str(), idText.c_str(), password.c_str(), hostText.c_str(),
                         static_cast<std::uint16_t>(port));
}

bool COrdaxisCtrl::GetReport(std::int8_t accountType, const char* branchNo, const char* account)
{
    return MV_GetReport(static_cast<char>(accountType), branchNo, account) != 0;
}

// Creates an Aux object through the process's class table and gives it the data centre's handle at
// once. Null when the table creates none; the caller's slot then stays empty and the next
// SetQuoteOcxHandle tries again.
std::unique_ptr<platform::Dispatch> COrdaxisCtrl::makeAux(const char16_t* clsid, platform::DISPID ocxHandle)
{
    std::unique_ptr<platform::Dispatch> aux = platform::ClassTable::process().create(clsid);
    if (aux)
        platform::DispatchDriver(aux.get()).put(ocxHandle, platform::Variant(quonda::QuoteCtrlGetHandle(quoteSite_)));
    return aux;
}

// The site comes as a pointer in an integer and is borrowed, not owned. 0 clears the site but
// leaves the Aux objects alone. An Aux object that already exists is kept with the handle it was
// given when made.
void COrdaxisCtrl::SetQuoteOcxHandle(std::int64_t quoteSite)
{
    quoteSite_ = reinterpret_cast<platform::Dispatch*>(static_cast<std::intptr_t>(quoteSite));
    if (!quoteSite_)
        return;
    if (!qtegrpAux_)
        qtegrpAux_ = makeAux(quonda::qtegrpaux::kClsid, quonda::qtegrpaux::kOcxHandle);
    if (!quoteAux_)
        quoteAux_ = makeAux(quonda::quoteaux::kClsid, quonda::quoteaux::kOcxHandle);
    if (!symbolAux_)
        symbolAux_ = makeAux(quonda::symbolaux::kClsid, quonda::symbolaux::kOcxHandle);
}

// The control's own copy is cut to 199 characters, while the library gets the whole text; null
// counts as empty for both. The event carries the address of senB_, not its value, and windowProc
// later updates that same byte.
void COrdaxisCtrl::SetOrderPath(const char* dir)
{
    orderPath_ = dir ? std::string(dir).substr(0, 199) : std::string();
    MV_SetOrderPath(dir ? dir : "");
    FireGetApiData(6, address(&senB_));
}

// Unlike Login, this takes everything from the caller and reads no stored settings. Null texts are
// passed on as empty ones.
std::int32_t COrdaxisCtrl::PraLogIn(std::int32_t type, const char* branchNo, const char* id, const char* password,
                                    const char* ip, std::int32_t port)
{
    return MV_OrderLogin(type, branchNo ? branchNo : "", id ? id : "", password ? password : "", ip ? ip : "",
                         static_cast<std::uint16_t>(port));
}

// Empties the stock and futures positions and asks for them again, account by account.
void COrdaxisCtrl::RequestStoryHinfo()
{
    // The listeners are told while the rows still exist, so they can let go of them before
    // RemoveAll.
    NotifyPositionsEmptying('T');
    NotifyPositionsEmptying('F');
    // Rows, order list and index describe the same positions and are emptied together; clearing
    // only one would leave the others referring to rows that are gone.
    kernel_.StockPositions.RemoveAll(true);
    kernel_.StockPositionOrder.RemoveAll(true);
    kernel_.StockPositionIndex.clear();
    kernel_.FuturesPositions.RemoveAll(true);
    kernel_.FuturesPositionOrder.RemoveAll(true);
    kernel_.FuturesPositionIndex.clear();
    // Requests start only after both kinds are emptied, so the emptying cannot wipe rows that an
    // answer brings. Accounts of types other than 'T' and 'F' are passed over.
    for (int i = 0; i < kernel_.AccountList.GetCount(); ++i) {
        const tagSETACCOUNTEVENT* a = kernel_.AccountList.GetAt(i);
        if (a->AccountType == 'T' || a->AccountType == 'F')
            MV_GetOpenInterest(a->AccountType, a->BranchNo.text(), a->Account.text());
    }
}

bool COrdaxisCtrl::KtPreTranslateMessage(std::uint64_t)
{
    // The login dialog and the order windows' tooltips take their share of the host's messages
    // once they exist; the host does not act on the answer.
    return true;
}

std::int32_t COrdaxisCtrl::OrderLogoutWithAccount(std::int8_t accountType, const char* branchNo, const char* account)
{
    return MV_OrderLogoutWithAccount(static_cast<char>(accountType), branchNo, account);
}

// A null answer from the library becomes an empty string, so the host gets a text in either case.
platform::Variant COrdaxisCtrl::GetData(std::int32_t dataType)
{
    const char* text = MV_GetData(dataType);
    return platform::Variant(platform::toWide(text ? text : ""));
}

// Like the other quote calls below, this passes quoteSite_ as it stands, which is null until
// SetQuoteOcxHandle has been given a site.
std::int64_t COrdaxisCtrl::VQGetHInfo(std::uint16_t mExc, std::uint16_t sExc, const Bstr& symbol, std::int32_t* index)
{
    return quonda::QuoteCtrlGetHInfo(quoteSite_, mExc, sExc, symbol, index);
}

// Looks the symbol up first and then reads its unit through the symbol Aux object. Returns 0
// before that object exists or when the lookup gives no handle.
std::uint32_t COrdaxisCtrl::CommodityUnit(std::uint16_t exch, std::string_view symbol)
{
    if (!symbolAux_)
        return 0;
    const std::int64_t hInfo = VQGetHInfo(exch, 0xFFFF, Bstr(platform::toWide(symbol)), nullptr);
    if (hInfo == 0)
        return 0;
    const quonda::SymbolAuxDriver aux(symbolAux_.get());
    // This points the shared symbol Aux object at the commodity and leaves it there; other users
    // of symbolAux() must put their own handle before reading from it.
    aux.put_Handle(hInfo);
    return aux.get_Unit();
}

std::int64_t COrdaxisCtrl::FindCommoditySym(const Bstr& symbol, std::int32_t expected, std::int64_t hInfoPtr)
{
    return quonda::QuoteCtrlFindCommoditySym(quoteSite_, symbol, expected, hInfoPtr);
}

void COrdaxisCtrl::CloseSymbol(std::int64_t hSym, std::uint16_t rType)
{
    quonda::QuoteCtrlCloseSymbol(quoteSite_, hSym, rType);
}

std::int64_t COrdaxisCtrl::RegSymbol2(std::int64_t hInfo, std::uint16_t rType)
{
    return quonda::QuoteCtrlRegSymbol2(quoteSite_, hInfo, rType);
}

std::int32_t COrdaxisCtrl::DelFindSymbolDlg(std::int64_t hwnd)
{
    return quonda::QuoteCtrlDelFindSymbolDlg(quoteSite_, hwnd);
}

std::int64_t COrdaxisCtrl::RegClassify(std::int64_t hSym)
{
    return quonda::QuoteCtrlRegClassify(quoteSite_, hSym);
}

// Hands out the address of the live list, which the control keeps owning: 1 gives notList_, 2
// gives yesList_, and other numbers give 0.
std::int64_t COrdaxisCtrl::GetOcxCtrlData(std::int32_t dataType)
{
    if (dataType == 1)
        return address(&notList_);
    if (dataType == 2)
        return address(&yesList_);
    return 0;
}

// The text travels as an address inside a number, so the caller must keep it alive while the event
// is handled.
void COrdaxisCtrl::FireConnect(std::int32_t code, const char16_t* text)
{
    fireEvent(ctrl::kOnConnect, {platform::Variant(code), platform::Variant(address(text))});
}

void COrdaxisCtrl::FireMainEvent(std::uint16_t mType, std::uint16_t sType, std::uint64_t ptr, std::int32_t param)
{
    fireEvent(ctrl::kOnMainEvent, {platform::Variant(mType), platform::Variant(sType), platform::Variant(ptr),
                                   platform::Variant(param)});
}

void COrdaxisCtrl::FireGetApiData(std::uint16_t dataType, std::int64_t data)
{
    fireEvent(ctrl::kGetApiData, {platform::Variant(dataType), platform::Variant(data)});
}

// WM_ORDER_CONFIRMED and WM_PROXY_CLOSED return their own result straight away; other messages,
// handled here or not, go on to the notice box and then the base class.
platform::LRESULT COrdaxisCtrl::windowProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (msg == WM_ORDER_MAINTEXT) {
        // An order window asks for the account web link of an account type.
        accountLink_ = AccQuery(static_cast<std::int8_t>(wParam));
        // The link is held in a member, not a temporary, so the address in the event stays valid
        // after it returns, until the next request replaces the text.
        FireMainEvent(0xF100, 0, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(accountLink_.c_str())),
                      static_cast<std::int32_t>(accountLink_.size()));
    } else if (msg == WM_ORDER_PRESETCHANGED) {
        std::int32_t senB = 0;
        // Reads the setting by the constructor's rule: a value that has since been removed turns
        // the flag back to 0.
        senB_ = KtRegistry(u"Order\\PreSet").ReadInt(u"m_SenB", senB) && senB ? 1 : 0;
    } else if (msg == WM_ORDER_CONFIRMED) {
        // lParam holds the address of the sender's block, which must stay alive until this call
        // returns.
        return SendConfirmedOrder(reinterpret_cast<const ConfirmedOrder*>(static_cast<std::intptr_t>(lParam)));
    } else if (msg == WM_PROXY_CLOSED) {
        return DestroyConfirmation(static_cast<std::int32_t>(wParam));
    } else if (msg == WM_CTRLBUSEVENT) {
        // Both bus messages carry a record's address in lParam, and a null one is skipped. The
        // control's own records are handled here, while those of the host are relayed through
        // bus_.
        if (auto* record = reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(lParam)))
            onControlBus(*record);
    } else if (msg == platform::WM_BUSEVENT) {
        if (auto* record = reinterpret_cast<platform::BusEvent*>(static_cast<std::intptr_t>(lParam)))
            bus_.RelayHostRecord(*record);
    }
    // Placed before the base class so that the notice box is ended on WM_DESTROY before Wnd
    // handles that message.
    NMMessageBox_OnOwnerMessage(msg, &noticeBox_, wParam);
    return Wnd::windowProc(msg, wParam, lParam);
}

} // namespace ordaxis
