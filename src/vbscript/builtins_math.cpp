// Math functions: Abs, Sgn, Int, Fix, Round, Sqr, Exp, Log, trigonometry, Rnd and Randomize.

#include "vbscript/builtin_support.h"
#include "vbscript/numtext.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace vbs::lib {

namespace {

// Arguments are reduced to a scalar number, and the subtype then decides the arithmetic: whole
// numbers mostly pass unchanged, Currency is worked on as a scaled 64-bit integer, and the rest
// goes through Double. One-argument functions such as Sqr and Sin share the unary template, which
// checks the result. Rnd and Randomize are the ones with state: they share the seed in the
// Runtime, so the order of their calls changes the numbers that follow.
Value numberArg(std::span<Value> a)
{
    return a[0].scalar().toNumber();
}

Value doubleChecked(double d)
{
    // NaN is tested first because the finite test below would also catch it and report an overflow
    // instead.
    if (std::isnan(d))
        raise(err::InvalidCall);
    if (!std::isfinite(d))
        raise(err::Overflow);
    return Value(d);
}

Value fnAbs(Runtime&, std::span<Value> a)
{
    const Value v = a[0].scalar();
    // Dates are caught before toNumber; the result is built as a plain number, unlike in
    // wholePart, which makes a date again.
    if (v.type() == Type::Date)
        return Value(std::fabs(v.rawDouble()));
    const Value n = v.toNumber();
    switch (n.type()) {
    case Type::Null:
    case Type::Byte: return n;
    // The lowest value, -32768, has no positive counterpart in 16 bits, so the negation is left to
    // neg.
    case Type::Integer: return n.rawInt() < 0 ? neg(n) : n;
    case Type::Long: return n.rawInt() < 0 ? neg(n) : n;
    case Type::Single: return Value::single(std::fabs(static_cast<float>(n.rawDouble())));
    case Type::Currency: return n.rawInt() < 0 ? neg(n) : n;
    default: return Value(std::fabs(n.toDouble()));
    }
}

Value fnSgn(Runtime&, std::span<Value> a)
{
    const Value n = numberArg(a);
    if (n.isNull())
        return n;
    // The raw Currency integer has the same sign as the amount, so it needs no division by 10000.
    const double d = n.type() == Type::Currency ? static_cast<double>(n.rawInt()) : n.toDouble();
    return Value::integer(static_cast<int16_t>(d < 0 ? -1 : d > 0 ? 1 : 0));
}

// Int (floor) and Fix (toward zero), keeping the subtype.
Value wholePart(std::span<Value> a, bool floor)
{
    const Value v = a[0].scalar();
    const auto cut = [floor](double d) { return floor ? std::floor(d) : std::trunc(d); };
    if (v.type() == Type::Date)
        return Value::date(cut(v.rawDouble()));
    const Value n = v.toNumber();
    switch (n.type()) {
    case Type::Null:
    case Type::Byte:
    case Type::Integer:
    case Type::Long: return n;
    case Type::Single: return Value::single(static_cast<float>(cut(n.rawDouble())));
    case Type::Currency: {
        const int64_t c = n.rawInt();
        int64_t whole = c / 10000;
        // C++ division cuts toward zero, so floor needs one step down: -1.5 is held as -15000,
        // which divides to -1 and becomes -2. Fix keeps the -1.
        if (floor && c < 0 && c % 10000 != 0)
            --whole;
        // Flooring an amount close to the lowest Currency value can give a whole number whose
        // product with 10000 no longer fits 64 bits.
        if (whole < std::numeric_limits<int64_t>::min() / 10000)
            raise(err::Overflow);
        return Value::currency(whole * 10000);
    }
    default: return Value(cut(n.toDouble()));
    }
}

Value fnInt(Runtime&, std::span<Value> a)
{
    return wholePart(a, true);
}

Value fnFix(Runtime&, std::span<Value> a)
{
    return wholePart(a, false);
}

double roundTo(double d, int decimals)
{
    // Rounding is done on decimal text, which is then parsed back to the nearest double.
    const std::string t = fixedDecimal(d, decimals, true);
    double r = 0;
    std::from_chars(t.data(), t.data() + t.size(), r);
    return r;
}

Value fnRound(Runtime&, std::span<Value> a)
{
    const Value n = numberArg(a);
    if (given(a, 1) && a[1].scalar().isNull())
        raise(err::InvalidNull);
    const int32_t decimals = intArg(a, 1, 0);
    // Checked before the switch, so a negative count raises even for whole numbers and Null, which
    // are otherwise returned unchanged.
    if (decimals < 0)
        raise(err::InvalidCall);
    switch (n.type()) {
    case Type::Null:
    case Type::Byte:
    case Type::Integer:
    case Type::Long: return n;
    // The cap on decimals bounds the text that roundTo has to build.
    case Type::Single: return Value::single(static_cast<float>(roundTo(n.rawDouble(), std::min(decimals, 7))));
    case Type::Currency: {
        // Currency holds four decimals, so there is nothing to round away.
        if (decimals >= 4)
            return n;
        int64_t unit = 1;
        // The unit is the weight of the last kept digit in ten-thousandths: 2 decimals give 100.
        for (int i = decimals; i < 4; ++i)
            unit *= 10;
        const int64_t c = n.rawInt();
        int64_t q = c / unit, rem = c % unit;
        // This makes the remainder non-negative, so one rounding rule serves both signs: -12550
        // with unit 100 gives q -126 and rem 50.
        if (rem < 0) {
            rem += unit;
            --q;
        }
        // A tie goes to the even neighbour: 1.235 (12350) has q 123 and rem 50 and becomes 1.24,
        // while 1.245 stays at 1.24.
        if (rem * 2 > unit || (rem * 2 == unit && (q & 1)))
            ++q;
        if (q > std::numeric_limits<int64_t>::max() / unit || q < std::numeric_limits<int64_t>::min() / unit)
            raise(err::Overflow);
        return Value::currency(q * unit);
    }
    default: {
        const double d = n.toDouble();
        if (!std::isfinite(d))
            raise(err::Overflow);
        return Value(roundTo(d, std::min(decimals, 300)));
    }
    }
}

// The math functions of one Double argument pass Null through.
template <double (*F)(double)>
Value unary(std::span<Value> a)
{
    const Value n = numberArg(a);
    if (n.isNull())
        return n;
    return doubleChecked(F(n.toDouble()));
}

double sqrtChecked(double d)
{
    if (d < 0)
        raise(err::InvalidCall);
    return std::sqrt(d);
}

double logChecked(double d)
{
    // Zero is refused here too; its logarithm is minus infinity, which doubleChecked would report
    // as an overflow.
    if (d <= 0)
        raise(err::InvalidCall);
    return std::log(d);
}

double sinOf(double d)
{
    return std::sin(d);
}

double cosOf(double d)
{
    return std::cos(d);
}

double tanOf(double d)
{
    return std::tan(d);
}

double atanOf(double d)
{
    return std::atan(d);
}

double expOf(double d)
{
    return std::exp(d);
}

Value fnSqr(Runtime&, std::span<Value> a)
{
    return unary<sqrtChecked>(a);
}

Value fnLog(Runtime&, std::span<Value> a)
{
    return unary<logChecked>(a);
}

Value fnExp(Runtime&, std::span<Value> a)
{
    return unary<expOf>(a);
}

Value fnSin(Runtime&, std::span<Value> a)
{
    return unary<sinOf>(a);
}

Value fnCos(Runtime&, std::span<Value> a)
{
    return unary<cosOf>(a);
}

Value fnTan(Runtime&, std::span<Value> a)
{
    return unary<tanOf>(a);
}

Value fnAtn(Runtime&, std::span<Value> a)
{
    return unary<atanOf>(a);
}

// Rnd's generator: a 24-bit linear congruential sequence.
float nextRnd(Runtime& rt)
{
    // Just the low 24 bits are kept, so wrapping in the 32-bit product does no harm.
    rt.rndSeed = (rt.rndSeed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
    // Dividing by 2^24 gives a number from 0 up to but not including 1, and a float holds each
    // 24-bit seed exactly.
    rt.lastRnd = static_cast<float>(rt.rndSeed) / 16777216.0f;
    return rt.lastRnd;
}

Value fnRnd(Runtime& rt, std::span<Value> a)
{
    if (!given(a, 0))
        return Value::single(nextRnd(rt));
    const Value n = numberArg(a);
    if (n.isNull())
        raise(err::InvalidNull);
    const float x = n.toSingle();
    // Zero repeats the last number without moving the sequence on; a positive argument acts like
    // none.
    if (x == 0)
        return Value::single(rt.lastRnd);
    if (x < 0) {
        // The same negative number always gives the same number, and restarts the sequence.
        const uint32_t bits = std::bit_cast<uint32_t>(x);
        // The mask drops the float's top byte, so that byte is first added in at the bottom: -1 is
        // 0xBF800000 and gives the seed 0x8000BF.
        rt.rndSeed = (bits + (bits >> 24)) & 0xFFFFFFu;
    }
    return Value::single(nextRnd(rt));
}

Value fnRandomize(Runtime& rt, std::span<Value> a)
{
    double n;
    if (given(a, 0)) {
        const Value v = numberArg(a);
        if (v.isNull())
            raise(err::InvalidNull);
        n = v.toDouble();
    } else {
        const double now = rt.now();
        // The fraction of the day becomes seconds since midnight, in single precision.
        n = static_cast<float>((now - std::floor(now)) * 86400.0);   // Timer
    }
    // The number's high bits go into the middle of the seed: after Rnd(-1), Randomize n repeats.
    const uint64_t bits = std::bit_cast<uint64_t>(n);
    const uint32_t hi = static_cast<uint32_t>(bits >> 32);
    // The two halves of the high word are combined and moved to bits 8 to 23: 1.0 has the high
    // word 0x3FF00000 and gives 0x3FF000.
    const uint32_t mix = ((hi & 0xFFFFu) ^ (hi >> 16)) << 8;
    // The seed's low byte survives, so the same number gives a different sequence after a
    // different earlier seed.
    rt.rndSeed = (rt.rndSeed & 0xFF0000FFu) | (mix & 0x00FFFF00u);
    rt.rndSeed &= 0xFFFFFFu;
    return {};
}

constexpr Builtin kMathBuiltins[] = {
    {u"Abs", 1, 1, fnAbs},
    {u"Atn", 1, 1, fnAtn},
    {u"Cos", 1, 1, fnCos},
    {u"Exp", 1, 1, fnExp},
    {u"Fix", 1, 1, fnFix},
    {u"Int", 1, 1, fnInt},
    {u"Log", 1, 1, fnLog},
    {u"Randomize", 0, 1, fnRandomize},
    {u"Rnd", 0, 1, fnRnd},
    {u"Round", 1, 2, fnRound},
    {u"Sgn", 1, 1, fnSgn},
    {u"Sin", 1, 1, fnSin},
    {u"Sqr", 1, 1, fnSqr},
    {u"Tan", 1, 1, fnTan},
};

} // namespace

std::span<const Builtin> mathBuiltins()
{
    return kMathBuiltins;
}

} // namespace vbs::lib
