// The option-combination leg rules.
#include "ordaxis/grid/combination_rules.h"

#include <cmath>

namespace ordaxis::grid {

double StrikeTolerance(int decimals)
{
    // Two decimals give 0.0001, so 100.25 and 100.26 differ while floating-point noise does not.
    return std::pow(10.0, -(decimals + 2));
}

int CheckCombinationLeg(char kind, const OptionLeg& picked, const OptionLeg& other, int strikeDecimals)
{
    const double tolerance = StrikeTolerance(strikeDecimals);
    // The commodity code is not looked at, so a leg holding nothing else still counts as empty.
    // This comes before the switch, so even an unknown kind then passes.
    if (other.month == 0 && other.poc.isEmpty() && std::fabs(other.strike) < tolerance)
        return 0;
    const bool sameComn = picked.comn == other.comn;
    const bool sameMonth = picked.month == other.month;
    const bool samePoc = picked.poc == other.poc;
    const bool sameStrike = std::fabs(picked.strike - other.strike) < tolerance;
    switch (kind) {
    case '1': return sameComn && sameMonth && samePoc ? 0 : 4;
    case '2': return sameComn && sameStrike && samePoc ? 0 : 5;
    case '3':
    // Kinds 3 and 5 share one rule and one message number.
    case '5': return sameComn && sameMonth && sameStrike && !samePoc ? 0 : 6;
    case '4': return sameComn && sameMonth && !samePoc ? 0 : 7;
    default: return -1;
    }
}

} // namespace ordaxis::grid
