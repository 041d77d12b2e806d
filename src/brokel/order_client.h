#pragma once
// OrderClient: the order library's single process-wide client. It owns the callback tables,
// the link and its threads, the reply timer on the host's thread, the frame reader and tag
// table, the reply dispatcher and the session state.

#include "brokel/account_book.h"
#include "brokel/brokel.h"
#include "brokel/cert_signer.h"
#include "brokel/order_request.h"
#include "brokel/exchange_state.h"
#include "brokel/key_text_list.h"
#include "brokel/login_account.h"
#include "brokel/order_book.h"
#include "brokel/order_link.h"
#include "brokel/positions.h"
#include "brokel/reference_data.h"
#include "brokel/session_table.h"
#include "brokel/traffic_log.h"
#include "brokel/wire/frame.h"
#include "brokel/wire/tag_table.h"

#include <atomic>
#include <cstdarg>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QTimer;
class KtLangText;

namespace brokel {

struct Callbacks {
    DebugEventProc debug = nullptr;
    ConnectEventProc connect = nullptr;
    ActiveEventProc active = nullptr;
    AccountEventProc account = nullptr;
    TextEventProc openInterest = nullptr;
    TextEventProc orderReport = nullptr;
    TextEventProc orderDeal = nullptr;
    TextEventProc exchInfo = nullptr;
    MainEventProc main = nullptr;
};

struct Getters {
    SymbolTextProc comn = nullptr;
    SymbolTextProc esno = nullptr;
    SymbolShortProc fp = nullptr;
    SymbolShortProc dp = nullptr;
    SymbolIntProc mon = nullptr;
};

// The login record of the last accepted login.
struct LoginRecord {
    std::string branch;
    std::string account;
    std::string password;
    std::string id;
    char accountType = 0;
    bool empty() const { return branch.empty() && account.empty(); }
};

// The arguments of the futures send exports (the stop order's extra ones when stop is set).
struct FutureOrderArgs {
    bool stop = false;
    char type = 0;
    const char* branch = "";
    const char* account = "";
    uint16_t mExch = 0, sExch = 0;
    const char* symbol = "";
    char tran = 0, oType = 0, buySell = 0;
    const char* fordt = "";
    const char* prcml = "";
    char dayTrade = 0;
    const char* price = "";
    uint8_t denominator = 0;
    uint16_t stopType = 0;
    const char* stopPrice = "";
    const char* recoverPrice = "";
    int qty = 0, reverseQty = 0;
    const char* symbol2 = "";
    char buySell2 = 0, mtType = 0;
    uint16_t fTimes = 0;
    const char* text195 = "";
    int send = 0;
    const char* text188 = "";
};

// Debug levels of DebugEvent.
enum DebugLevel { kDebugTrace = 161, kDebugReceived = 162, kDebugSent = 163, kDebugParse = 165 };

// Handler results of the reply dispatcher.
enum HandlerResult { kComplete = -1, kIncomplete = 0, kHandled = 1, kTextForHost = 2, kNothingFurther = 3 };

class OrderClient final : public LinkOwner {
public:
    OrderClient();
    ~OrderClient() override;
    OrderClient(const OrderClient&) = delete;
    OrderClient& operator=(const OrderClient&) = delete;

    // Process-wide debug switch (MV_DebugOpen).
    static void setDebug(int on);
    static bool debugOn();

    // MV_OrderInit: initialise under the working folder (empty: the executable's folder).
    void init(const std::string& workFolder);
    bool initialised() const { return initialised_; }

    Callbacks callbacks;
    Getters getters;
    int symbolsEnable = 1;
    char revSymData = 0;
    bool harvoMode = false;
    int caMode = -1;

    // Session (MV_OrderLogin, MV_OrderLogout, MV_OrderLogoutWithAccount).
    int login(int type, const char* branch, const char* account, const char* password, const char* host,
              uint16_t port);
    int logout();
    int logoutAccount(char accountType, const char* branch, const char* account);

    // Frame builder: frames a plain body and queues it; true when queued.
    bool buildFrame(std::string body, bool log, const wire::SignatureParts* signature = nullptr);

    // The reply timer's procedure: drains the receive queue through the frame reader.
    void onReplyTimer();
    // Frame reader: cuts received bytes into frames (count 0 drops a partial frame).
    void readBytes(const char* bytes, std::size_t count);
    // Frame handler: checks one frame, recovers its body and dispatches it.
    void handleFrame(const char* frame, std::size_t length);
    // Reply dispatcher: splits a plain body into the tag table and runs its handler. The body is
    // copied into a buffer the client keeps (the split writes into it; no allocation per reply).
    void dispatch(std::string_view body);

