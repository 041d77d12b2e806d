/*
 * Links a callback-style order library to a single kernel object. Free functions find the kernel
 * through an atomic pointer; connect and main events are queued and drained by a window timer,
 * while text events are read into records at once. The handlers update the kernel's lists, then
 * tell the host through the owner's Fire calls and the windows through BroadcastBus. In the VQ
 * edition, position, report, deal and market texts go to the host unread and the lists stay as
 * they are. Init must follow construction, and Close ends the library before the pointer and the
 * queue are cleared.
 */
#include "ordaxis/core/trade_kernel.h"

#include "ordaxis/core/text_helpers.h"

#include "brokel/brokel.h"
#include "brokel/login_account.h"
#include "ordaxis/core/kernel_texts.h"
#include "ordaxis/core/merge_indexes.h"
#include "ordaxis/core/nm_message_box.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/trading_bus.h"
#include "quonda/drivers/aux_drivers.h"
#include "quonda/drivers/symbolaux_ids.h"

#include "platform/codepage.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace ordaxis {

namespace {

// Read by the library's threads (connect events) while the UI thread sets it.
std::atomic<TradeKernel*> g_kernel{nullptr};

// The order library's callbacks: without a kernel they do nothing.
void OnConnectCallback(int code, const char* text)
{
    // May run on one of the library's threads: the kernel takes it up on the UI thread, in
    // order with the main events queued before it.
    if (TradeKernel* k = g_kernel) {
        MainEventEntry entry;
        entry.connect = true;
        entry.code = code;
        entry.text = text ? text : "";
        k->mainEvents().push(std::move(entry));
    }
}

// Text events skip the queue and are handled inside the library's call, so the text need only live
// until the handler returns. The two middle numbers are not used.
void OnActiveCallback(int type, int, int, const char* text)
{
    if (TradeKernel* k = g_kernel)
        k->OnActive(text, type);
}

void OnOpenInterestCallback(const char* text)
{
    if (TradeKernel* k = g_kernel)
        k->OnOpenInterest(text);
}

void OnOrderReportCallback(const char* text)
{
    if (TradeKernel* k = g_kernel)
        k->OnOrderReport(text);
}

void OnOrderDealCallback(const char* text)
{
    if (TradeKernel* k = g_kernel)
        k->OnOrderDeal(text);
}

void OnExchInfoCallback(const char* text)
{
    if (TradeKernel* k = g_kernel)
        k->OnExchInfo(text);
}

// Only kind 1 with sub 1 carries the address of an account record in data; for the other events
// data passes through unchanged. Kind and sub are cut to 16 bits before they are tested.
void OnMainEventCallback(int kind, int sub, std::int64_t data, int index)
{
    TradeKernel* k = g_kernel;
    if (!k)
        return;
    MainEventEntry entry;
    entry.Kind = static_cast<std::uint16_t>(kind);
    entry.Sub = static_cast<std::uint16_t>(sub);
    entry.Data = data;
    entry.Index = index;
    if (entry.Kind == 1 && entry.Sub == 1 && data) {
        // The library's record is valid only during this call: the kernel keeps a copy.
        entry.account.reset(new unsigned char[sizeof(brokel::LoginAccountRecord)]);
        std::memcpy(entry.account.get(), reinterpret_cast<const void*>(static_cast<std::intptr_t>(data)),
                    sizeof(brokel::LoginAccountRecord));
        // OnMainEvent turns Data back into a record pointer, so it must name the copy and not the
        // library's record. The buffer belongs to the entry: moving the entry into the queue
        // leaves the address good.
        entry.Data = static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(entry.account.get()));
    }
    k->mainEvents().push(std::move(entry));
}

// The answer lies in the kernel's one text buffer, shared with GetEsnoCallback, so the next text
// getter overwrites it.
const char* GetComnCallback(std::uint16_t m, std::uint16_t s, const char* symbol)
{
    TradeKernel* k = g_kernel;
    return k ? k->SymbolText(m, s, symbol, quonda::symbolaux::kComn) : "";
}

const char* GetEsnoCallback(std::uint16_t m, std::uint16_t s, const char* symbol)
{
    TradeKernel* k = g_kernel;
    return k ? k->SymbolText(m, s, symbol, quonda::symbolaux::kESno) : "";
}

