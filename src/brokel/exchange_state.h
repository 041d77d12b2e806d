#pragma once
// What the order library keeps of the replies that are neither orders, accounts nor positions:
// exchange states, account amounts, symbol lists, and the progress of the reference downloads.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brokel {

// One exchange state (21-1), kept in arrival order.
struct ExchStateEntry {
    uint16_t mExch = 0;
    uint16_t sExch = 65535;
    int32_t Kind = 0;
    char TranType = 0;
    int32_t ExchState = 0; // 1 trading, 3 reservation, 9 suspended
    int32_t TradeDate = 0;
    std::string ExchAlarm; // up to 15 characters
    std::string ExchName;  // up to 23
    std::string ExtraType; // up to 7; "-" when the reply has none, a commodity code or "ALL"
    bool hasMessage = false;
    std::string ExchMessage;
    std::string ExchTime; // up to 51
};

// Kind and its letter, both ways: 1 'C', 2 'F', 3 'D', 7 'T', 8 'O', 10 'E', 16 'S'; 0 otherwise.
char KindToLetter(int kind);
int LetterToKind(char letter);

// Account amounts (2-3): the stamp and the amounts of one account.
struct AmountEntry {
    std::string branch, account, type;
    uint32_t stampDate = 0;
    uint32_t stampTime = 0;
    std::string currency;
    std::vector<double> amounts; // tags 80-85, 150-164, 426-428
};

// Symbol lists (2-17) of one account.
struct SymbolListEntry {
    std::string branch, account, type;
    std::vector<std::pair<long, std::string>> symbols; // market, symbol
};

// Progress of one reference download series.
struct Series {
    int counter = 0;
    bool havePrevious = false;
    long market = 0;
    long sub = 0;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct ReplyState {
    std::vector<ExchStateEntry> exchStates;
    int lastExchState = -1; // index of the entry of the reply being handled
    int firstTradeDate = 0;
    std::vector<AmountEntry> amounts;
    std::string amountStamp;
    std::vector<SymbolListEntry> symbolLists;

    Series classSeries;
    int classOrdinal = 1;
    Series symbolSeries;
    long symbolMarket = 0;
    long symbolSub = 65535;
    uint32_t symbolDate = 0;
    long rememberedMarket = -1;
    int tickRows = 0;
    int marketRows = 0;
    int fieldRows = 0;
    std::unique_ptr<std::FILE, FileCloser> symbolFile;
};

// A one-object JSON text with every value a string, members sorted by name, and a newline.
std::string jsonNotice(const std::vector<std::pair<std::string, std::string>>& members);

} // namespace brokel
