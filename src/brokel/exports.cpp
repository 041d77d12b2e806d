// The exported MV_ functions: thin entries onto the process-wide order client.
#include "brokel/brokel.h"

#include "brokel/clock.h"
#include "brokel/order_client.h"

#include <mutex>
#include <string>

using brokel::client;
using brokel::ensureClient;
using brokel::OrderClient;

namespace {
// Guards g_orderPath, which MV_SetOrderPath writes and MV_OrderInit reads.
std::mutex g_pathMutex;
std::string g_orderPath;
constexpr std::size_t kMaxPath = 511;
} // namespace

// Only stores the folder, so it has to run before MV_OrderInit to have an effect on that start.
// Null counts as an empty path, and a longer text is cut to its first 511 bytes without an error
// code.
BROKEL_API int MV_SetOrderPath(const char* folder) {
    std::lock_guard lock(g_pathMutex);
    g_orderPath = folder ? folder : "";
    if (g_orderPath.size() > kMaxPath) g_orderPath.resize(kMaxPath);
    return 0;
}

// Creates the client if needed and starts it with the stored folder. The server host is cleared
// before init runs, so a host left from an earlier session is gone by then.
BROKEL_API int MV_OrderInit() {
    OrderClient& c = ensureClient();
    c.clearServerHost();
    std::string folder;
    {
        // The path is copied in a scope of its own, so the mutex is released before init runs and
        // a slow start does not block MV_SetOrderPath.
        std::lock_guard lock(g_pathMutex);
        folder = g_orderPath;
    }
    c.init(folder);
    return 0;
}

BROKEL_API int MV_OrderClose() {
    brokel::destroyClient();
    return 0;
}

// Debugging is set through a static method, so this works before a client exists and does not
// create one.
BROKEL_API int MV_DebugOpen(int on) {
    OrderClient::setDebug(on);
    return 0;
}

// Has no effect without a client or while harvoMode is set, yet still returns 0, so the host
// cannot tell from the result whether the setting was taken.
BROKEL_API int MV_SymbolsEnable(int on) {
    if (OrderClient* c = client(); c && !c->harvoMode) c->symbolsEnable = on;
    return 0;
}

// Unlike MV_SymbolsEnable this goes through ensureClient, so the flag can be set before
// MV_OrderInit.
BROKEL_API int MV_IsRevSymData(char on) {
    ensureClient().revSymData = on;
    return 0;
}

// Builds one setter per line: the procedure is stored in the named member of the client's
// callbacks or getters table. ensureClient lets the host register before MV_OrderInit. A second
// call replaces the earlier procedure, and a null one is stored like any other.
#define BROKEL_REGISTER(name, table, member, type) \
    BROKEL_API int name(type proc) {                \
        ensureClient().table.member = proc;         \
        return 0;                                   \
    }

BROKEL_REGISTER(MV_SetDebugEvent, callbacks, debug, DebugEventProc)
BROKEL_REGISTER(MV_SetConnectEvent, callbacks, connect, ConnectEventProc)
BROKEL_REGISTER(MV_SetActiveEvent, callbacks, active, ActiveEventProc)
BROKEL_REGISTER(MV_SetAccountEvent, callbacks, account, AccountEventProc)
BROKEL_REGISTER(MV_SetOpenInterestEvent, callbacks, openInterest, TextEventProc)
BROKEL_REGISTER(MV_SetOrderReportEvent, callbacks, orderReport, TextEventProc)
BROKEL_REGISTER(MV_SetOrderDealEvent, callbacks, orderDeal, TextEventProc)
BROKEL_REGISTER(MV_SetExchInfoEvent, callbacks, exchInfo, TextEventProc)
BROKEL_REGISTER(MV_SetMainEvent, callbacks, main, MainEventProc)
BROKEL_REGISTER(MV_SetGetComn, getters, comn, SymbolTextProc)
BROKEL_REGISTER(MV_SetGetEsno, getters, esno, SymbolTextProc)
BROKEL_REGISTER(MV_SetGetFp, getters, fp, SymbolShortProc)
BROKEL_REGISTER(MV_SetGetDp, getters, dp, SymbolShortProc)
BROKEL_REGISTER(MV_SetGetMon, getters, mon, SymbolIntProc)

#undef BROKEL_REGISTER

BROKEL_API int MV_OrderLogin(int type, const char* branch, const char* account, const char* password, const char* host,
                             uint16_t port) {
    // The entries from here on use client() rather than ensureClient(), so they do not start a
    // client themselves. The code for a missing client differs from function to function, and
    // hosts may test for it: keep each one as it is.
    OrderClient* c = client();
    if (!c) return -1;
    return c->login(type, branch, account, password, host, port);
}