// SymbolNumber answers 32 bits and the library takes 16 here, so the value is narrowed; 0 also
// stands for no kernel.
std::int16_t GetFpCallback(std::uint16_t m, std::uint16_t s, const char* symbol)
{
    TradeKernel* k = g_kernel;
    return k ? static_cast<std::int16_t>(k->SymbolNumber(m, s, symbol, quonda::symbolaux::kFpDeciamlPoint)) : 0;
}

std::int16_t GetDpCallback(std::uint16_t m, std::uint16_t s, const char* symbol)
{
    TradeKernel* k = g_kernel;
    return k ? static_cast<std::int16_t>(k->SymbolNumber(m, s, symbol, quonda::symbolaux::kDeciamlPoint)) : 0;
}

std::int32_t GetMonCallback(std::uint16_t m, std::uint16_t s, const char* symbol)
{
    TradeKernel* k = g_kernel;
    return k ? k->SymbolNumber(m, s, symbol, quonda::symbolaux::kSetm) : 0;
}

std::u16string wideOf(const std::string& narrow)
{
    return platform::toWide(narrow);
}

// Widens the narrow text first, because the extra accounts of the control keep UTF-16 fields while
// the kernel's records keep code page text. The match is exact, case included.
bool sameText(const char16_t* field, std::size_t capacity, const CharBuf& text)
{
    const std::u16string wide = wideOf(std::string(text.view()));
    return std::u16string_view(field, std::char_traits<char16_t>::length(field) < capacity
                                          ? std::char_traits<char16_t>::length(field)
                                          : capacity) == wide;
}

template <std::size_t N>
void copyText(char16_t (&field)[N], std::u16string_view text)
{
    // One place is kept for the terminator: with N = 50, a text of 60 characters keeps its first
    // 49. The fill after it wipes whatever a longer earlier text left behind.
    const std::size_t n = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), n, field);
    std::fill(field + n, field + N, u'\0');
}

} // namespace

class TradeKernel::TimerWindow : public platform::Wnd {
public:
    explicit TimerWindow(TradeKernel& kernel) : kernel_(kernel) {}

protected:
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam) override
    {
        if (msg == platform::WM_TIMER && wParam == kMainEventTimer) {
            // The timer is off while the queue drains, so a handler that runs the event loop
            // (a message box) cannot start a second drain.
            killTimer(kMainEventTimer);
            kernel_.DrainMainEvents();
            // Set again only after the drain, so the 5 ms count from its end and a slow handler
            // does not pile up ticks.
            setTimer(kMainEventTimer, 5);
            return 0;
        }
        return Wnd::windowProc(msg, wParam, lParam);
    }

private:
    TradeKernel& kernel_;
};

void AccountEventList::SortByTypeOrder()
{
    // Only the pointers change places; the records keep their addresses, so an account already
    // announced on the bus still lies where listeners were told.
    std::stable_sort(Entries(), Entries() + GetCount(), [](const tagSETACCOUNTEVENT* a, const tagSETACCOUNTEVENT* b) {
        return a->TypeOrder < b->TypeOrder;
    });
}

// A login passes the type, so the same account and branch may be listed once for each type. The
// removal in OnActive passes none and takes the first match in list order.
int AccountEventList::Find(std::string_view account, std::string_view branch, char type) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const tagSETACCOUNTEVENT* a = GetAt(i);
        if (a->Account.view() == account && a->BranchNo.view() == branch && (!type || a->AccountType == type))
            return i;
    }
    return -1;
}

// Builds the traditional text from the simplified one, so the table holds only two forms of each
// message. Languages 1028 and 3076 share the result; entries 3, 146 and 147 need their own
// handling.
static void fillKernelTexts(KtLangText& texts)
{
    for (const std::uint16_t language : {1033, 2052, 1028, 3076})
        texts.AddLanguage(language);
    for (int n = 0; n < 160; ++n) {
        const KernelText& t = kKernelTexts[n];
        std::u16string traditional = t.simplified;
        ToTraditionalChinese(traditional);
        if (n == 3 && !traditional.empty() && traditional.back() == u'\uff1a')
            traditional.pop_back();   // the traditional text ends without the colon
        if (n == 146)
            traditional = t.simplified;
        // Only the first half goes through the conversion; the second is already written in
        // traditional characters and is joined on afterwards.
        if (n == 147) {
            std::u16string start = u"您未安装CA凭证，";
            ToTraditionalChinese(start);
            traditional = start + u"請安裝完後再重啟系統！";
        }
        texts.AddText(1033, t.english);
        texts.AddText(2052, t.simplified);
        texts.AddText(1028, traditional);
        texts.AddText(3076, traditional);
    }
}

