/*
 * Matches arriving position rows to stored records, keeps each record's detail rows current and
 * totals them for printing. A row first goes through PositionBook::find, then applyPositionGroup
 * swaps the detail rows of its key for those of the new group. The two summaries compute fresh
 * totals from these rows and leave the record unchanged. They depend on DataKind, which decides
 * whether Qty65 is a quantity or a price, and stockSummary also depends on the order of the rows.
 */
#include "brokel/positions.h"

#include "brokel/tag_pairs.h"

#include <cstdlib>
#include <cstring>

namespace brokel {

namespace {

// Two credit kinds feed each set of totals, but stockSummary takes prices from '1' and '2' alone.
bool fina(char kind) { return kind == '1' || kind == '3'; }
bool secu(char kind) { return kind == '2' || kind == '4'; }

} // namespace

// Returns the first match, still owned by the list, or null. As kinds below 4 are not compared,
// rows of TranType 1 and 3 for one symbol share a record. Their detail rows keep their own
// TranType, by which stockSummary separates them.
PositionRecord* PositionBook::find(const std::vector<std::unique_ptr<PositionRecord>>& list, const PositionRecord& p) {
    for (const auto& r : list) {
        if (std::strcmp(r->BranchNo, p.BranchNo) != 0 || std::strcmp(r->Account, p.Account) != 0) continue;
        if (p.AccountType != 0 && p.AccountType != r->AccountType) continue;
        if (std::strcmp(r->Symbol, p.Symbol) != 0) continue;
        if (p.TranType >= 4 && p.TranType != r->TranType) continue;
        if (r->serno != p.serno) continue;
        return r.get();
    }
    return nullptr;
}

// The combined positions point into legs, and current points into combined, so these must be
// emptied together or pointers would dangle.
void PositionBook::clear() {
    positions.clear();
    legs.clear();
    combined.clear();
    current = nullptr;
    details.clear();
    answerBranch.clear();
    answerAccount.clear();
    answerType = 0;
}

void applyPositionGroup(PositionRecord& position, int32_t tranType, char creditKind, std::string_view group) {
    auto& rows = position.Details;
    std::erase_if(rows, [&](const PositionDetail& d) { return d.TranType == tranType && d.CreditKind == creditKind; });
    // Rows of credit kind '2' go whatever their TranType, so after a call they exist only if this
    // group brought them.
    std::erase_if(rows, [](const PositionDetail& d) { return d.CreditKind == '2'; });
    int current = -1;
    forEachPair(group, [&](int tag, std::string_view text) {
        const std::string value(text);
        if (tag == 64) {
            const int kind = std::atoi(value.c_str());
            current = -1;
            // Rows of this key from earlier messages are already erased, so a kind 0 row found
            // here came from the same group and is reused; other kinds append a new row.
            if (kind == 0)
                for (std::size_t i = 0; i < rows.size() && current < 0; ++i)
                    if (rows[i].DataKind == 0 && rows[i].TranType == tranType && rows[i].CreditKind == creditKind)
                        current = static_cast<int>(i);
            if (current < 0) {
                rows.push_back({});
                current = static_cast<int>(rows.size()) - 1;
            }
            PositionDetail& row = rows[static_cast<std::size_t>(current)];
            row.TranType = tranType;
            row.CreditKind = creditKind;
            row.DataKind = kind;
            return;
        }
        if (current < 0) return;
        if (tag == 17) {
            // A second side under the same tag 64 gets its own row, copied from the first: 17=B,
            // 65=5, 17=S, 65=3 gives B with 5 and S with 3. Values not sent again carry over from
            // the copy.
            if (rows[static_cast<std::size_t>(current)].BuySell && rows[static_cast<std::size_t>(current)].BuySell != value[0]) {
                rows.push_back(rows[static_cast<std::size_t>(current)]);
                current = static_cast<int>(rows.size()) - 1;
            }
            rows[static_cast<std::size_t>(current)].BuySell = value.empty() ? 0 : value[0];
            return;
        }
        PositionDetail& row = rows[static_cast<std::size_t>(current)];
        const double number = std::strtod(value.c_str(), nullptr);
        switch (tag) {
        case 65: row.Qty65 = number; break;
        case 66: row.Value66 = number; break;
        case 446: row.Value446 = number; break;
        case 403: row.FloatLoss403 = number; break;
        case 401: row.Price401 = number; break;
        default: break;
        }
    });
}

StockSummary stockSummary(const PositionRecord& p) {
    StockSummary s;
    // Zero means not set yet, so the first nonzero value stays and later ones are ignored.
    const auto firstPrice = [](double& field, double value) {
        if (field == 0) field = value;
    };
    for (const auto& d : p.Details) {
        const int q = static_cast<int>(d.Qty65);
        const bool buy = d.BuySell == 'B';
        const bool sell = d.BuySell == 'S';
        const bool stock = d.CreditKind == '0';
        switch (d.DataKind) {
        case 0:
            if (stock && d.TranType != 3) s.StockBalanceYesterday += q;
            else if (fina(d.CreditKind)) s.FinaBalanceYesterday += q;
            else if (secu(d.CreditKind)) s.SecuBalanceYesterday += q;
            break;
        case 1:
        case 2: {
            const bool trust = d.DataKind == 1;
            int* buyField = nullptr;
            int* sellField = nullptr;
            // Stock rows of TranType 3 match no branch here, so both pointers stay null and
            // nothing is added.
            if (stock && d.TranType != 3) {
                buyField = trust ? &s.StockTrustBuy : &s.StockMatchBuy;
                sellField = trust ? &s.StockTrustSell : &s.StockMatchSell;
            } else if (fina(d.CreditKind)) {
                buyField = trust ? &s.FinaTrustBuy : &s.FinaMatchBuy;
                sellField = trust ? &s.FinaTrustSell : &s.FinaMatchSell;
            } else if (secu(d.CreditKind)) {
                buyField = trust ? &s.SecuTrustBuy : &s.SecuMatchBuy;
                sellField = trust ? &s.SecuTrustSell : &s.SecuMatchSell;
            }
            if (buyField && buy) *buyField += q;
            if (sellField && sell) *sellField += q;
            break;
        }
        case 4:
            if (stock && d.TranType == 3) {
                s.BitsBalanceToday += q;
            } else if (stock) {
                s.StockBalanceToday += q;
                if (buy) s.BuyStockBalanceToday += q;
                if (sell) s.SellStockBalanceToday += q;
            } else if (fina(d.CreditKind)) {
                s.FinaBalanceToday += q;
            } else if (secu(d.CreditKind)) {
                s.SecuBalanceToday += q;
            }
            break;
        case 5:
        case 8:
            // Prices count only once a balance is nonzero, so the DataKind 4 rows must come before
            // the price and value rows.
            if (s.BitsBalanceToday != 0) firstPrice(s.BitsMatchPrice, d.Qty65);
            if (stock && (s.BuyStockBalanceToday != 0 || s.SellStockBalanceToday != 0)) firstPrice(s.StockMatchPrice, d.Qty65);
            if (d.CreditKind == '1' && s.FinaBalanceToday != 0) firstPrice(s.FinaMatchPrice, d.Qty65);
            if (d.CreditKind == '2' && s.SecuBalanceToday != 0) firstPrice(s.SecuMatchPrice, d.Qty65);
            break;
        case 11:
            if (s.BitsBalanceToday != 0) firstPrice(s.BitsMatchValue, d.Value66);
            if (s.FinaBalanceToday != 0) firstPrice(s.FinaMatchValue, d.Value66);
            if (s.SecuBalanceToday != 0) firstPrice(s.SecuMatchValue, d.Value66);
            // Stock: like its siblings, the first value while a stock balance is held.
            if (s.BuyStockBalanceToday != 0 || s.SellStockBalanceToday != 0) firstPrice(s.StockMatchValue, d.Value66);
            break;
        default:
            break;
        }
    }
    // A negative balance is replaced by yesterday's plus the day's matches: 5 yesterday, 3 bought
    // and 1 sold give 7. For Secu the signs turn, as sells raise that balance.
    if (s.StockBalanceToday < 0) s.StockBalanceToday = s.StockMatchBuy - s.StockMatchSell + s.StockBalanceYesterday;
    if (s.FinaBalanceToday < 0) s.FinaBalanceToday = s.FinaMatchBuy - s.FinaMatchSell + s.FinaBalanceYesterday;
    if (s.SecuBalanceToday < 0) s.SecuBalanceToday = s.SecuMatchSell - s.SecuMatchBuy + s.SecuBalanceYesterday;
    return s;
}

FuturesSummary futuresSummary(const PositionRecord& p) {
    FuturesSummary f;
    for (const auto& d : p.Details) {
        const int q = static_cast<int>(d.Qty65);
        const bool buy = d.BuySell == 'B';
        const bool sell = d.BuySell == 'S';
        const auto add = [&](int& longField, int& shortField) {
            if (buy) longField += q;
            if (sell) shortField += q;
        };
        switch (d.DataKind) {
        case 0: add(f.OILongYesterday, f.OIShortYesterday); break;
        case 1: add(f.TrustLong, f.TrustShort); break;
        case 2: add(f.MatchLong, f.MatchShort); break;
        case 4: add(f.OILongToday, f.OIShortToday); break;
        // Assigned, not added, so the last row wins, as with the prices below.
        case 3: f.SettleUp = q; break;
        case 5:
            if (buy) f.MatchLongPrice = d.Qty65;
            if (sell) f.MatchShortPrice = d.Qty65;
            break;
        case 6:
            f.FloatLoss = d.FloatLoss403;
            f.Price = d.Price401;
            break;
        case 11:
            if (buy) f.MatchLongValue += d.Value66;
            if (sell) f.MatchShortValue += d.Value66;
            break;
        default:
            break;
        }
    }
    // A negative SettleUp means it is worked out here: the smaller side settles and the rest stays
    // open. Long 3 + 2 against short 1 + 1 gives m = 3, so SettleUp is 2 and OILongToday 3. Equal
    // sides leave nothing open.
    if (f.SettleUp < 0) {
        const int m = f.MatchLong + f.OILongYesterday - f.MatchShort - f.OIShortYesterday;
        f.OILongToday = 0;
        f.OIShortToday = 0;
        if (m <= 0) {
            f.SettleUp = f.MatchLong + f.OILongYesterday;
            if (m < 0) f.OIShortToday = -m;
        } else {
            f.SettleUp = f.MatchShort + f.OIShortYesterday;
            f.OILongToday = m;
        }
    }
    // Runs after the step above because it divides by the open quantity set there. Without a
    // received price, long value 500, short value 200 and 3 open give 100.
    if (f.MatchLongPrice == 0 && f.OILongToday != 0)
        f.MatchLongPrice = (f.MatchLongValue - f.MatchShortValue) / f.OILongToday;
    if (f.MatchShortPrice == 0 && f.OIShortToday != 0)
        f.MatchShortPrice = (f.MatchShortValue - f.MatchLongValue) / f.OIShortToday;
    return f;
}

} // namespace brokel