BROKEL_API int MV_OrderLogout() {
    // With no client there is nothing to log out, which counts as success (0).
    // MV_OrderLogoutWithAccount answers -1 in the same case.
    OrderClient* c = client();
    return c ? c->logout() : 0;
}

BROKEL_API int MV_OrderLogoutWithAccount(char accountType, const char* branch, const char* account) {
    OrderClient* c = client();
    if (!c) return -1;
    return c->logoutAccount(accountType, branch, account);
}

BROKEL_API int MV_SendStockOrder(char accountType, const char* branch, const char* account, uint16_t mExch,
                                 uint16_t sExch, const char* symbol, char tran, char oType, char buySell,
                                 const char* price, int qty, const char* text101, const char* priceKind,
                                 const char* text195, int send, const char* text188) {
    // Both the stock and the future orders report a missing client as 1, while cancelling and
    // changing an order report it as -1.
    OrderClient* c = client();
    if (!c) return 1;
    return c->sendStockOrder(accountType, branch, account, mExch, sExch, symbol, tran, oType, buySell, price, qty,
                             text101, priceKind, text195, send, text188);
}

BROKEL_API int MV_SendFutureOrder(char accountType, const char* branch, const char* account, uint16_t mExch,
                                  uint16_t sExch, const char* symbol, char tran, char oType, char buySell,
                                  const char* fordt, const char* prcml, char dayTrade, const char* price, int qty,
                                  const char* symbol2, char buySell2, char mtType, uint16_t fTimes,
                                  const char* text195, int send, const char* text188) {
    OrderClient* c = client();
    if (!c) return 1;
    // The arguments travel by name in one struct, shared with MV_SendFutureOrder_S. The fields
    // this entry does not set (stop, denominator, stopType, stopPrice, recoverPrice and
    // reverseQty) keep the values FutureOrderArgs starts with.
    brokel::FutureOrderArgs a;
    a.type = accountType, a.branch = branch, a.account = account, a.mExch = mExch, a.sExch = sExch, a.symbol = symbol;
    a.tran = tran, a.oType = oType, a.buySell = buySell, a.fordt = fordt, a.prcml = prcml, a.dayTrade = dayTrade;
    a.price = price, a.qty = qty, a.symbol2 = symbol2, a.buySell2 = buySell2, a.mtType = mtType, a.fTimes = fTimes;
    a.text195 = text195, a.send = send, a.text188 = text188;
    return c->sendFutureOrder(a);
}

BROKEL_API int MV_SendFutureOrder_S(char accountType, const char* branch, const char* account, uint16_t mExch,
                                    uint16_t sExch, const char* symbol, char tran, char oType, char buySell,
                                    const char* fordt, const char* prcml, char dayTrade, const char* price,
                                    unsigned char denominator, uint16_t stopType, const char* stopPrice,
                                    const char* recoverPrice, int qty, int reverseQty, const char* symbol2,
                                    char buySell2, char mtType, uint16_t fTimes, const char* text195, int send,
                                    const char* text188) {
    OrderClient* c = client();
    if (!c) return 1;
    brokel::FutureOrderArgs a;
    // This flag tells sendFutureOrder that it has a stop order; both entries end in the same
    // method, so without it the stop fields would arrive on an order not marked as one.
    a.stop = true;
    a.type = accountType, a.branch = branch, a.account = account, a.mExch = mExch, a.sExch = sExch, a.symbol = symbol;
    a.tran = tran, a.oType = oType, a.buySell = buySell, a.fordt = fordt, a.prcml = prcml, a.dayTrade = dayTrade;
    a.price = price, a.denominator = denominator, a.stopType = stopType, a.stopPrice = stopPrice;
    a.recoverPrice = recoverPrice, a.qty = qty, a.reverseQty = reverseQty, a.symbol2 = symbol2, a.buySell2 = buySell2;
    a.mtType = mtType, a.fTimes = fTimes, a.text195 = text195, a.send = send, a.text188 = text188;
    return c->sendFutureOrder(a);
}

BROKEL_API int MV_CancelOrder(char accountType, const char* branch, const char* account, const char* key9,
                              const char* key10, const char* key104, int key21) {
    OrderClient* c = client();
    return c ? c->cancelOrder(accountType, branch, account, key9, key10, key104, key21) : -1;
}

BROKEL_API int MV_ChangeOrder(char accountType, const char* branch, const char* account, const char* key9,
                              const char* key10, const char* key104, int key21, const char* text101,
                              const char* priceKind, const char* price, const char* text216, const char* text217,
                              int qty, char flag192) {
    OrderClient* c = client();
    return c ? c->changeOrder(accountType, branch, account, key9, key10, key104, key21, text101, priceKind, price,
                              text216, text217, qty, flag192)
             : -1;
}