TradeKernel::TradeKernel(COrdaxisCtrl& owner)
    : Owner(owner), mergeIndexes_(std::make_unique<MergeIndexes>()), timer_(std::make_unique<TimerWindow>(*this))
{
    // The same blank type that OnConnect puts back when the link is lost, so a new kernel and a
    // dropped session begin alike.
    CertAccount.AccountType = ' ';
    fillKernelTexts(Texts);
    g_kernel = this;
    armTimer();
    NMMessageBox_Create(&NoticeBox, nullptr);
}

TradeKernel::~TradeKernel()
{
    Close();
    // The timer window refers to this kernel and drains its queue, so it goes before the queue and
    // the lists are emptied.
    timer_.reset();
    NMMessageBox_Destroy(&NoticeBox);
    MainEventQueue_.clear();
    clearSessionLists();
    ExchInfoList.RemoveAll(true);
    AccountList.RemoveAll(true);
}

// Runs once: the control calls it early and the destructor calls it again, and closed_ turns the
// second call away. The flag is set before the library closes, so a nested call returns at once
// too.
void TradeKernel::Close()
{
    if (closed_)
        return;
    closed_ = true;
    MV_OrderClose();
    // Clears the global pointer only if it still names this kernel; one constructed later has put
    // itself there and must stay reachable.
    TradeKernel* self = this;
    g_kernel.compare_exchange_strong(self, nullptr);
    // Comes after the library has closed, so events queued during the closing are dropped as well,
    // along with their account copies.
    MainEventQueue_.clear();
}

TradeKernel* TradeKernel::instance()
{
    return g_kernel;
}

void TradeKernel::armTimer()
{
    timer_->setTimer(kMainEventTimer, 5);
}

int TradeKernel::Init()
{
    // All callbacks and getters are registered before MV_OrderInit, so an event or a symbol
    // question raised while the library starts already finds its function.
    MV_SetConnectEvent(&OnConnectCallback);
    MV_SetActiveEvent(&OnActiveCallback);
    MV_SetMainEvent(&OnMainEventCallback);
    MV_SetOpenInterestEvent(&OnOpenInterestCallback);
    MV_SetOrderReportEvent(&OnOrderReportCallback);
    MV_SetOrderDealEvent(&OnOrderDealCallback);
    MV_SetExchInfoEvent(&OnExchInfoCallback);
    MV_SetGetComn(&GetComnCallback);
    MV_SetGetEsno(&GetEsnoCallback);
    MV_SetGetFp(&GetFpCallback);
    MV_SetGetMon(&GetMonCallback);
    MV_SetGetDp(&GetDpCallback);
    const int result = MV_OrderInit();
    // The floating-point environment needs no setting here: every exception is masked and
    // doubles round to nearest by default.
    if (COrdaxisCtrl::linkCertificateKind() != 0)
        SetupSign();
    // The library's own start result. Signing is set up whatever it is, and how that went does not
    // show here.
    return result;
}

bool TradeKernel::edition(std::u16string_view name) const
{
    return Owner.edition() == name;
}

void TradeKernel::DrainMainEvents()
{
    // Each entry leaves the queue before it is handled. An event pushed by a handler or another
    // thread meanwhile is taken in the same run, after the older ones, and a Close from a handler
    // empties the queue and so ends the loop.
    while (std::optional<MainEventEntry> entry = MainEventQueue_.pop()) {
        if (entry->connect)
            OnConnect(entry->code, entry->text.c_str());
        else
            OnMainEvent(entry->Kind, entry->Sub, entry->Data);
    }   // the account copy goes with its entry
}

void TradeKernel::ClearForeignDetails()
{
    // Rows and their merge indexes are emptied together, so that no index speaks of a row that has
    // left its list. The foreign report rows in ReportRowsS stay.
    for (ListBase<tagORDERREPORT>* list : {&OrderDetailRowsS, &DealRowsS, &DealPriceRowsS})
        list->RemoveAll(true);
    mergeIndexes_->dealsS.clear();
    mergeIndexes_->orderDetailsS.clear();
    mergeIndexes_->dealPricesS.clear();
}

