/*
 * Turns a frame's main and sub type into calls of the registered resolvers. resolve fills one
 * Frame on its stack and hands it by reference to call, so a resolver that needs it later must
 * copy it.
 */
#include "quonda/resolvertable.h"

namespace quonda {

void ResolverTable::call(Kind kind, const Frame& f) const
{
    // Calling an empty std::function throws, so a kind without a resolver is skipped.
    if (resolvers_[kind]) resolvers_[kind](f);
}

int ResolverTable::resolve(const uint8_t* frame, const uint8_t* type, int length)
{
    const int mainType = type[0];
    const int subType = type[1];
    Frame f{frame, type, length, 0, false, frame + length - 1};
    switch (mainType) {
    case 1:
    case 5:
        f.form = mainType == 1 ? 0 : 1;
        call(Quote, f);
        return 1;
    case 7:
        call(History, f);
        call(DailyBinary, f);
        call(DailyText, f);
        return 1;
    case 8:
        call(History, f);
        return 1;
    case 9:
        if (subType == 13) return 0;
        call(Basics, f);
        return 1;
    case 10:
    case 18:
        f.form = mainType;
        call(TradingDay, f);
        return 1;
    case 11:
        call(ExchangeInfo, f);
        return 1;
    case 12:
        switch (subType) {
        case 2: call(History, f); return 1;
        case 8: call(DailyBinary, f); return 1;
        case 12: return 0;
        case 13: call(ServerMessage, f); return 1;
        case 14: call(Classify, f); return 1;
        default: return 1;
        }
    case 19:
        // Here the sub type picks the route: 1 and 5 give the same quote forms, 0 and 1, as main
        // types 1 and 5 above.
        f.foreign = true;
        switch (subType) {
        case 1: f.form = 0; call(Quote, f); return 1;
        case 2: call(History, f); return 1;
        case 5: f.form = 1; call(Quote, f); return 1;
        case 11: call(BidAsk, f); return 1;
        case 12: call(DailyText, f); return 1;
        default: return 1;
        }
    default:
        return 0;
    }
}

} // namespace quonda