// Without a client the result is 1 and out is left unwritten, so the host should set it beforehand
// if it reads it after a failure.
BROKEL_API int MV_SetSignInfo(int signMode, const char* text1, const char* text2, int* out) {
    OrderClient* c = client();
    return c ? c->setSignInfo(signMode, text1, text2, out) : 1;
}

BROKEL_API int MV_SetCertInfo(const char* certPath, const char* certSecret, const char* id, const char* branch,
                              const char* account, char accountType, int* errorCode, int* expiryDate,
                              int* expiryTime) {
    // As in MV_SetSignInfo, a missing client gives 1 and leaves errorCode, expiryDate and
    // expiryTime untouched.
    OrderClient* c = client();
    return c ? c->setCertInfo(certPath, certSecret, id, branch, account, accountType, errorCode, expiryDate, expiryTime)
             : 1;
}

// A missing client gives 0 here and in the detail and open interest queries below, not a negative
// code.
BROKEL_API int MV_GetReport(char accountType, const char* branch, const char* account) {
    OrderClient* c = client();
    return c ? c->queryReports(accountType, branch, account) : 0;
}

BROKEL_API int MV_GetReportDetail(char accountType, const char* branch, const char* account, char tran, int key21,
                                  const char* key9, const char* key104) {
    OrderClient* c = client();
    // The leading number picks the query: 19 asks for the report detail, 21 in MV_GetMatchDetail
    // for the deals. The remaining arguments are the same in both.
    return c ? c->queryDetail(19, accountType, branch, account, tran, key21, key9, key104) : 0;
}

BROKEL_API int MV_GetMatchDetail(char accountType, const char* branch, const char* account, char tran, int key21,
                                 const char* key9, const char* key104) {
    OrderClient* c = client();
    return c ? c->queryDetail(21, accountType, branch, account, tran, key21, key9, key104) : 0;
}

BROKEL_API int MV_GetOpenInterest(char accountType, const char* branch, const char* account) {
    OrderClient* c = client();
    return c ? c->queryOpenInterest(accountType, branch, account) : 0;
}

BROKEL_API int MV_QueryReserveWhenRecvOrder(char accountType, const char* branch, const char* account, char on) {
    // The last argument tells the two reservations apart: false for a query on an order, true in
    // MV_QueryReserveWhenRecvMatch for one on a match. Any nonzero value of on switches it on, and
    // a missing client is ignored.
    if (OrderClient* c = client()) c->reserveQuery(accountType, branch, account, on != 0, false);
    return 0;
}

BROKEL_API int MV_QueryReserveWhenRecvMatch(char accountType, const char* branch, const char* account, char on) {
    if (OrderClient* c = client()) c->reserveQuery(accountType, branch, account, on != 0, true);
    return 0;
}

BROKEL_API int MV_GetRiskData(uint16_t mExch, uint16_t sExch, const char* key) {
    if (OrderClient* c = client()) c->getRiskData(mExch, sExch, key);
    return 0;
}

BROKEL_API int MV_GetServerData(char accountType, const char* branch, const char* account, const char* request) {
    OrderClient* c = client();
    // The mask binds tighter than the conditional, so it applies to the client's result alone.
    // Only the low byte reaches the host: a result of -1 would come out as 255, and 256 as 0.
    return c ? c->getServerData(accountType, branch, account, request) & 0xFF : 0;
}

BROKEL_API int MV_GetBranchData() {
    if (OrderClient* c = client()) c->getBranchData();
    return 0;
}

// Hands a reply body to dispatch as if it had come in. The second argument is ignored, so the body
// has to end with a NUL; a null body is skipped.
BROKEL_API int MV_ParseData(const char* body, int) {
    OrderClient* c = client();
    if (c && body) c->dispatch(body);
    return 0;
}

// Either pointer may be null when the host wants just one value. Without a client both targets
// stay as they were and the result is 0; otherwise the time is also the return value.
BROKEL_API int MV_GetDateTime(int* date, int* time) {
    OrderClient* c = client();
    if (!c) return 0;
    if (date) *date = c->serverDate();
    if (time) *time = c->serverTime();
    return c->serverTime();
}

BROKEL_API const char* MV_GetData(int what) {
    OrderClient* c = client();
    // 1, the server host, is the one item answered; another number or a missing client gives a
    // null pointer, which the host has to test before reading.
    if (!c || what != 1) return nullptr;
    return c->serverHost().c_str();
}