    // DebugEvent, formatted only while the switch is on and a DebugEvent is registered.
    void debug(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));

    // LinkOwner
    void fireConnectEvent(int code, const char* text) override;
    void frameSent(const std::string& logText) override;
    void received() override;
    void resetSession() override;
    int sendLogin(const LoginRequest& request) override;

    OrderLink& link() { return *link_; }
    const wire::TagTable& tags() const { return tags_; }
    const std::vector<std::unique_ptr<LoginAccount>>& accounts() const { return accountBook_.logged(); }
    const AccountBook& accountBook() const { return accountBook_; }
    LoginAccount* findAccount(char type, std::string_view branch, std::string_view account) const {
        return accountBook_.find(type, branch, account);
    }
    LoginRecord loginRecord() const;
    // Order requests.
    int sendStockOrder(char type, const char* branch, const char* account, uint16_t mExch, uint16_t sExch,
                       const char* symbol, char tran, char oType, char buySell, const char* price, int qty,
                       const char* text101, const char* priceKind, const char* text195, int send, const char* text188);
    int sendFutureOrder(const FutureOrderArgs& args);
    int cancelOrder(char type, const char* branch, const char* account, const char* key9, const char* key10,
                    const char* key104, int key21);
    int changeOrder(char type, const char* branch, const char* account, const char* key9, const char* key10,
                    const char* key104, int key21, const char* text101, const char* priceKind, const char* price,
                    const char* text216, const char* text217, int qty, char flag192);
    int setSignInfo(int mode, const char* text1, const char* text2, int* out);
    int setCertInfo(const char* certPath, const char* certSecret, const char* id, const char* branch,
                    const char* account, char type, int* errorCode, int* expDate, int* expTime);

    const OrderBook& orderBook() const { return orderBook_; }
    const PositionBook& positions() const { return positions_; }
    // The display form of a record's price, and its status words in the interface language.
    static std::string priceText(const OrderRecord& record);
    std::string statusText(const OrderRecord& record, int flag);
    // Query bodies of class 2: the pairs of the subtype, from the account, the text, the record
    // or the market word (low 16 bits the market, high 16 bits the sub market).
    static std::string formatRequest(int subtype, const LoginAccount* account = nullptr, const std::string& text = {},
                                     const OrderRecord* record = nullptr, uint32_t marketWord = 0,
                                     bool fullTable = false);
    // Sends the position query of an account (34 for type 'S', else 6) and clears its flag.
    bool queryPositions(LoginAccount& account);
    // The exports' queries; each returns 1 when sent, 0 when not.
    int queryReports(char type, const char* branch, const char* account);
    int queryDetail(int subtype, char type, const char* branch, const char* account, char tran, int key21,
                    const char* key9, const char* key104);
    int queryOpenInterest(char type, const char* branch, const char* account);
    void reserveQuery(char type, const char* branch, const char* account, bool on, bool deals);
    void getRiskData(uint16_t mExch, uint16_t sExch, const char* key);
    int getServerData(char type, const char* branch, const char* account, const char* request);
    void getBranchData();
    OrderEntry* findOrderByKey(char type, const char* branch, const char* account, const char* key9, const char* key10,
                               const char* key104, int key21) const;
    std::string findRisk(int market, const std::string& key) const;
    // Risk texts (JSON) and branch texts the replies left.
    std::vector<std::string>& riskTexts() { return riskTexts_; }
    std::vector<std::string>& branchTexts() { return branchTexts_; }
    const KeyTextList& handlerTexts() const { return handlerTexts_; }

    int serverDate() const { return serverDate_; }
    int serverTime() const { return serverTime_; }
    int serverOffset() const { return serverOffset_; }
    const std::string& serverHost() const { return serverHost_; }
    void clearServerHost() { serverHost_.clear(); }
    const std::string& versionText() const { return versionText_; }
    const std::string& softwareId() const { return softwareId_; }
    const std::string& workFolder() const { return workFolder_; }
    bool initialQueriesSent() const { return initialQueriesSent_; }

    // Reference tables, trading sessions and traffic logs.
    ReferenceData& reference() { return reference_; }
    // Null while the symbols-enable switch was off at initialisation.
    TradeInfoTable* tradeInfo() { return tradeInfo_.get(); }
    RoutineLog& routineLog() { return routineLog_; }
    // Damaged reference files refused at initialisation, one text each.
    const std::vector<std::string>& referenceProblems() const { return referenceProblems_; }
    // Sends the symbol-table queries of an exchange (low 16 bits) and sub exchange (high 16).
    void querySymbolTable(uint32_t argument);