void TradeKernel::clearSessionLists()
{
    // Used on a lost link and at destruction. AccountList and ExchInfoList are not touched here;
    // both callers empty them themselves.
    for (ListBase<tagORDERREPORT>* list : {&ReportRows, &OrderDetailRows, &DealPriceRows, &SpareRows, &DealRows,
                                           &ReportRowsS, &DealPriceRowsS, &DealRowsS, &OrderDetailRowsS})
        list->RemoveAll(true);
    FuturesPositions.RemoveAll(true);
    FuturesPositionsS.RemoveAll(true);
    FuturesPositionOrder.RemoveAll(true);
    FuturesPositionOrderS.RemoveAll(true);
    StockPositions.RemoveAll(true);
    StockPositionOrder.RemoveAll(true);
    // Each group's own list is emptied before the outer list that holds it.
    for (int i = 0; i < SymbolGroups.GetCount(); ++i)
        SymbolGroups.GetAt(i)->RemoveAll(true);
    SymbolGroups.RemoveAll(true);
    ReportIndex.clear();
    mergeIndexes_->clear();
    RiskAnswersDue = 0;
    // The two position maps hold bare pointers into the position lists emptied above, so they must
    // be cleared in the same pass or a later lookup would reach a removed position.
    FuturesPositionIndex.clear();
    StockPositionIndex.clear();
    SymbolGroupIndex.clear();
}

void TradeKernel::OnConnect(int code, const char* text)
{
    // Code -1 ends the session and 0 marks it connected; any other code changes no state here and
    // is only passed on.
    if (code == -1) {
        // Announced while the positions still exist, because the order windows read these lists in
        // place and must hear of it before the rows go.
        for (char kind : {'T', 'F', 'S'})
            Owner.NotifyPositionsEmptying(kind);
        clearSessionLists();
        Connected = 0;
        ExchInfoList.RemoveAll(true);
        AccountList.RemoveAll(true);
        CertAccount.AccountType = ' ';
    } else if (code == 0) {
        Connected = 1;
    }
    const std::u16string wide = platform::toWide(text ? text : "");
    Owner.FireConnect(code, wide.c_str());
    // Only the code is filled in; the text reaches the host through FireConnect. The record lives
    // on this stack frame, so its address is good only until the handler returns.
    ConnectRecord record{code, {}};
    Owner.BroadcastBus(BUS_ORD_CONNECT, sizeof record,
                       static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&record)));
}

// Sub 1 brings one account, and sub 2 closes the list by sorting it and matching it with the extra
// accounts. Other kinds are ignored.
void TradeKernel::OnMainEvent(int kind, int sub, std::int64_t data)
{
    if (kind != 1)
        return;
    if (sub == 1) {
        const auto* source = reinterpret_cast<const brokel::LoginAccountRecord*>(static_cast<std::intptr_t>(data));
        if (!source)
            return;
        // Works on a copy whose text fields are cut at their last byte, so a field filled to the
        // end still has a terminator for Find and Assign.
        brokel::LoginAccountRecord r = *source;
        r.BranchNo[sizeof r.BranchNo - 1] = '\0';
        r.Account[sizeof r.Account - 1] = '\0';
        r.Name[sizeof r.Name - 1] = '\0';
        r.Id[sizeof r.Id - 1] = '\0';
        // An account already listed is not added, announced or queried a second time.
        if (AccountList.Find(r.Account, r.BranchNo, r.AccountType) >= 0)
            return;
        // A type ranked above 3 is dropped before the host hears of it and before any query goes
        // out.
        if (AccountTypeOrder(r.AccountType) > 3)
            return;
        if (edition(u"VQ"))
            Owner.FireGetApiData(1, data);
        tagSETACCOUNTEVENT* a = AccountList.Add();
        a->Account.Assign(r.Account);
        a->AccountType = r.AccountType;
        a->BranchNo.Assign(r.BranchNo);
        a->Id.Assign(r.Id);
        a->id_cmt = r.id_cmt;
        a->TypeOrder = AccountTypeOrder(r.AccountType);
        const std::string name = Texts.ConvertBig5ForDisplayA(r.Name);
        // If the conversion yields nothing, the name is kept as it came rather than left blank.
        a->Name.Assign(name.empty() ? r.Name : name.c_str());
        // Sent once the record is complete. The address is that of the list's own entry, which
        // outlasts this call, unlike the stack records other handlers send.
        Owner.BroadcastBus(BUS_ORD_ACCOUNT, sizeof *a, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(a)));
        MV_QueryReserveWhenRecvMatch(r.AccountType, r.BranchNo, r.Account, 1);
        MV_QueryReserveWhenRecvOrder(r.AccountType, r.BranchNo, r.Account, 1);
        // The account's orders of the day are asked for as it joins, in every edition: a login
        // after a logout (or a start after the day's first orders) lists them again, as the
        // server answers with their reports. Only this account's orders leave the library's book.
        MV_GetReport(r.AccountType, r.BranchNo, r.Account);
        return;
    }
    if (sub == 2) {
        // Sorted before the certificate checks and the refresh, so both find the accounts in their
        // final order.
        AccountList.SortByTypeOrder();
        for (int i = 0; i < AccountList.GetCount(); ++i) {
            const tagSETACCOUNTEVENT* a = AccountList.GetAt(i);
            ListBase<_KT_MACCOUNTINFO>& extra = Owner.mAccounts();
            for (int k = 0; k < extra.GetCount(); ++k) {
                _KT_MACCOUNTINFO* m = extra.GetAt(k);
                if (sameText(m->account, 50, a->Account) && sameText(m->branch, 50, a->BranchNo)) {
                    m->loggedIn = 1;
                    m->kind = a->AccountType;
                    copyText(m->name, wideOf(std::string(a->Id.view())));
                }
            }
        }
        if (const std::int32_t caType = COrdaxisCtrl::linkCertificateKind())
            CheckAccountCertificates(caType);
        Owner.BroadcastBus(BUS_ORD_REFRESH, 0, 0);
        // The second argument is the number 1 here, where sub 1 passes the address of a record
        // under the same first argument. The host must tell the two apart before reading memory.
        if (edition(u"VQ"))
            Owner.FireGetApiData(1, 1);
    }
}

