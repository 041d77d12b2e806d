/*
 * Declares the C calls and callback types through which a host program drives the order client and
 * hears from it. The host registers its callbacks, initializes, logs in and then sends orders and
 * queries; a call returns a code, while replies from the server arrive through the callbacks. The
 * getters run the other way: the library calls them to ask the host about a symbol. Text and
 * record pointers passed to a callback must be copied by a host that wants to keep the data.
 */
#pragma once
// The order library's exported interface: plain C functions over one process-wide order
// client. Texts are NUL-terminated 8-bit texts in the system code page; a text handed to a
// callback is the library's memory, valid during the call.

#include <cstdint>

#if defined(__GNUC__)
// C linkage keeps the names unmangled, so a host can find them by plain name, and default
// visibility exports them even when the library is built with hidden visibility.
#define BROKEL_API extern "C" __attribute__((visibility("default")))
#else
// Sets the linkage alone; exporting the symbols is then up to the build.
#define BROKEL_API extern "C"
#endif

typedef void (*DebugEventProc)(int level, const char* text);
// Code 0 comes with "Login Success." once the login answer is complete, and -1 with "Socket
// Disconnect." when the disconnect rule closes the link.
typedef void (*ConnectEventProc)(int code, const char* text);
// For account messages a and b are the message class and subtype: subtype 3 arrives as 513, 9, 3.
// Risk, branch, entrust and server data notices pass 0 for both. Code 1 marks a message text
// passed on as it came.
typedef void (*ActiveEventProc)(int code, int a, int b, const char* text);
// Called after a completed login for accounts not announced before. idComment is a set of bits, so
// test it with a mask, not for equality.
typedef void (*AccountEventProc)(char accountType, const char* branch, const char* account, const char* name,
                                 const char* id, int idComment);
// Exchange information comes as name@value pairs that end in semicolons, for example
// "mExch@2;sExch@65535;", possibly followed by a status word instead of a pair.
typedef void (*TextEventProc)(const char* text);
// In the account list (kind 1), step 1 passes the address of a LoginAccountRecord in data, with
// index counting from 1; step 2 ends the list with data 0 and index -1. The record is gone once
// the callback returns.
typedef void (*MainEventProc)(int kind, int step, int64_t data, int index);
// The exchange numbers are unsigned, so an order's sub exchange of -1 reaches the getter as 65535.
// The commodity lookup copies the answer at once and treats NULL as an empty text.
typedef const char* (*SymbolTextProc)(uint16_t mExch, uint16_t sExch, const char* symbol);
typedef int16_t (*SymbolShortProc)(uint16_t mExch, uint16_t sExch, const char* symbol);
typedef int32_t (*SymbolIntProc)(uint16_t mExch, uint16_t sExch, const char* symbol);

// Set-up and lifetime.
BROKEL_API int MV_SetOrderPath(const char* folder);
BROKEL_API int MV_OrderInit();
BROKEL_API int MV_OrderClose();
BROKEL_API int MV_DebugOpen(int on);
BROKEL_API int MV_SymbolsEnable(int on);
BROKEL_API int MV_IsRevSymData(char on);

// Callback and getter registration; each creates the client when none exists.
BROKEL_API int MV_SetDebugEvent(DebugEventProc proc);
BROKEL_API int MV_SetConnectEvent(ConnectEventProc proc);
BROKEL_API int MV_SetActiveEvent(ActiveEventProc proc);
BROKEL_API int MV_SetAccountEvent(AccountEventProc proc);
BROKEL_API int MV_SetOpenInterestEvent(TextEventProc proc);
BROKEL_API int MV_SetOrderReportEvent(TextEventProc proc);
BROKEL_API int MV_SetOrderDealEvent(TextEventProc proc);
BROKEL_API int MV_SetExchInfoEvent(TextEventProc proc);
BROKEL_API int MV_SetMainEvent(MainEventProc proc);
// Consulted for an order's commodity code when the library's own symbol tables are off; with no
// getter set, the code is a single space.
BROKEL_API int MV_SetGetComn(SymbolTextProc proc);
BROKEL_API int MV_SetGetEsno(SymbolTextProc proc);
BROKEL_API int MV_SetGetFp(SymbolShortProc proc);
BROKEL_API int MV_SetGetDp(SymbolShortProc proc);
BROKEL_API int MV_SetGetMon(SymbolIntProc proc);

// Session.
BROKEL_API int MV_OrderLogin(int type, const char* branch, const char* account, const char* password,
                             const char* host, uint16_t port);
BROKEL_API int MV_OrderLogout();
BROKEL_API int MV_OrderLogoutWithAccount(char accountType, const char* branch, const char* account);

