#include "pricelevels.h"
#include "universe.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <random>

namespace quotesim {

namespace {

// An index with the futures and options written on it (by commodity prefix). The levels are
// those universe.cpp strikes the options chains around.
struct IndexFamily {
    const char* indexes[2];
    const char* futures[3];
    const char* options[2];
    double level;
};
const IndexFamily kFamilies[] = {
    {{"#001", "999999"}, {"TXF", "MXF", "FITX"}, {"TXO", "MXO"}, 18000},
    {{"#002", nullptr}, {"TEF", nullptr, nullptr}, {"TEO", nullptr}, 900},
    {{"#003", nullptr}, {"TFF", nullptr, nullptr}, {"TFO", nullptr}, 1700},
    {{"#004", "999998"}, {nullptr, nullptr, nullptr}, {nullptr, nullptr}, 230},
    {{"TWINFE", nullptr}, {nullptr, nullptr, nullptr}, {nullptr, nullptr}, 16000},
};

enum class Kind { Other, Index, Future, Option };

struct Found {
    const IndexFamily* family = nullptr;
    Kind kind = Kind::Other;
};

bool startsWithAny(const QByteArray& code, const char* const* prefixes, int n, bool whole)
{
    for (int i = 0; i < n; ++i)
        if (prefixes[i] != nullptr && (whole ? code == prefixes[i] : code.startsWith(prefixes[i])))
            return true;
    return false;
}

Found classify(int exchange, const QByteArray& code)
{
    for (const IndexFamily& f : kFamilies) {
        if (exchange == 1 && startsWithAny(code, f.indexes, 2, true))
            return {&f, Kind::Index};
        if (exchange == 2 && startsWithAny(code, f.futures, 3, false))
            return {&f, Kind::Future};
        if (exchange == 2 && startsWithAny(code, f.options, 2, false))
            return {&f, Kind::Option};
    }
    return {};
}

// A number from 0 to 1 drawn for the seed and a key.
double draw(uint32_t seed, const QByteArray& key)
{
    std::mt19937 r(seed ^ static_cast<uint32_t>(qHash(key)) ^ 0x9E3779B9u);
    return double(r() % 1000001) / 1000000.0;
}

// The index level of a family in points: within 1% of its nominal level.
double indexLevel(uint32_t seed, const IndexFamily& f)
{
    return f.level * (0.99 + 0.02 * draw(seed, f.indexes[0]));
}

uint32_t hundredths(double points, double tick)
{
    return static_cast<uint32_t>(std::max(std::round(points / tick) * tick, tick) * 100 + 0.5);
}

// The strike and side of an option code "<commodity><month>[week]<C|P><strike>"; false when
// the code does not end that way.
bool strikeOf(const QByteArray& code, double& strike, bool& call)
{
    qsizetype at = code.size();
    while (at > 0 && code[at - 1] >= '0' && code[at - 1] <= '9')
        --at;
    if (at == code.size() || at == 0 || (code[at - 1] != 'C' && code[at - 1] != 'P'))
        return false;
    call = code[at - 1] == 'C';
    strike = code.mid(at).toDouble();
    return true;
}

} // namespace

PriceLevel PriceLevelOf(uint32_t seed, int exchange, const QByteArray& code)
{
    // A calendar spread ("<commodity><month>/<month>") of either futures exchange trades the
    // small difference of its two months, 10 to 70 points, in whole points.
    if ((exchange == 2 || exchange == 12) && code.contains('/'))
        return {hundredths(10 + 60 * draw(seed, code), 1), 100};
    // The foreign futures: the index future in quarter points near 4,500; the note future in
    // 32nds near 112, whose hundredths are the numerator (below 32) and move one 32nd a step.
    if (exchange == kForeignExchange) {
        // The mid-cap future: half points below 100, whole points from 100, starting at 99.
        if (code.startsWith(kForeignSteppedComn))
            return {9900, 50, 10000, 100};
        if (code.startsWith(kForeignDecimalComn))
            return {hundredths(4400 + 200 * draw(seed, code), 0.25), 25};
        return {static_cast<uint32_t>(11200 + static_cast<int>(draw(seed, code) * 24) + 4), 1};
    }
    const Found found = classify(exchange, code);
    double strike = 0;
    bool call = true;
    if (found.kind == Kind::Option && !strikeOf(code, strike, call))
        return {hundredths(found.family->level * 0.005, 0.1), 10};
    switch (found.kind) {
    case Kind::Index: {
        const uint32_t reference = hundredths(indexLevel(seed, *found.family), 0.01);
        return {reference, std::max<uint32_t>(1, reference / 20000)};
    }
    case Kind::Future: {
        // A basis of up to 0.3% either way, its own for each month.
        const double basis = (draw(seed, code) - 0.5) * 0.006;
        return {hundredths(indexLevel(seed, *found.family) * (1 + basis), 1), 100};
    }
    case Kind::Option: {
        const double level = found.family->level;
        const double index = indexLevel(seed, *found.family);
        const double inTheMoney = std::max(call ? index - strike : strike - index, 0.0);
        const double time = level * 0.006 * std::exp(-std::fabs(index - strike) / (level * 0.02)) *
                            (0.95 + 0.1 * draw(seed, code));
        return {hundredths(inTheMoney + time, 0.1), 10};
    }
    case Kind::Other:
        break;
    }
    std::mt19937 r(seed ^ static_cast<uint32_t>(qHash(code)) ^ static_cast<uint32_t>(exchange));
    return {static_cast<uint32_t>(1000 + r() % 99000), 1}; // 10.00 to 999.99
}

uint32_t StepAbove(const PriceLevel& level, uint32_t price)
{
    return price + (level.upperMove && price >= level.stepAt ? level.upperMove : level.move);
}

uint32_t StepBelow(const PriceLevel& level, uint32_t price)
{
    const uint32_t step = level.upperMove && price > level.stepAt ? level.upperMove : level.move;
    return price - std::min(step, price);
}

uint32_t WalkStep(const PriceLevel& level, uint32_t last, bool& rising)
{
    const uint32_t top = level.stepAt + 3 * level.upperMove;
    const uint32_t bottom = level.stepAt - std::min(level.stepAt, 6 * level.move);
    if (rising && last >= top)
        rising = false;
    else if (!rising && last <= bottom)
        rising = true;
    return rising ? StepAbove(level, last) : StepBelow(level, last);
}

PriceLimits LimitsOf(const PriceLevel& level)
{
    const uint32_t band = std::max(level.reference / 10 / level.move, 1u) * level.move;
    const uint32_t lowestOnGrid = level.reference % level.move != 0 ? level.reference % level.move : level.move;
    return {level.reference > band ? level.reference - band : lowestOnGrid, level.reference + band};
}

} // namespace quotesim