void TradeKernel::OnActive(const char* text, int type)
{
    const std::string source = text ? text : "";
    ActiveEventRecord record;
    record.Type = type;
    const std::string shown = Texts.ConvertBig5ForDisplayA(source);
    record.Msg.Assign(shown.empty() ? source.c_str() : shown.c_str());
    if (type == 0) {
        ActiveText = platform::toWide(shown.empty() ? source : shown);
        if (ActiveText.size() > 357)
            ActiveText.resize(357);
    }
    std::int32_t stoppedAt = 0;   // the offset where reading stopped
    // Only types 512 to 518 are read into fields, and stoppedAt then becomes the whole length: a
    // 40-byte text of type 513 fires 40. Other types and empty texts fire 0.
    if (type >= 512 && type <= 518 && !source.empty()) {
        ReadActiveEvent(source.c_str(), record);
        stoppedAt = static_cast<std::int32_t>(source.size());
    }
    // Type 518 takes an account off both lists, using the account and branch just read from the
    // text. The extra accounts are saved even when none matched.
    if (type == 518) {
        const int at = AccountList.Find(record.Account.view(), record.BranchNo.view());
        if (at >= 0)
            AccountList.RemoveAt(at);
        ListBase<_KT_MACCOUNTINFO>& extra = Owner.mAccounts();
        for (int k = 0; k < extra.GetCount(); ++k) {
            _KT_MACCOUNTINFO* m = extra.GetAt(k);
            if (sameText(m->account, 50, record.Account) && sameText(m->branch, 50, record.BranchNo)) {
                // The loop ends right after the removal, since the later entries have moved and k
                // no longer fits them.
                extra.RemoveAt(k);
                break;
            }
        }
        Owner.SaveMAccountData();
        Owner.BroadcastBus(BUS_ORD_REFRESH, 0, 0);
    }
    Owner.FireMainEvent(static_cast<std::uint16_t>(type), 0, 0, stoppedAt);
    Owner.BroadcastBus(BUS_ORD_ACTIVE, sizeof record, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&record)));
}

void TradeKernel::OnOpenInterest(const char* text)
{
    // The raw address goes to the host before the null test below, so in this edition a null text
    // is passed on too.
    if (edition(u"VQ")) {
        Owner.FireGetApiData(4, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(text)));
        return;
    }
    if (!text)
        return;
    // The type decides which record the text is read into, so it is looked up ahead of the full
    // reading. In "AccountType@T" the tag is 12 characters and the next one is 'T'; a text without
    // the tag is dropped.
    const char* tag = std::strstr(text, "AccountType@");
    if (!tag)
        return;
    const char type = tag[std::strlen("AccountType@")];
    // Overwrites the name only when the data centre has one; otherwise the record keeps what the
    // reader left there.
    auto nameOf = [this](CharBuf& name, std::uint16_t mExch, const CharBuf& symbol) {
        const char* found = SymbolText(mExch, 0xFFFF, std::string(symbol.view()).c_str(), quonda::symbolaux::kName);
        if (found && *found)
            name.Assign(found);
    };
    if (type == 'T') {
        tagSETOPENINTERESTEVENTSTOCK record;
        ReadStockPosition(text, record, &StockPositionsDue);
        // The name is set before the update, so the position already carries it when it is stored.
        nameOf(record.Name, record.mExch, record.Symbol);
        UpdateStockPosition(record);
    } else if (type == 'S' || type == 'F') {
        tagSETOPENINTERESTEVENTOPTION record;
        ReadOptionPosition(text, record, &FuturesPositionsDue);
        nameOf(record.Name, record.mExch, record.Symbol);
        UpdateFuturesPosition(record);
    }
}

