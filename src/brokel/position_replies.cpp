// Position answers (2-6, 2-34), combined positions (2-11), position details (2-13) and the
// balance and open-interest texts of an account.
#include "brokel/order_client.h"

#include "brokel/tag_pairs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace brokel {

namespace {

bool stockKind(int32_t t) { return t == 1 || t == 2 || t == 3 || t == 10; }
bool futuresKind(int32_t t) { return t == 7 || t == 8; }

// Cuts the result at 1023 characters instead of failing, so long texts are joined from several
// calls, each with its own limit. Arguments must match the format exactly: C strings, not
// std::string.
std::string format(const char* format, auto... values) {
    char text[1024];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

} // namespace

// Fills a probe from the message, finds or creates its record and hands the repeating group to
// applyPositionGroup. The list owns the returned record; it sits behind a unique_ptr, so the
// pointer stays valid while the list grows, which the combined positions' Legs rely on.
PositionRecord* OrderClient::parsePosition(std::vector<std::unique_ptr<PositionRecord>>& list, bool positionsMode) {
    PositionRecord probe;
    copyField(probe.BranchNo, tags_.text(4));
    copyField(probe.Account, tags_.text(5));
    probe.AccountType = tags_.text(48)[0];
    probe.mExch = static_cast<int32_t>(tags_.number(51));
    probe.sExch = static_cast<int32_t>(tags_.number(52));
    probe.TranType = static_cast<int32_t>(tags_.number(32));
    probe.Tag34 = static_cast<int32_t>(tags_.number(34));
    copyField(probe.Symbol, tags_.text(13));
    copyField(probe.Currency, tags_.text(79));
    probe.serno = static_cast<int32_t>(tags_.number(166));
    const char creditKind = tags_.text(11)[0];

    // Only a combined leg without serial skips the search, so each such row becomes a record of
    // its own. A found record keeps its stored fields, Tag34 included; just its Generation and
    // detail rows are renewed.
    PositionRecord* position = (!positionsMode && probe.serno == 0) ? nullptr : PositionBook::find(list, probe);
    if (!position) {
        // New records go to the front, so find meets the newest match first and texts run newest
        // first.
        list.insert(list.begin(), std::make_unique<PositionRecord>(probe));
        position = list.front().get();
    }
    const LoginAccount* account = accountBook_.find(probe.AccountType, probe.BranchNo, probe.Account);
    // The stamp names the answer still arriving. With AnswerCount 4 the rows get 5, the end of the
    // answer raises the count to 5, and a record last seen at 4 no longer passes isCurrent. An
    // unknown account gives -1.
    position->Generation = account ? account->AnswerCount + 1 : -1;
    applyPositionGroup(*position, probe.TranType, creditKind, tags_.groupText());
    return position;
}

// An answer spans several messages: a head without symbol and tag 59 notes the account, rows with
// a symbol are stored, and tag 59 above zero closes it. Texts wait for the close because the first
// one of a group carries the group's total.
int OrderClient::onPositions() {
    const bool hasSymbol = *tags_.text(13) != '\0';
    bool complete = tags_.number(59) > 0;
    if (!complete && tags_.has(59) && !hasSymbol && *tags_.text(4) && *tags_.text(5)) {
        positions_.answerBranch = tags_.text(4);
        positions_.answerAccount = tags_.text(5);
        positions_.answerType = tags_.text(48)[0];
        complete = true; // an empty answer
    }
    if (!complete) {
        if (!hasSymbol && !tags_.has(59)) {
            positions_.answerBranch = tags_.text(4);
            positions_.answerAccount = tags_.text(5);
            positions_.answerType = tags_.text(48)[0];
        } else if (hasSymbol) {
            parsePosition(positions_.positions, true);
        }
        return kNothingFurther;
    }
    // The count must rise before firePositions runs, or records left from the previous answer
    // would still pass isCurrent. An unknown account gets no texts, yet the answer still counts as
    // complete.
    if (LoginAccount* account = accountBook_.find(positions_.answerType, positions_.answerBranch, positions_.answerAccount)) {
        ++account->AnswerCount;
        firePositions(*account);
    }
    return kComplete;
}

// A record without type fits any account type, and 'T' and 'F' records also belong to an 'M'
// account. The comparison is >= because combined legs are stamped one ahead of the count and must
// pass before the next answer closes.
bool OrderClient::isCurrent(const PositionRecord& p, const LoginAccount& a) const {
    return std::strcmp(p.BranchNo, a.BranchNo) == 0 && std::strcmp(p.Account, a.Account) == 0 &&
           (p.AccountType == 0 || p.AccountType == a.AccountType ||
            ((p.AccountType == 'T' || p.AccountType == 'F') && a.AccountType == 'M')) &&
           p.Generation >= a.AnswerCount;
}

void OrderClient::firePositions(LoginAccount& a) {
    const char T = positions_.answerType;
    // A zero type passes here but meets none of the type tests below, so nothing is sent for it.
    if (T && T != a.AccountType && !((T == 'T' || T == 'F') && a.AccountType == 'M')) return;
    const auto fire = [this](const std::string& text) {
        if (callbacks.openInterest) callbacks.openInterest(text.c_str());
    };
    int K = 0, F = 0, S = 0;
    for (const auto& p : positions_.positions) {
        if (!isCurrent(*p, a)) continue;
        K += stockKind(p->TranType);
        F += futuresKind(p->TranType);
        S += p->TranType == 16;
    }
    // A requested group without records is reported as a count of zero. An 'M' answer with two
    // stock records and nothing else sends Cnt@0 for futures and for kind 16 before the stock
    // texts.
    const auto empty = [&](bool wanted) {
        if (wanted) fire(format("Cnt@%d;AccountType@%c;BranchNo@%s;Account@%s;", 0, T, a.BranchNo, a.Account));
    };
    empty((T == 'T' || T == 'M') && K == 0);
    empty((T == 'F' || T == 'M') && F == 0);
    empty((T == 'S' || T == 'M') && S == 0);

    bool firstStock = true, firstFutures = true, firstS = true;
    for (const auto& p : positions_.positions) {
        if (!isCurrent(*p, a)) continue;
        if (stockKind(p->TranType) && (T == 'T' || T == 'M')) {
            const StockSummary s = stockSummary(*p);
            std::string text = firstStock ? format("Cnt@%d;", K) : std::string();
            firstStock = false;
            text += format("AccountType@%c;BranchNo@%s;Account@%s;mExch@%d;sExch@%d;TranType@%d;Symbol@%s;Currency@%s;",
                           p->AccountType, p->BranchNo, p->Account, p->mExch, p->sExch, p->TranType, p->Symbol, p->Currency);
            text += format("BitsBalanceToday@%d;StockBalanceYesterday@%d;StockBalanceToday@%d;BuyStockBalanceToday@%d;"
                           "SellStockBalanceToday@%d;StockTrustBuy@%d;StockTrustSell@%d;StockMatchBuy@%d;StockMatchSell@%d;"
                           "FinaBalanceYesterday@%d;FinaBalanceToday@%d;FinaTrustBuy@%d;FinaTrustSell@%d;FinaMatchBuy@%d;"
                           "FinaMatchSell@%d;SecuBalanceYesterday@%d;SecuBalanceToday@%d;SecuTrustBuy@%d;SecuTrustSell@%d;"
                           "SecuMatchBuy@%d;SecuMatchSell@%d;",
                           s.BitsBalanceToday, s.StockBalanceYesterday, s.StockBalanceToday, s.BuyStockBalanceToday,
                           s.SellStockBalanceToday, s.StockTrustBuy, s.StockTrustSell, s.StockMatchBuy, s.StockMatchSell,
                           s.FinaBalanceYesterday, s.FinaBalanceToday, s.FinaTrustBuy, s.FinaTrustSell, s.FinaMatchBuy,
                           s.FinaMatchSell, s.SecuBalanceYesterday, s.SecuBalanceToday, s.SecuTrustBuy, s.SecuTrustSell,
                           s.SecuMatchBuy, s.SecuMatchSell);
            text += format("BitsMatchPrice@%.3f;StockMatchPrice@%.3f;FinaMatchPrice@%.3f;SecuMatchPrice@%.3f;"
                           "BitsMatchValue@%.3f;StockMatchValue@%.3f;FinaMatchValue@%.3f;SecuMatchValue@%.3f;",
                           s.BitsMatchPrice, s.StockMatchPrice, s.FinaMatchPrice, s.SecuMatchPrice, s.BitsMatchValue,
                           s.StockMatchValue, s.FinaMatchValue, s.SecuMatchValue);
            fire(text);
        } else if ((futuresKind(p->TranType) && (T == 'F' || T == 'M')) || (p->TranType == 16 && (T == 'S' || T == 'M'))) {
            const bool stockLike = p->TranType == 16;
            // Must come before futuresHead, which prints the type from the record; the change
            // stays in the stored record.
            if (stockLike) p->AccountType = 'S';
            bool& first = stockLike ? firstS : firstFutures;
            std::string text = first ? format("Cnt@%d;", stockLike ? S : F) : std::string();
            first = false;
            text += futuresHead(*p) + futuresBody(futuresSummary(*p), stockLike ? 2 : 3);
            if (!stockLike) text.pop_back(); // the futures text ends without ';'
            fire(text);
        }
    }

    // Combined positions of the account.
    int C = 0;
    // Counts legs, not groups: two combined positions with two current futures legs each give
    // Cnt2@4 on the first text. These texts go out for an 'F' answer but not for 'M'.
    for (const auto& g : positions_.combined)
        for (const PositionRecord* leg : g.Legs) C += isCurrent(*leg, a) && futuresKind(leg->TranType);
    if (C == 0 || T != 'F') return;
    bool first = true;
    for (const auto& g : positions_.combined) {
        for (const PositionRecord* leg : g.Legs) {
            if (!isCurrent(*leg, a) || !futuresKind(leg->TranType)) continue;
            std::string text = first ? format("Cnt2@%d;", C) : std::string();
            first = false;
            text += format("serno@%d;mttype@%d;", g.serno, g.mttype) + futuresHead(*leg) +
                    futuresBody(futuresSummary(*leg), 3);
            fire(text);
        }
    }
}

std::string OrderClient::futuresHead(const PositionRecord& p) {
    return format("AccountType@%c;BranchNo@%s;Account@%s;mExch@%d;TranType@%d;Symbol@%s;Currency@%s;", p.AccountType,
                  p.BranchNo, p.Account, p.mExch, p.TranType, p.Symbol, p.Currency);
}

// The %.*f takes its decimals from the argument before the price: 101.5 prints as 101.50 with 2
// and as 101.500 with 3. The two match values have three decimals either way.
std::string OrderClient::futuresBody(const FuturesSummary& f, int priceDecimals) {
    std::string text = format("SettleUp@%d;OILongYesterday@%d;OIShortYesterday@%d;TrustLong@%d;TrustShort@%d;MatchLong@%d;"
                              "MatchShort@%d;OILongToday@%d;OIShortToday@%d;",
                              f.SettleUp, f.OILongYesterday, f.OIShortYesterday, f.TrustLong, f.TrustShort, f.MatchLong,
                              f.MatchShort, f.OILongToday, f.OIShortToday);
    text += format("MatchLongPrice@%.*f;MatchShortPrice@%.*f;MatchLongValue@%.3f;MatchShortValue@%.3f;", priceDecimals,
                   f.MatchLongPrice, priceDecimals, f.MatchShortPrice, f.MatchLongValue, f.MatchShortValue);
    return text;
}

// Stores each row as a leg and ties it to a combined position, by serial if it has one, otherwise
// by arrival order.
int OrderClient::onCombinedPosition() {
    if (tags_.number(59) > 0) return kNothingFurther;
    PositionRecord* leg = parsePosition(positions_.legs, false);
    const auto fill = [&](CombinedPosition& g) {
        copyField(g.BranchNo, leg->BranchNo);
        copyField(g.Account, leg->Account);
        g.AccountType = leg->AccountType;
        g.mExch = leg->mExch;
        g.TranType = leg->TranType;
        copyField(g.Symbol, leg->Symbol);
        copyField(g.Currency, leg->Currency);
        g.serno = leg->serno;
        g.mttype = static_cast<int32_t>(tags_.number(408));
    };
    CombinedPosition* group = nullptr;
    if (leg->serno != 0) {
        // The compared fields are set by fill alone, so a group can be found again only once its
        // Tag34 1 row has come. The last match wins.
        for (auto& g : positions_.combined)
            if (g.serno == leg->serno && std::strcmp(g.BranchNo, leg->BranchNo) == 0 &&
                std::strcmp(g.Account, leg->Account) == 0 && (leg->AccountType == 0 || leg->AccountType == g.AccountType))
                group = &g;
        if (!group) {
            positions_.combined.emplace_back();
            group = &positions_.combined.back();
        }
        if (leg->Tag34 == 1) fill(*group);
        // A repeated leg was already updated in place by parsePosition; adding it again would
        // count and print it twice.
        for (const PositionRecord* l : group->Legs)
            if (l == leg) return kNothingFurther;
        group->Legs.push_back(leg);
        return kNothingFurther;
    }
    // Without serial the order decides: Tag34 1 opens a group, and later rows without serial join
    // it until the next 1. Tag34 values 1, 2, 1, 2 make two groups of two legs.
    if (leg->Tag34 == 1) {
        positions_.combined.emplace_back();
        positions_.current = &positions_.combined.back();
        fill(*positions_.current);
    }
    if (positions_.current) positions_.current->Legs.push_back(leg);
    return kNothingFurther;
}

int OrderClient::onPositionDetail() {
    if (tags_.number(59) > 0) return kNothingFurther;
    const char type = tags_.text(48)[0];
    // The account's number plus the serial: account 12345 with serial 7 gives 12352. Different
    // accounts can reach the same sum, as 100 + 5 and 101 + 4 do, so the search compares branch
    // and account too.
    const auto key = static_cast<int32_t>(std::atol(tags_.text(5)) + tags_.number(166));
    // Tag 122 wins over tag 417 unless it is empty. Kind is not compared below, so an answer of
    // another kind replaces the same entry's rows.
    char kind = tags_.text(417)[0];
    if (*tags_.text(122)) kind = tags_.text(122)[0];
    DetailEntry* entry = nullptr;
    for (auto& e : positions_.details)
        if (e.Key == key && std::strcmp(e.BranchNo, tags_.text(4)) == 0 && std::strcmp(e.Account, tags_.text(5)) == 0 &&
            (e.AccountType == 0 || e.AccountType == type || type == 0))
            entry = &e;
    if (!entry) {
        positions_.details.emplace_back();
        entry = &positions_.details.back();
        copyField(entry->BranchNo, tags_.text(4));
        copyField(entry->Account, tags_.text(5));
        entry->AccountType = type;
        entry->Key = key;
        entry->mExch = static_cast<int32_t>(tags_.number(51));
    }
    entry->Kind = kind;
    entry->Rows.clear();
    const LoginAccount* account = accountBook_.find(type, tags_.text(4), tags_.text(5));
    // Takes the count as it stands, while parsePosition adds 1 for the answer still arriving.
    entry->Generation = account ? account->AnswerCount : -1;

    // The group's first tag marks where each row starts: tags 34, 13, 16, 34, 13 give two rows.
    // The first pair opens a row, so back() below is valid from the start.
    int firstTag = -1;
    forEachPair(tags_.groupText(), [&](int tag, std::string_view text) {
        const std::string value(text);
        if (firstTag < 0 || tag == firstTag) {
            if (firstTag < 0) firstTag = tag;
            entry->Rows.emplace_back();
        }
        DetailRow& row = entry->Rows.back();
        switch (tag) {
        case 10: copyField(row.OrderSheet, value); break;
        case 13: copyField(row.Symbol, value); break;
        case 16: copyField(row.Price, value); break;
        case 17: row.BuySell = value.empty() ? 0 : value[0]; break;
        case 19: row.kdate = std::atoi(value.c_str()); break;
        case 20: row.ktime = std::atoi(value.c_str()); break;
        case 26: row.Message = value; break;
        case 32: row.Tag32 = std::atoi(value.c_str()); break;
        case 34: row.Tag34 = std::atoi(value.c_str()); break;
        case 65: row.Tag65 = std::atoi(value.c_str()); break;
        case 111: row.DayTrade = value.empty() ? 0 : value[0]; break;
        case 410: row.Tag410 = std::strtod(value.c_str(), nullptr); break;
        default: break;
        }
    });
    return kNothingFurther;
}

} // namespace brokel