    // Exchange states, risk, branch texts and the other replies' lists.
    const ReplyState& replies() const { return replies_; }
    void fireExchInfo(const ExchStateEntry& entry);
    // The latest exchange state of a kind and market that applies to the commodity, or null.
    const ExchStateEntry* findExchState(int kind, int exchange, std::string_view commodity) const;
    // The exchange state of an order's market: the kind follows its TranType (exchange 1/4 is
    // always kind 10), the commodity that of commodityCode.
    const ExchStateEntry* orderExchState(const OrderEntry& e);
    // ValidFlag of an entry against the exchange states received so far.
    char validFlag(const OrderEntry& e);
    // The commodity code of an order's symbol: with the library's own symbol table, its row's
    // product code ("" without a row); else the host's Comn answer (" " without a getter).
    std::string commodityCode(const OrderRecord& m);
    // The same for a book entry: its own symbol row's product code when it has one.
    std::string commodityCode(const OrderEntry& e);
    // Fills the references of a new entry, or of one whose main record was replaced: the
    // exchanges of a record without them (from its TranType), the symbol rows (found under the
    // sub exchange or any, made when missing; only with the symbol tables received), the class
    // row of the symbol's root and the condition row.
    void resolveEntryRefs(OrderEntry& e);
    // The entrust-error notice (ActiveEvent 531) of the 8-7 reply being handled.
    void fireEntrustNotice();

private:
    using Handler = int (OrderClient::*)();
    void fillHandlerTable();
    void afterMessage(int cls, int sub, int result);
    void sendInitialQueries();
    bool shouldLogReceived(const std::string& body) const;
    void resetHostState();
    bool onHostThread() const { return std::this_thread::get_id() == hostThread_; }

    // Handlers.
    int onNothing();
    void applyDisconnectRule();
    int onHeartbeat();
    int onLoginAccount();
    int onAccountMessage();
    int onAccountInfo();
    int onAccountNotice();
    int onSignReset();
    int onAuthorizedAccount();
    LoginAccount messageRecord();

    // Order and deal books.
    int onOrderReport();
    int onConditionReport();
    int mergeOrderReport(bool condition);
    int onDeal();
    int onDetailReplace();
    int onDetailDealRow();
    int mergeDetailRow(bool dealRow);
    int onAccountKind();
    int onHeldOrder();
    // The order book's part of an entrust error (8-7), after its notice.
    int mergeEntrustError();
    int onConditionStatus();
    int onConditionUpdate();
    // Appends a new entry to the book with its references resolved (keys: r's keys from the
    // look-up that did not find it, or null).
    OrderEntry& addOrderEntry(const OrderRecord& r, const OrderBook::IdentityKeys* keys = nullptr);
    // The symbol row of an entry's symbol; made when missing, none for an empty code.
    const SymbolRow* entrySymbolRow(int16_t mExch, int16_t sExch, std::string_view code);
    // Marks the account's position-query flag for a parsed order reply; false when the record has
    // no symbol and is to be dropped.
    bool checkOrderReply(const OrderRecord& record);
    int priceDecimals(const OrderRecord& record) const;
    // The class-1 and class-2 after-message step for a merged entry or a single-reply copy.
    void afterOrderMessage(int cls, int sub, OrderEntry* entry, OrderRecord* copy);
    void fireOrderTexts(int cls, int sub, OrderEntry* entry, OrderRecord* copy);

    bool signingRequired(const LoginAccount& account) const;
    // The account whose certificate signs an order of the account; null when refused.
    LoginAccount* signingAccount(LoginAccount& account) const;
    bool exchangePair(char tran, uint16_t mExch, uint16_t sExch, const std::string& symbol, bool newOrder, uint16_t& m,
                      uint16_t& s) const;
    bool fillSymbolSlots(BodyTemplate& t, uint16_t m, uint16_t s, const std::string& symbol, const std::string& symbol2);
    std::string writeBody(const BodyTemplate& t, int subtype) const;
    std::string futuresOrderCode(bool stop, char dayTrade, char oType, char mtType, uint16_t fTimes,
                                 const char* price) const;
    int openNewOrder(char type, const std::string& branch, const std::string& account, OrderRequest& request, int send);
    int actOnOrder(OrderEntry& entry, ChangeRequest& change);
    int signAndSend(const std::string& body, const BodyTemplate& t, const LoginAccount& signer, char keyType, int start,
                    int send, bool newOrder, const OrderRequest& request);

