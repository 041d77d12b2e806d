#pragma once
// The rules a leg of an option combination must meet against the other leg: the same commodity
// always, and by the combination kind the same or the opposite call/put, the same settlement
// month, equal strikes.

#include <QString>

#include <cstdint>

namespace ordaxis::grid {

// What the grid window keeps of an option leg.
struct OptionLeg {
    std::int32_t month = 0;   // settlement month
    QString poc;              // call or put
    double strike = 0;
    QString comn;             // commodity code
};

// Strikes closer than this are equal: 10^-(decimals + 2).
double StrikeTolerance(int decimals);

// The outcome of a pick: 0 passes, else the number of the container text that says why (4 to
// 7), or -1 for a kind outside '1' to '5' (no message). An empty other leg always passes.
int CheckCombinationLeg(char kind, const OptionLeg& picked, const OptionLeg& other, int strikeDecimals);

} // namespace ordaxis::grid
