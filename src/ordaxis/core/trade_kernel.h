#pragma once
// TradeKernel: the part of the trading control bound to the order library. It registers the
// control's callbacks and symbol getters, starts the library, turns the library's texts into
// trading records, keeps the account, report, deal, position and market lists, tells the host
// through the control's events and the order windows through the trading bus.
//
// Everything but the queue runs on the UI thread: the library calls its text callbacks there,
// and its main and connect events (which may come from its own threads) go through the
// MainEventQueue, drained by the kernel's 5 ms timer in arrival order.

#include "basic/langtext.h"
#include "basic/listbase.h"
#include "ordaxis/core/group_buffer.h"
#include "ordaxis/core/main_event_queue.h"
#include "ordaxis/core/market_lists.h"
#include "ordaxis/core/quick_info.h"
#include "ordaxis/core/report_index.h"
#include "ordaxis/core/trading_records.h"

#include "platform/wnd.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>
#include <string>
#include <string_view>

namespace ordaxis {

class COrdaxisCtrl;
struct MergeIndexes;
class OrderFinder;

// The logged-in accounts, kept sorted by account type after each account list.
class AccountEventList : public ListBase<tagSETACCOUNTEVENT> {
public:
    // Sorts by TypeOrder; equal entries keep their order.
    void SortByTypeOrder();
    // The first entry with these texts (and type, unless type is 0), or -1.
    int Find(std::string_view account, std::string_view branch, char type = 0) const;
};

class TradeKernel {
public:
    static constexpr platform::UINT_PTR kMainEventTimer = 0xFF01;

    explicit TradeKernel(COrdaxisCtrl& owner);
    ~TradeKernel();
    TradeKernel(const TradeKernel&) = delete;
    TradeKernel& operator=(const TradeKernel&) = delete;

    // The kernel of the process, or null.
    static TradeKernel* instance();

    // Registers the callbacks and getters, then starts the order library.
    int Init();
    // Closes the order library and stops taking its events (the control calls it before its
    // own members go; the destructor too).
    void Close();

    // Event handlers (UI thread).
    void OnConnect(int code, const char* text);
    void OnActive(const char* text, int type);
    void OnOpenInterest(const char* text);
    void OnOrderReport(const char* text);
    void OnOrderDeal(const char* text);
    void OnExchInfo(const char* text);
    void OnMainEvent(int kind, int sub, std::int64_t data);

    // Takes every queued event off the queue and handles it (the timer's work).
    void DrainMainEvents();
    MainEventQueue& mainEvents() { return MainEventQueue_; }

    // Symbol answers from the data centre (empty or 0 while the control has none).
    const char* SymbolText(std::uint16_t mExch, std::uint16_t sExch, const char* symbol, int dispid);
    std::int32_t SymbolNumber(std::uint16_t mExch, std::uint16_t sExch, const char* symbol, int dispid);

    COrdaxisCtrl& owner() const { return Owner; }

    // Report and deal merging (report_merge.cpp). mode 1: a record from an order-report text,
    // 0: from a deal text. Both may set the record's merged, statustext and reporttype.
    void UpdateReportGroups(tagORDERREPORT& record, int mode);
    void MergeReport(tagORDERREPORT& record, int mode);
    // Marks a row of a past trading day (valid 'N') and announces it (4119, then 4113 or 4129).
    void NotifyReport(tagORDERREPORT& row);
    // The status words of a report row (in the system code page, as every record text), the
    // order-action half and the fill half of them; each writes the report-type word when it
    // decides one.
    std::string ReportStatusText(const tagORDERREPORT& record, std::int32_t& reporttype);
    std::string OrderStatusText(const tagORDERREPORT& record, std::int32_t& reporttype);
    std::string DealStatusText(std::int32_t& reporttype, const tagORDERREPORT& record);
    void CopyDetailRow(tagORDERREPORT& row, const tagORDERREPORT& record);
    // Empties the three history lists of the foreign orders (order steps, fills, fill prices)
    // before an order's history is asked for again.
    void ClearForeignDetails();

    // Certificates (cert_checks.cpp). The description of a certificate component error code
    // (code 6 also announces a certificate path error, 4121).
    std::u16string CertErrorText(int code);
    // Signing set-up in the order library from Order\Link (CAType, CA, CertSection).
    void SetupSign();
    // Tests an account's certificate through the order library; the library's result.
    int CheckCert(const char* certPassword, tagSETACCOUNTEVENT& account, const char* certPath);
    // Valid while the order server's date and time lie before the expiry: 4120 with it; else the
    // renewal question. The second form takes the server's date and time.
    bool CheckCertExpiry(int expiryDate, int expiryTime);
    bool CheckCertExpiry(int expiryDate, int expiryTime, int serverDate, int serverTime);
    std::int32_t CertExpiry[2] = {0, 0};   // date and time of the last certificate found valid
    // The certificate checks after an account list (certificate kind caType, not 0).
    void CheckAccountCertificates(std::int32_t caType);
    std::string CertPath, CertPassword;    // the file certificate last checked (system code page)