void TradeKernel::OnOrderReport(const char* text)
{
    if (edition(u"VQ")) {
        Owner.FireGetApiData(2, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(text)));
        return;
    }
    tagORDERREPORT record;
    ReadOrderReport(text, true, record, &Texts);
    // The groups come first: both steps take the same record by reference, and MergeReport works
    // on what this one has written into it.
    UpdateReportGroups(record, 1);
    MergeReport(record, 1);
    // A report answers an order still on the sent list when their OrderInfo texts are equal; at
    // most one entry is taken off for each report.
    ListBase<tagORDERREPORT>& sent = Owner.sentOrders();
    for (int i = 0; i < sent.GetCount(); ++i) {
        if (sent.GetAt(i)->OrderInfo.view() == record.OrderInfo.view()) {
            sent.RemoveAt(i);
            break;
        }
    }
}

void TradeKernel::OnOrderDeal(const char* text)
{
    if (edition(u"VQ")) {
        Owner.FireGetApiData(3, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(text)));
        return;
    }
    // Same path as an order report but in deal mode. The sent orders are left alone, as only a
    // report takes them off.
    tagORDERREPORT record;
    ReadOrderReport(text, false, record, &Texts);
    UpdateReportGroups(record, 0);
    MergeReport(record, 0);
}

void TradeKernel::OnExchInfo(const char* text)
{
    if (edition(u"VQ")) {
        Owner.FireGetApiData(5, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(text)));
        return;
    }
    // Added first and read in place, so the broadcast address is that of the list's entry. Each
    // text adds an entry, without a search for an earlier one of the same market.
    tagSETEXCHINFOEVENT* entry = ExchInfoList.Add();
    ReadExchInfo(text, *entry, &Texts);
    Owner.BroadcastBus(BUS_ORD_EXCHINFO, sizeof *entry, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(entry)));
}

const char* TradeKernel::SymbolText(std::uint16_t mExch, std::uint16_t sExch, const char* symbol, int dispid)
{
    // Cleared first, so a missing quote site, helper or symbol answers an empty text and not the
    // previous symbol's.
    symbolAnswer_.clear();
    platform::Dispatch* site = Owner.quoteSite();
    platform::Dispatch* aux = Owner.symbolAux();
    if (site && aux && symbol) {
        // The helper object is shared and holds one symbol at a time: the handle must be set right
        // before the field is read, with no other symbol query in between.
        quonda::SymbolAuxDriver(aux).put_Handle(quonda::QuoteCtrlGetHInfo(site, mExch, sExch, platform::toWide(symbol)));
        // The order library names the field by its member number.
        std::u16string answer = aux->get(dispid).toBstr();
        // The limit counts UTF-16 units before the conversion; 199 Chinese characters can still
        // become 398 bytes in a double-byte code page.
        if (answer.size() > 199)
            answer.resize(199);
        // A name goes into the records (positions, their risk marks) in their code page.
        symbolAnswer_ = dispid == quonda::symbolaux::kName ? RecordName(answer) : platform::toNarrow(answer);
    }
    // Points into the kernel's own buffer, so the text must be used or copied before the next
    // call.
    return symbolAnswer_.c_str();
}

// Leaves symbolAnswer_ alone, so a text answered earlier survives a number query, though the
// helper's symbol changes. A result of 0 can mean either a real zero or no data source.
std::int32_t TradeKernel::SymbolNumber(std::uint16_t mExch, std::uint16_t sExch, const char* symbol, int dispid)
{
    platform::Dispatch* site = Owner.quoteSite();
    platform::Dispatch* aux = Owner.symbolAux();
    if (!site || !aux || !symbol)
        return 0;
    quonda::SymbolAuxDriver(aux).put_Handle(quonda::QuoteCtrlGetHInfo(site, mExch, sExch, platform::toWide(symbol)));
    return static_cast<std::int32_t>(aux->get(dispid).toInt64());
}

} // namespace ordaxis
