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
std::mutex g_pathMutex;
std::string g_orderPath;
constexpr std::size_t kMaxPath = 511;
} // namespace

BROKEL_API int MV_SetOrderPath(const char* folder) {
    std::lock_guard lock(g_pathMutex);
    g_orderPath = folder ? folder : "";
    if (g_orderPath.size() > kMaxPath) g_orderPath.resize(kMaxPath);
    return 0;
}

BROKEL_API int MV_OrderInit() {
    OrderClient& c = ensureClient();
    c.clearServerHost();
    std::string folder;
    {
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

BROKEL_API int MV_DebugOpen(int on) {
    OrderClient::setDebug(on);
    return 0;
}

BROKEL_API int MV_SymbolsEnable(int on) {
    if (OrderClient* c = client(); c && !c->harvoMode) c->symbolsEnable = on;
    return 0;
}

BROKEL_API int MV_IsRevSymData(char on) {
    ensureClient().revSymData = on;
    return 0;
}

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
    OrderClient* c = client();
    if (!c) return -1;
    return c->login(type, branch, account, password, host, port);
}

BROKEL_API int MV_OrderLogout() {
    OrderClient* c = client();
    return c ? c->logout() : 0;
}

BROKEL_API int MV_OrderLogoutWithAccount(char accountType, const char* branch, const char* account) {
    OrderClient* c = client();
    if (!c) return -1;
    return c->logoutAccount(accountType, branch, account);
}

BROKEL_API int MV_GetReport(char accountType, const char* branch, const char* account) {
    OrderClient* c = client();
    return c ? c->queryReports(accountType, branch, account) : 0;
}

BROKEL_API int MV_GetReportDetail(char accountType, const char* branch, const char* account, char tran, int key21,
                                  const char* key9, const char* key104) {
    OrderClient* c = client();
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
    return c ? c->getServerData(accountType, branch, account, request) & 0xFF : 0;
}

BROKEL_API int MV_GetBranchData() {
    if (OrderClient* c = client()) c->getBranchData();
    return 0;
}

BROKEL_API int MV_ParseData(const char* body, int) {
    OrderClient* c = client();
    if (c && body) c->dispatch(body);
    return 0;
}

BROKEL_API int MV_GetDateTime(int* date, int* time) {
    OrderClient* c = client();
    if (!c) return 0;
    if (date) *date = c->serverDate();
    if (time) *time = c->serverTime();
    return c->serverTime();
}

BROKEL_API const char* MV_GetData(int what) {
    OrderClient* c = client();
    if (!c || what != 1) return nullptr;
    return c->serverHost().c_str();
}