    // Positions (positions.cpp): store one position of the current answer; the last one of the
    // answer announces 4102 and 4114 (securities) or 4115 (futures and options).
    void UpdateStockPosition(tagSETOPENINTERESTEVENTSTOCK& position);
    void UpdateFuturesPosition(tagSETOPENINTERESTEVENTOPTION& position);

    // Lists (read in place by the order windows on the UI thread).
    ListBase<tagSETEXCHINFOEVENT> ExchInfoList;
    ListBase<tagSETNOREVENT> NorList;
    ListBase<tagEXCHSYMBOLEVENT> ExchSymbolList;
    AccountEventList AccountList;
    ListBase<tagORDERREPORT> ReportRows, ReportRowsS;
    ListBase<tagSETOPENINTERESTEVENTSTOCK> StockPositions;
    ListBase<tagSETOPENINTERESTEVENTSTOCK*> StockPositionOrder;
    ListBase<tagSETOPENINTERESTEVENTOPTION> FuturesPositions, FuturesPositionsS;
    ListBase<tagSETOPENINTERESTEVENTOPTION*> FuturesPositionOrder, FuturesPositionOrderS;
    ListBase<tagORDERREPORT> OrderDetailRows, DealPriceRows, SpareRows, DealRows, DealRowsS, OrderDetailRowsS,
        DealPriceRowsS;
    ReportRowIndex ReportIndex;
    std::map<std::string, tagSETOPENINTERESTEVENTOPTION*> FuturesPositionIndex;
    std::map<std::string, tagSETOPENINTERESTEVENTSTOCK*> StockPositionIndex;
    std::map<std::string, int> SymbolGroupIndex;
    ListBase<ListBase<tagORDERREPORT*>> SymbolGroups;
    ListBase<char16_t> OTypeList;              // order-type codes of the market last loaded
    ListBase<_KT_FORDTSTRUCT> FordtList;       // fill types of the market last loaded
    ListBase<_KT_QUICKINFO> QuickList;         // quick symbols of the foreign futures windows
    GroupBuffer GroupBuffer_;

    std::u16string ActiveText;            // the last active event of type 0
    std::int32_t StockPositionsDue = 0;
    std::int32_t FuturesPositionsDue = 0;
    std::int32_t RiskAnswersDue = 0;      // risk queries sent and not yet answered
    std::int32_t SignResult = -3;
    std::uint8_t Connected = 0;
    tagSETACCOUNTEVENT CertAccount;
    KtLangText Texts;                     // the message table (160 texts) and the conversions
    platform::HWND NoticeBox = nullptr;   // the kernel's non-modal message box

private:
    class TimerWindow;
    void armTimer();
    // Empties every list that a lost link makes stale.
    void clearSessionLists();
    bool edition(std::u16string_view name) const;
    // The reject rule: the status shown for target, or fallback (empty leaves it as it was).
    void setRowStatus(tagORDERREPORT& target, const tagORDERREPORT& record, std::string_view fallback);
    // The status words as the public getters above make them, without a copy: fixed words are
    // made once and kept; the fill-and-kill words live in fillWords_ until the next call.
    const std::string& orderWords(const tagORDERREPORT& r, std::int32_t& reporttype);
    const std::string& fillWords(const tagORDERREPORT& r, std::int32_t filled, std::int32_t& reporttype, bool& done);
    const std::string& reportWords(const tagORDERREPORT& r, std::int32_t& reporttype);
    const std::string& narrowText(int n);
    const std::string& prefixedText(int prefix, int n);
    std::u16string certAddress(const char16_t* urlName, std::uint32_t chars, int builderOffset);
    void askCertRenewal(const std::u16string& address);
    void mergeOrderReport(tagORDERREPORT& record, ListBase<tagORDERREPORT>& target);
    void mergeDeal(tagORDERREPORT& record, ListBase<tagORDERREPORT>& target);
    void mergeSingleCopy(tagORDERREPORT& record, int mode);
    void addToGroup(tagORDERREPORT* row);
    OrderFinder& finderOf(const ListBase<tagORDERREPORT>& target);

    COrdaxisCtrl& Owner;
    std::unique_ptr<MergeIndexes> mergeIndexes_;
    MainEventQueue MainEventQueue_;
    std::unique_ptr<TimerWindow> timer_;
    std::string symbolAnswer_;   // the last text a symbol getter answered
    std::vector<std::optional<std::string>> narrowTexts_;   // texts of Texts in the system code page
    std::vector<std::optional<std::string>> prefixedTexts_;   // action prefix (12-14) and word, joined
    std::string fillWords_;
    std::string groupKey_;   // addToGroup's key, kept so that a key costs no allocation
    bool closed_ = false;
};

} // namespace ordaxis