    // Positions and balances.
    int onPositions();
    int onCombinedPosition();
    int onPositionDetail();
    PositionRecord* parsePosition(std::vector<std::unique_ptr<PositionRecord>>& list, bool positionsMode);
    bool isCurrent(const PositionRecord& position, const LoginAccount& account) const;
    void firePositions(LoginAccount& account);
    static std::string futuresHead(const PositionRecord& position);
    static std::string futuresBody(const FuturesSummary& summary, int priceDecimals);
    // The order-report or deal text of an entry or a single-reply copy, written into room (kept
    // from text to text); valid until room is written again.
    const char* reportText(std::string& room, int flag, OrderEntry* entry, OrderRecord* copy);
    const char* dealText(std::string& room, int flag, OrderEntry* entry, OrderRecord* copy);
    // The described name of a record's stop condition; "" for none or without a description.
    std::string stopConditionName(const OrderRecord& record);
    void buildStatusTexts();
    std::string statusWord(int number, const std::string& fill = {});
    void fireAccountEvents();
    std::string accountText(const LoginAccount& record) const;

    // Exchange, risk, reference and other replies.
    void fillReplyHandlers();
    void afterReplyMessage(int cls, int sub, int result);
    void resetReplyLists();
    void fireActive(int code, int a, int b, const std::string& text);
    int stepSeries(Series& series, long market, long sub, int endCode, int endText, int perPause);
    int onExchState();
    int onRiskData();
    int onAmountSet();
    int onClassTable();
    int onSymbolTable();
    int onBranchData();
    int onTickClasses();
    int onSymbolList();
    int onMarketList();
    int onFieldDescriptions();
    int onServerData();
    int onNotice();
    int onEntrustNotice();
    int onHandledOnly();
    int onSymbolFileOpen();
    int onSymbolFileChunk();
    int onSymbolFileEnd();
    ReplyState replies_;

    // Reference tables, trading sessions and traffic logs.
    void loadReferenceFiles();
    void saveSymbolFiles();
    ReferenceData reference_;
    std::unique_ptr<TradeInfoTable> tradeInfo_;
    RoutineLog routineLog_;
    std::vector<std::string> referenceProblems_;

    bool initialised_ = false;
    std::string workFolder_;
    std::string versionText_;
    std::string softwareId_;
    std::thread::id hostThread_;

    mutable std::mutex loginMutex_;
    LoginRecord login_;
    LoginRecord sessionLogin_;

    int serverDate_ = 0;
    int serverTime_ = 0;
    std::atomic<int> serverOffset_{0};
    std::string serverHost_;

    std::unique_ptr<OrderLink> link_;
    std::unique_ptr<QTimer> replyTimer_;
    std::atomic<bool> hostResetPending_{false};
    std::atomic<bool> drainPosted_{false};   // a take of the receive queue waits on the host thread
    uint32_t arrivalTick_ = 0;
    uint32_t takenTick_ = 0;

    std::unique_ptr<wire::FrameCutter> cutter_;
    wire::TagTable tags_;
    std::string body_;
    int currentClass_ = 0;
    int currentSubtype_ = 0;
    std::vector<std::vector<Handler>> handlers_; // by class, then subtype
    KeyTextList handlerTexts_;

    AccountBook accountBook_;
    OrderBook orderBook_;
    PositionBook positions_;
    std::unique_ptr<KtLangText> statusTexts_;
    // Status texts in the code page, by number, with the wide text and code page each was made from.
    struct NarrowStatus {
        const char16_t* wide = nullptr;
        unsigned codePage = 0;
        std::string text;
        std::size_t fillAt = std::string::npos; // where "%s" stands in text
    };
    std::vector<NarrowStatus> narrowStatus_;
    // The order texts handed to the host are built here, and whether a callback is reading it.
    std::string hostText_;
    bool hostTextInUse_ = false;
    std::unique_ptr<CertSigner> signer_;
    int signMode_ = 0;
    std::string signText1_, signText2_;
    std::string certPath_, certSecret_;
    std::vector<std::string> riskTexts_;
    std::vector<std::string> branchTexts_;
    bool initialQueriesSent_ = false;
    std::string accountText_;
};

// The process-wide client, or null.
OrderClient* client();
// Creates the client when none exists.
OrderClient& ensureClient();
void destroyClient();

} // namespace brokel