// Orders. Results: 0 queued; the other codes of the order requests.
BROKEL_API int MV_SendStockOrder(char accountType, const char* branch, const char* account, uint16_t mExch,
                                 uint16_t sExch, const char* symbol, char tran, char oType, char buySell,
                                 const char* price, int qty, const char* text101, const char* priceKind,
                                 const char* text195, int send, const char* text188);
BROKEL_API int MV_SendFutureOrder(char accountType, const char* branch, const char* account, uint16_t mExch,
                                  uint16_t sExch, const char* symbol, char tran, char oType, char buySell,
                                  const char* fordt, const char* prcml, char dayTrade, const char* price, int qty,
                                  const char* symbol2, char buySell2, char mtType, uint16_t fTimes,
                                  const char* text195, int send, const char* text188);
// Takes the arguments of MV_SendFutureOrder with four stop arguments after price and reverseQty
// after qty. C linkage does not check argument lists, so a host's own declaration must match this
// order exactly.
BROKEL_API int MV_SendFutureOrder_S(char accountType, const char* branch, const char* account, uint16_t mExch,
                                    uint16_t sExch, const char* symbol, char tran, char oType, char buySell,
                                    const char* fordt, const char* prcml, char dayTrade, const char* price,
                                    unsigned char denominator, uint16_t stopType, const char* stopPrice,
                                    const char* recoverPrice, int qty, int reverseQty, const char* symbol2,
                                    char buySell2, char mtType, uint16_t fTimes, const char* text195, int send,
                                    const char* text188);
BROKEL_API int MV_CancelOrder(char accountType, const char* branch, const char* account, const char* key9,
                              const char* key10, const char* key104, int key21);
// Names the order by the same account and four keys as MV_CancelOrder; the arguments after key21
// carry the change.
BROKEL_API int MV_ChangeOrder(char accountType, const char* branch, const char* account, const char* key9,
                              const char* key10, const char* key104, int key21, const char* text101,
                              const char* priceKind, const char* price, const char* text216, const char* text217,
                              int qty, char flag192);

// Certificate signing.
BROKEL_API int MV_SetSignInfo(int signMode, const char* text1, const char* text2, int* out);
// The signer's record holds 255 characters of path, 23 of certSecret and 15 each of id, branch and
// account, besides the terminators.
BROKEL_API int MV_SetCertInfo(const char* certPath, const char* certSecret, const char* id, const char* branch,
                              const char* account, char accountType, int* errorCode, int* expiryDate,
                              int* expiryTime);

// Queries and reservations.
BROKEL_API int MV_GetReport(char accountType, const char* branch, const char* account);
BROKEL_API int MV_GetReportDetail(char accountType, const char* branch, const char* account, char tran, int key21,
                                  const char* key9, const char* key104);
BROKEL_API int MV_GetMatchDetail(char accountType, const char* branch, const char* account, char tran, int key21,
                                 const char* key9, const char* key104);
BROKEL_API int MV_GetOpenInterest(char accountType, const char* branch, const char* account);
BROKEL_API int MV_QueryReserveWhenRecvOrder(char accountType, const char* branch, const char* account, char on);
BROKEL_API int MV_QueryReserveWhenRecvMatch(char accountType, const char* branch, const char* account, char on);
// Risk data reaches the host as a JSON text through the active callback, code 520, not through the
// return value.
BROKEL_API int MV_GetRiskData(uint16_t mExch, uint16_t sExch, const char* key);
// Server data arrives as message text through the active callback with code 528.
BROKEL_API int MV_GetServerData(char accountType, const char* branch, const char* account, const char* request);
// Branches arrive one by one as JSON texts through the active callback with code 532.
BROKEL_API int MV_GetBranchData();

// Feeding a plain body to the reply dispatcher as if it had been received.
BROKEL_API int MV_ParseData(const char* body, int unused);

// Lookups.
BROKEL_API int MV_GetDateTime(int* date, int* time);
BROKEL_API const char* MV_GetData(int what);

// Reference lookups: texts of the library's reference tables, or NULL.
BROKEL_API const char* MV_GetOTypeString(uint16_t mExch, uint16_t sExch);
BROKEL_API const char* MV_GetFordtString(uint16_t mExch, uint16_t sExch);
BROKEL_API const char* MV_GetFordtFieldRef(const char* fordt);
BROKEL_API const char* MV_GetSNORInfo(int mExch, const char* symbol);

// The sent-log package in the current folder: 0 done, -1 when the package could not be
// written (pack) or opened (unpack), -2 when the package is damaged (unpack).
BROKEL_API int MV_PackSentLog();
BROKEL_API int MV_UnPackSentLog();
