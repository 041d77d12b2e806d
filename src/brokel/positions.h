#pragma once
// Positions and balances: the position book filled by the position answers (2-6, 2-34), the
// combined positions (2-11), the position details (2-13), and the two summaries of a position's
// detail rows that the host's balance and open-interest texts print.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brokel {

struct PositionDetail {
    int32_t TranType = 0;
    char CreditKind = 0;
    char BuySell = 0;
    int32_t DataKind = 0;
    double Qty65 = 0;
    double Value66 = 0;
    double Value446 = 0;
    double FloatLoss403 = 0;
    double Price401 = 0;
};

struct PositionRecord {
    int32_t Generation = 0;
    char BranchNo[10] = {};
    char Account[15] = {};
    char AccountType = 0;
    int32_t mExch = 0;
    int32_t sExch = 0;
    int32_t TranType = 0;
    int32_t Tag34 = 0;
    char Symbol[20] = {};
    char Currency[12] = {};
    int32_t serno = 0;
    std::vector<PositionDetail> Details;
};

struct CombinedPosition {
    char BranchNo[10] = {};
    char Account[15] = {};
    char AccountType = 0;
    int32_t mExch = 0;
    int32_t TranType = 0;
    char Symbol[20] = {};
    char Currency[12] = {};
    int32_t mttype = 0;
    int32_t serno = 0;
    std::vector<PositionRecord*> Legs;
};

struct DetailRow {
    int32_t Tag34 = 0;
    char Symbol[20] = {};
    char OrderSheet[32] = {};
    char BuySell = 0;
    char Price[19] = {};
    int32_t Tag32 = 0;
    int32_t Tag65 = 0;
    int32_t kdate = 0;
    int32_t ktime = 0;
    char DayTrade = 0;
    double Tag410 = 0;
    std::string Message;
};

struct DetailEntry {
    int32_t Generation = 0;
    char BranchNo[10] = {};
    char Account[15] = {};
    char AccountType = 0;
    char Kind = 0;
    int32_t Key = 0;
    int32_t mExch = 0;
    std::vector<DetailRow> Rows;
};

struct StockSummary {
    int BitsBalanceToday = 0, StockBalanceYesterday = 0, StockBalanceToday = 0, BuyStockBalanceToday = 0,
        SellStockBalanceToday = 0, StockTrustBuy = 0, StockTrustSell = 0, StockMatchBuy = 0, StockMatchSell = 0,
        FinaBalanceYesterday = 0, FinaBalanceToday = 0, FinaTrustBuy = 0, FinaTrustSell = 0, FinaMatchBuy = 0,
        FinaMatchSell = 0, SecuBalanceYesterday = 0, SecuBalanceToday = 0, SecuTrustBuy = 0, SecuTrustSell = 0,
        SecuMatchBuy = 0, SecuMatchSell = 0;
    double BitsMatchPrice = 0, StockMatchPrice = 0, FinaMatchPrice = 0, SecuMatchPrice = 0, BitsMatchValue = 0,
           StockMatchValue = 0, FinaMatchValue = 0, SecuMatchValue = 0;
};

struct FuturesSummary {
    int SettleUp = 0, OILongYesterday = 0, OIShortYesterday = 0, TrustLong = 0, TrustShort = 0, MatchLong = 0,
        MatchShort = 0, OILongToday = 0, OIShortToday = 0;
    double MatchLongPrice = 0, MatchShortPrice = 0, MatchLongValue = 0, MatchShortValue = 0, FloatLoss = 0, Price = 0;
};

StockSummary stockSummary(const PositionRecord& position);
FuturesSummary futuresSummary(const PositionRecord& position);

// The detail rows a reply's repeating group gives a position, with its key (tag 32, tag 11).
void applyPositionGroup(PositionRecord& position, int32_t tranType, char creditKind, std::string_view groupText);

class PositionBook {
public:
    // Identity: branch, account, symbol and serial equal; the probe's type zero or equal; the
    // probe's market kind below 4 or equal.
    static PositionRecord* find(const std::vector<std::unique_ptr<PositionRecord>>& list, const PositionRecord& probe);

    std::vector<std::unique_ptr<PositionRecord>> positions;
    std::vector<std::unique_ptr<PositionRecord>> legs;
    std::deque<CombinedPosition> combined; // stable: the current one is kept by address
    CombinedPosition* current = nullptr; // the combined position of the last head row without serial
    std::vector<DetailEntry> details;
    std::string answerBranch;
    std::string answerAccount;
    char answerType = 0;

    void clear();
};

} // namespace brokel
