// The language's operators on values: arithmetic with its result subtypes and overflow rules,
// concatenation, the logical/bitwise operators with their Null rules, comparison and Is.

#include "vbscript/value.h"

#include "vbscript/dates.h"
#include "vbscript/numtext.h"

#include <cmath>
#include <limits>

namespace vbs {

namespace {

// Numeric ranks: the result of an arithmetic operator takes the higher of its operands'.
enum Rank { REmpty, RByte, RInteger, RLong, RSingle, RDouble, RCurrency };

bool isIntegerRank(int r)
{
    // REmpty counts as an integer rank: its Num holds i = 0, so Empty takes part as zero.
    return r <= RLong;
}

// An operand reduced to a number: its rank, and its value as an integer or a double.
struct Num {
    // The default matters: the blank Num that logic pairs with the known operand has Integer rank
    // and the value 0.
    int rank = RInteger;
    // A Date ranks as a Double, so this flag is what lets arith give a Date back.
    bool isDate = false;
    bool isString = false;
    // The rank tells which of i and d is filled and the other stays 0, so mixed operands are read
    // through asDouble or asCurrency.
    int64_t i = 0;   // integer ranks, and Currency (scaled)
    double d = 0;    // Single, Double
};

// Null, objects and arrays raise here, so callers deal with Null and reduce objects to scalars
// first. A String ranks as Double: "5" * 2 is the Double 10.
Num toNum(const Value& v)
{
    Num n;
    switch (v.type()) {
    case Type::Empty: n.rank = REmpty; break;
    case Type::Boolean: n.rank = RInteger; n.i = v.rawInt(); break;
    case Type::Byte: n.rank = RByte; n.i = v.rawInt(); break;
    case Type::Integer: n.rank = RInteger; n.i = v.rawInt(); break;
    case Type::Long: n.rank = RLong; n.i = v.rawInt(); break;
    case Type::Currency: n.rank = RCurrency; n.i = v.rawInt(); break;
    case Type::Single: n.rank = RSingle; n.d = v.rawDouble(); break;
    case Type::Double: n.rank = RDouble; n.d = v.rawDouble(); break;
    case Type::Date: n.rank = RDouble; n.d = v.rawDouble(); n.isDate = true; break;
    case Type::String: n.rank = RDouble; n.d = v.toDouble(); n.isString = true; break;
    default: raise(err::TypeMismatch);
    }
    return n;
}

double asDouble(const Num& n)
{
    if (isIntegerRank(n.rank))
        return static_cast<double>(n.i);
    if (n.rank == RCurrency)
        return static_cast<double>(n.i) / 10000.0;
    return n.d;
}

int64_t asCurrency(const Num& n)
{
    // A Long times 10,000 stays near 2.1E13, well inside 64 bits.
    if (isIntegerRank(n.rank))
        return n.i * 10000;
    if (n.rank == RCurrency)
        return n.i;
    const double scaled = std::nearbyint(n.d * 10000.0);
    // Written as a negated less-than so that NaN raises too. The literal is 2^63 as a double, so
    // what passes fits the cast below.
    if (!(std::fabs(scaled) < 9.2233720368547758e18))
        raise(err::Overflow);
    return static_cast<int64_t>(scaled);
}

// An integer result of the rank, promoted Byte -> Integer -> Long -> Double when it overflows.
Value integerResult(int64_t r, int rank)
{
    // The rank is a floor and the value can push the result above it. Bytes 200 + 100 give the
    // Integer 300, and 5 - 10 gives the Integer -5, since Byte has no negatives; Integers 30000 +
    // 30000 give the Long 60000. A Long 1 + 1 stays a Long.
    if (rank <= RByte && r >= 0 && r <= 255)
        return Value::byte(static_cast<uint8_t>(r));
    if (rank <= RInteger && r >= -32768 && r <= 32767)
        return Value::integer(static_cast<int16_t>(r));
    if (r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())
        return Value(static_cast<int32_t>(r));
    return Value(static_cast<double>(r));
}

Value doubleResult(double r)
{
    // Infinity and NaN both end as Overflow, so neither becomes a script value here.
    if (!std::isfinite(r))
        raise(err::Overflow);
    return Value(r);
}

Value singleResult(double r)
{
    // A result past the Single range widens rather than fails: 3E38 * 10 is the Double 3E39.
    if (std::fabs(r) > static_cast<double>(std::numeric_limits<float>::max()))
        return doubleResult(r);
    return Value::single(static_cast<float>(r));
}

// Takes 128 bits so that the sum or rounded product of two 64-bit amounts arrives whole and the
// range can be tested before narrowing.
Value currencyResult(__int128 scaled)
{
    if (scaled > std::numeric_limits<int64_t>::max() || scaled < std::numeric_limits<int64_t>::min())
        raise(err::Overflow);
    return Value::currency(static_cast<int64_t>(scaled));
}

Value dateResult(double r)
{
    if (!dateInRange(r))
        raise(err::Overflow);
    return Value::date(r);
}

int resultRank(const Num& x, const Num& y)
{
    // RCurrency stands above RDouble in the enum, so a Double plus a Currency gives a Currency.
    int r = std::max(x.rank, y.rank);
    // A Single cannot hold every Long exactly.
    if (r == RSingle && (x.rank == RLong || y.rank == RLong))
        r = RDouble;
    return r;
}

enum class Arith { Add, Sub, Mul };

// The general path, for scalars that are not Null. Dates go first because their rank alone would
// pass for Double; then the rank picks integer, Currency or floating arithmetic.
Value arith(Arith op, const Value& a, const Value& b)
{
    const Num x = toNum(a);
    const Num y = toNum(b);
    const int rank = resultRank(x, y);
    if (x.isDate || y.isDate) {
        const double r = op == Arith::Add ? asDouble(x) + asDouble(y)
                       : op == Arith::Sub ? asDouble(x) - asDouble(y)
                                          : asDouble(x) * asDouble(y);
        // The difference of two Dates is a number of days and a product is a plain number. The
        // other sums and differences are Dates and must stay in the date range.
        if (op == Arith::Mul || (op == Arith::Sub && x.isDate && y.isDate))
            return doubleResult(r);
        return dateResult(r);
    }
    // The highest rank is Empty only when both operands are.
    if (rank == REmpty)
        return Value::integer(0);
    if (isIntegerRank(rank)) {
        // Both operands fit in 32 bits, so even a product stays within 2^62 and cannot overflow.
        const int64_t r = op == Arith::Add ? x.i + y.i : op == Arith::Sub ? x.i - y.i : x.i * y.i;
        return integerResult(r, rank);
    }
    if (rank == RCurrency) {
        const __int128 cx = asCurrency(x), cy = asCurrency(y);
        if (op == Arith::Mul) {
            // 1.5 * 2.25 is 15000 * 22500 = 337500000; dividing by 10,000 leaves 33750, which is
            // 3.375.
            __int128 p = cx * cy;
            // Scaled twice: divide by 10,000 rounding half to even.
            __int128 q = p / 10000, rem = p % 10000;
            // C++ division truncates toward zero. Moving to the floor puts the remainder in 0 to
            // 9999, so one test rounds both signs: p = -25000 gives q = -2 and rem = -5000,
            // adjusted to -3 and 5000; -3 is odd, so it goes up to -2, the even neighbour of -2.5.
            if (rem < 0) {
                rem += 10000;
                --q;
            }
            if (rem > 5000 || (rem == 5000 && (q & 1)))
                ++q;
            return currencyResult(q);
        }
        return currencyResult(op == Arith::Add ? cx + cy : cx - cy);
    }
    const double dx = asDouble(x), dy = asDouble(y);
    const double r = op == Arith::Add ? dx + dy : op == Arith::Sub ? dx - dy : dx * dy;
    // Computed as doubles and narrowed once, at the end.
    if (rank == RSingle)
        return singleResult(r);
    return doubleResult(r);
}

// The operand of \\, Mod and the logical operators: an integer of rank Byte, Integer or Long.
Num toIntegerOperand(const Value& v)
{
    // Null has to be dealt with before this call. Empty becomes an Integer 0, so REmpty does not
    // come out of here; subtypes without a case of their own go through toInt32 and rank as Long.
    Num n;
    switch (v.type()) {
    case Type::Empty: n.rank = RInteger; break;
    case Type::Boolean:
    case Type::Integer: n.rank = RInteger; n.i = v.rawInt(); break;
    case Type::Byte: n.rank = RByte; n.i = v.rawInt(); break;
    case Type::Long: n.rank = RLong; n.i = v.rawInt(); break;
    default: n.rank = RLong; n.i = v.toInt32(); break;
    }
    return n;
}

bool isBoolean(const Value& v)
{
    return v.type() == Type::Boolean;
}

Value logicalResult(int64_t r, const Num& x, const Num& y, bool boolean)
{
    // Set by logic when its non-Null operands are all Boolean; a Boolean with a number gives a
    // number.
    if (boolean)
        return Value(r != 0);
    const int rank = std::max(x.rank, y.rank);
    // The cast keeps the low eight bits of a sign-extended result: Bytes 5 Eqv 3 compute ~6 = -7,
    // returned as 249.
    if (rank == RByte)
        return Value::byte(static_cast<uint8_t>(r));
    if (rank == RInteger)
        return Value::integer(static_cast<int16_t>(r));
    return Value(static_cast<int32_t>(r));
}

// The all-ones value of an operand's kind (True, 255, -1).
bool allOnes(const Num& n, bool boolean)
{
    if (boolean)
        return n.i != 0;
    // A Byte has eight bits and no sign, so its all-ones value is 255; the wider kinds hold -1.
    return n.rank == RByte ? n.i == 255 : n.i == -1;
}

enum class Logic { And, Or, Xor, Eqv, Imp };

// Reduces both operands to scalars, settles Null first, then works bitwise on 64-bit integers and
// lets logicalResult choose the subtype. Booleans take the same path and are turned back at the
// end.
Value logic(Logic op, const Value& a0, const Value& b0)
{
    const Value a = a0.scalar();
    const Value b = b0.scalar();
    const bool nullA = a.isNull(), nullB = b.isNull();
    if (nullA && nullB)
        return Value::null();
    if (nullA || nullB) {
        const Value& other = nullA ? b : a;
        const Num n = toIntegerOperand(other);
        const bool boolean = isBoolean(other);
        // Stands in for the Null when the result rank is chosen. Its Integer rank wins over Byte,
        // so Null And a Byte 0 gives the Integer 0.
        const Num zero;
        // With one Null the answer is known only when the other operand fixes every bit by itself,
        // as 0 does for And and all ones does for Or. Each bit of Xor and Eqv depends on both
        // sides, so those stay Null.
        switch (op) {
        case Logic::And:
            // Null And False is False; Null And anything else is Null.
            if (n.i == 0)
                return logicalResult(0, n, zero, boolean);
            return Value::null();
        case Logic::Or:
            if (allOnes(n, boolean))
                return logicalResult(n.i, n, zero, boolean);
            return Value::null();
        case Logic::Imp:
            // False Imp Null is True; Null Imp True is True.
            if (nullB && n.i == 0)
                return logicalResult(-1, n, zero, boolean);
            if (nullA && allOnes(n, boolean))
                return logicalResult(n.i, n, zero, boolean);
            return Value::null();
        default: return Value::null();
        }
    }
    const Num x = toIntegerOperand(a);
    const Num y = toIntegerOperand(b);
    const bool boolean = isBoolean(a) && isBoolean(b);
    int64_t r = 0;
    switch (op) {
    case Logic::And: r = x.i & y.i; break;
    case Logic::Or: r = x.i | y.i; break;
    case Logic::Xor: r = x.i ^ y.i; break;
    // Eqv sets the bits that agree: 12 Eqv 10 is ~6 = -7.
    case Logic::Eqv: r = ~(x.i ^ y.i); break;
    // Imp clears a bit only where the left has it and the right does not: 12 Imp 10 is -13 Or 10 =
    // -5.
    case Logic::Imp: r = ~x.i | y.i; break;
    }
    return logicalResult(r, x, y, boolean);
}

// Strings and Empty are left out, because compareScalars has rules of its own for them.
bool isNumberLike(Type t)
{
    switch (t) {
    case Type::Boolean:
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
    case Type::Single:
    case Type::Double:
    case Type::Currency:
    case Type::Date: return true;
    default: return false;
    }
}

int sign(double d)
{
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

int compareNumbers(const Value& x, const Value& y)
{
    const Type tx = x.type(), ty = y.type();
    // Two Currency amounts are compared as scaled integers, which is exact; through doubles, large
    // amounts that differ in the last place could look equal.
    if (tx == Type::Currency && ty == Type::Currency)
        return x.rawInt() < y.rawInt() ? -1 : x.rawInt() > y.rawInt() ? 1 : 0;
    const double dx = x.toDouble(), dy = y.toDouble();
    return dx < dy ? -1 : dx > dy ? 1 : 0;
}

// The order of two scalars, neither Null.
int compareScalars(const Value& x, const Value& y, bool textCompare)
{
    const Type tx = x.type(), ty = y.type();
    if (tx == Type::String && ty == Type::String)
        return compareText(x.rawString(), y.rawString(), textCompare);
    if (tx == Type::Empty && ty == Type::Empty)
        return 0;
    // Empty takes the kind of its partner: "" against a String, 0 against a number. These cases
    // have to come before the number and string rules, where Empty would end as a type mismatch.
    if (tx == Type::Empty && ty == Type::String)
        return compareText(u"", y.rawString(), textCompare);
    if (ty == Type::Empty && tx == Type::String)
        return compareText(x.rawString(), u"", textCompare);
    // The sign is flipped because Empty is on the left: Empty against 5 is 0 against 5, so -1.
    if (tx == Type::Empty)
        return -sign(y.toDouble());
    if (ty == Type::Empty)
        return sign(x.toDouble());
    const bool nx = isNumberLike(tx), ny = isNumberLike(ty);
    if (nx && ny)
        return compareNumbers(x, y);
    // A number is less than any string.
    if (nx && ty == Type::String)
        return -1;
    // The text is not converted here: "9" is greater than 10 because it is a String.
    if (tx == Type::String && ny)
        return 1;
    raise(err::TypeMismatch);
}

// The quick cases of the arithmetic and comparison operators: Byte, Integer, Long and Double,
// which a script's counters, prices and volumes are. -1 for any other subtype.
int plainRank(Type t)
{
    // Single, Currency, Date, Boolean and Empty are left to the general path, which has the extra
    // rules they need.
    switch (t) {
    case Type::Byte: return RByte;
    case Type::Integer: return RInteger;
    case Type::Long: return RLong;
    case Type::Double: return RDouble;
    default: return -1;
    }
}

double plainDouble(const Value& v, int rank)
{
    // rank must be plainRank of v's own type, since it decides which raw field is read.
    return rank <= RLong ? static_cast<double>(v.rawInt()) : v.rawDouble();
}

// a op b for two plain numbers; false when either is not one.
template <class Op>
bool plainArith(const Value& a, const Value& b, Op op, Value& result)
{
    // Ends in the same integerResult and doubleResult as arith, so both paths give the same
    // subtype. A change to arith's rules for these four subtypes has to be made here as well.
    const int ra = plainRank(a.type()), rb = plainRank(b.type());
    if (ra < 0 || rb < 0)
        return false;
    if (ra <= RLong && rb <= RLong)
        result = integerResult(op(a.rawInt(), b.rawInt()), std::max(ra, rb));
    else
        result = doubleResult(op(plainDouble(a, ra), plainDouble(b, rb)));
    return true;
}

// The order of two plain numbers or two strings; false for anything else.
bool plainOrder(const Value& a, const Value& b, bool textCompare, int& r)
{
    const Type ta = a.type(), tb = b.type();
    if (ta == Type::String && tb == Type::String) {
        r = compareText(a.rawString(), b.rawString(), textCompare);
        return true;
    }
    const int ra = plainRank(ta), rb = plainRank(tb);
    if (ra < 0 || rb < 0)
        return false;
    if (ra <= RLong && rb <= RLong) {
        // Whole numbers are compared as integers, without a detour through double.
        r = a.rawInt() < b.rawInt() ? -1 : a.rawInt() > b.rawInt() ? 1 : 0;
    } else {
        const double x = plainDouble(a, ra), y = plainDouble(b, rb);
        r = x < y ? -1 : x > y ? 1 : 0;
    }
    return true;
}

} // namespace

// The quick numeric paths go first and settle plain numbers. What is left is sorted out in an
// order that matters: objects are reduced to their scalars, arrays raise even beside Null, and
// Null wins over text, so Null + "a" is Null. Only then do strings join or the rest add up.
Value add(const Value& a0, const Value& b0)
{
    const Value& a = a0.deref();
    const Value& b = b0.deref();
    Value r;
    if (numberArith(ArithOp::Add, a, b, r) || plainArith(a, b, [](auto x, auto y) { return x + y; }, r))
        return r;
    const Type ta = a.type(), tb = b.type();
    // Starts over with the scalars, because an object's value may itself be a String, which has to
    // join rather than add.
    if (ta == Type::Object || tb == Type::Object)
        return add(a.scalar(), b.scalar());
    if (ta == Type::Array || tb == Type::Array)
        raise(err::TypeMismatch);
    if (ta == Type::Null || tb == Type::Null)
        return Value::null();
    // Two Strings join, so "1" + "2" is "12"; a String with a number goes on to arith, so "1" + 2
    // is the Double 3.
    if (ta == Type::String && tb == Type::String)
        return Value(a.rawString() + b.rawString());
    // Beside a String, Empty counts as "", so the text comes back unchanged.
    if (ta == Type::String && tb == Type::Empty)
        return a;
    if (ta == Type::Empty && tb == Type::String)
        return b;
    return arith(Arith::Add, a, b);
}

Value sub(const Value& a0, const Value& b0)
{
    const Value& a = a0.deref();
    const Value& b = b0.deref();
    Value r;
    if (numberArith(ArithOp::Sub, a, b, r) || plainArith(a, b, [](auto x, auto y) { return x - y; }, r))
        return r;
    // Unlike add, there is no text case: "5" - "2" goes to arith and gives the Double 3.
    const Value x = a.scalar(), y = b.scalar();
    if (x.isNull() || y.isNull())
        return Value::null();
    return arith(Arith::Sub, x, y);
}

Value mul(const Value& a0, const Value& b0)
{
    const Value& a = a0.deref();
    const Value& b = b0.deref();
    Value r;
    if (numberArith(ArithOp::Mul, a, b, r) || plainArith(a, b, [](auto x, auto y) { return x * y; }, r))
        return r;
    // Null is settled here because toNum, inside arith, raises on it.
    const Value x = a.scalar(), y = b.scalar();
    if (x.isNull() || y.isNull())
        return Value::null();
    return arith(Arith::Mul, x, y);
}

Value div(const Value& a0, const Value& b0)
{
    // No integer path: 6 / 3 is the Double 2.
    const Value x = a0.scalar(), y = b0.scalar();
    if (x.isNull() || y.isNull())
        return Value::null();
    const Num nx = toNum(x), ny = toNum(y);
    const double dx = asDouble(nx), dy = asDouble(ny);
    // Zero by zero is reported as Overflow, and another number by zero as DivisionByZero.
    if (dy == 0)
        raise(dx == 0 ? err::Overflow : err::DivisionByZero);
    const double r = dx / dy;
    // The quotient is a Single when one side is a Single and the other is a Single or no wider
    // than Integer. A Long, Double, Currency, Date or String beside it makes it a Double.
    const auto small = [](const Num& n) { return n.rank <= RInteger || n.rank == RSingle; };
    if ((nx.rank == RSingle || ny.rank == RSingle) && small(nx) && small(ny))
        return singleResult(r);
    return doubleResult(r);
}

Value intDiv(const Value& a0, const Value& b0)
{
    const Value x = a0.scalar(), y = b0.scalar();
    if (x.isNull() || y.isNull())
        return Value::null();
    const Num nx = toIntegerOperand(x), ny = toIntegerOperand(y);
    if (ny.i == 0)
        raise(err::DivisionByZero);
    const int64_t r = nx.i / ny.i;
    const int rank = std::max(nx.rank, ny.rank);
    if (rank == RLong && r > std::numeric_limits<int32_t>::max())
        raise(err::Overflow);
    return integerResult(r, rank);
}

Value mod(const Value& a0, const Value& b0)
{
    const Value x = a0.scalar(), y = b0.scalar();
    if (x.isNull() || y.isNull())
        return Value::null();
    const Num nx = toIntegerOperand(x), ny = toIntegerOperand(y);
    if (ny.i == 0)
        raise(err::DivisionByZero);
    // The remainder takes the sign of the left operand: -7 Mod 2 is -1.
    return integerResult(nx.i % ny.i, std::max(nx.rank, ny.rank));
}

Value pow(const Value& a0, const Value& b0)
{
    const Value x = a0.scalar(), y = b0.scalar();
    if (x.isNull() || y.isNull())
        return Value::null();
    const double base = x.toDouble(), exponent = y.toDouble();
    // Tested beforehand, because std::pow would give infinity and doubleResult would report
    // Overflow instead.
    if (base == 0 && exponent < 0)
        raise(err::InvalidCall);
    const double r = std::pow(base, exponent);
    // A negative base with a fractional exponent, such as (-8) ^ 0.5, gives NaN; it is caught here
    // so that it is not reported as Overflow.
    if (std::isnan(r))
        raise(err::InvalidCall);
    return doubleResult(r);
}

Value neg(const Value& a0)
{
    const Value x = a0.scalar();
    switch (x.type()) {
    case Type::Null: return x;
    case Type::Empty: return Value::integer(0);
    case Type::Boolean:
    case Type::Byte:
    // The rank is Integer even for a Byte, so a negated Byte 5 is the Integer -5. Negating -32768
    // gives the Long 32768.
    case Type::Integer: return integerResult(-x.rawInt(), RInteger);
    // Negating the lowest Long, -2147483648, gives the Double 2147483648.
    case Type::Long: return integerResult(-x.rawInt(), RLong);
    case Type::Single: return Value::single(static_cast<float>(-x.rawDouble()));
    case Type::Double: return Value(-x.rawDouble());
    case Type::Currency:
        // The lowest 64-bit amount has no positive counterpart, so negating it would overflow.
        if (x.rawInt() == std::numeric_limits<int64_t>::min())
            raise(err::Overflow);
        return Value::currency(-x.rawInt());
    case Type::Date: return dateResult(-x.rawDouble());
    case Type::String: return doubleResult(-x.toDouble());
    default: raise(err::TypeMismatch);
    }
}

Value concat(const Value& a0, const Value& b0)
{
    const Value& a = a0.deref();
    const Value& b = b0.deref();
    if (a.type() == Type::String && b.type() == Type::String) {
        // The length is checked before the join allocates anything.
        checkStringLength(a.rawString().size() + b.rawString().size());
        return Value(a.rawString() + b.rawString());
    }
    const Value x = a.scalar(), y = b.scalar();
    // Only two Nulls give Null; a single Null joins as empty text, so Null & "a" is "a".
    if (x.isNull() && y.isNull())
        return Value::null();
    const std::u16string left = x.isNull() ? std::u16string() : x.toString();
    const std::u16string right = y.isNull() ? std::u16string() : y.toString();
    checkStringLength(left.size() + right.size());
    // Exactly as long as the two: a script's memory holds no room it does not use.
    std::u16string r;
    r.reserve(left.size() + right.size());
    r.append(left).append(right);
    return Value(std::move(r));
}

Value notOp(const Value& a0)
{
    const Value x = a0.scalar();
    switch (x.type()) {
    case Type::Null: return x;
    case Type::Boolean: return Value(x.rawInt() == 0);
    // Empty counts as the Integer 0, whose complement is -1.
    case Type::Empty: return Value::integer(-1);
    // The cast keeps the low eight bits: Not of a Byte 5 is 250.
    case Type::Byte: return Value::byte(static_cast<uint8_t>(~x.rawInt()));
    case Type::Integer: return Value::integer(static_cast<int16_t>(~x.rawInt()));
    case Type::String:
        // The words True and False, in any case, are negated as Booleans; other text is converted
        // to a number first, so Not "5" is the Long -6.
        if (compareText(x.rawString(), u"True", true) == 0 || compareText(x.rawString(), u"False", true) == 0)
            return Value(!x.toBool());
        return Value(static_cast<int32_t>(~x.toInt32()));
    default: return Value(static_cast<int32_t>(~x.toInt32()));
    }
}

Value andOp(const Value& a, const Value& b)
{
    const Value& x = a.deref();
    const Value& y = b.deref();
    // A shortcut for two Booleans, with the same answer logic would give. Both operands are
    // already values here, so nothing is skipped in evaluating them.
    if (x.type() == Type::Boolean && y.type() == Type::Boolean)
        return Value(x.rawInt() != 0 && y.rawInt() != 0);
    return logic(Logic::And, x, y);
}

Value orOp(const Value& a, const Value& b)
{
    const Value& x = a.deref();
    const Value& y = b.deref();
    if (x.type() == Type::Boolean && y.type() == Type::Boolean)
        return Value(x.rawInt() != 0 || y.rawInt() != 0);
    return logic(Logic::Or, x, y);
}

Value xorOp(const Value& a, const Value& b)
{
    return logic(Logic::Xor, a, b);
}

Value eqvOp(const Value& a, const Value& b)
{
    return logic(Logic::Eqv, a, b);
}

Value impOp(const Value& a, const Value& b)
{
    return logic(Logic::Imp, a, b);
}

int compare(const Value& a0, const Value& b0, bool textCompare)
{
    const Value& a = a0.deref();
    const Value& b = b0.deref();
    int r;
    if (plainOrder(a, b, textCompare, r))
        return r;
    const Value x = a.scalar(), y = b.scalar();
    // Null has no place in a plain order, so it raises; cmpTruth answers -1 for the same operands
    // instead.
    if (x.isNull() || y.isNull())
        raise(err::InvalidNull);
    return compareScalars(x, y, textCompare);
}

// Answers 1 for true, 0 for false and -1 when a Null makes the comparison Null, so a caller can
// branch without building a Value.
int cmpTruth(CmpOp op, const Value& a0, const Value& b0, bool textCompare)
{
    const Value& a = a0.deref();
    const Value& b = b0.deref();
    // -2 means the quick numeric comparison does not cover these operands; other answers are
    // final.
    if (const int quick = numberCmpTruth(op, a, b); quick != -2)
        return quick;
    return otherCmpTruth(op, a, b, textCompare);
}

// The slower half of cmpTruth, which passes operands it has already dereferenced. Strings and
// plain numbers are ordered directly, and the rest are reduced to scalars, where objects get their
// value and Null shows up.
int otherCmpTruth(CmpOp op, const Value& a, const Value& b, bool textCompare)
{
    int r;
    if (!plainOrder(a, b, textCompare, r)) {
        const Value x = a.scalar(), y = b.scalar();
        if (x.isNull() || y.isNull())
            return -1;
        r = compareScalars(x, y, textCompare);
    }
    return orderTruth(op, r);
}

Value cmp(CmpOp op, const Value& a, const Value& b, bool textCompare)
{
    const int t = cmpTruth(op, a, b, textCompare);
    // Turns the three-way answer into a script value: negative becomes Null, the rest a Boolean.
    return t < 0 ? Value::null() : Value(t == 1);
}

bool conditionTrue(const Value& v)
{
    const Value& x = v.deref();
    if (x.type() == Type::Boolean)
        return x.rawInt() != 0;
    const Value s = x.scalar();
    // A Null condition counts as false rather than raising.
    return !s.isNull() && s.toBool();
}

bool is(const Value& a0, const Value& b0)
{
    const Value& a = a0.deref();
    const Value& b = b0.deref();
    if (a.type() != Type::Object || b.type() != Type::Object)
        raise(err::ObjectRequired);
    const auto& x = a.rawObject();
    const auto& y = b.rawObject();
    // Covers the same object on both sides and also two null references, so Nothing Is Nothing is
    // True.
    if (x == y)
        return true;
    if (!x || !y)
        return false;
    // Two different wrappers around one platform object count as the same object. The null test
    // keeps two objects without a dispatch interface from matching each other.
    const auto* dx = x->dispatch();
    return dx != nullptr && dx == y->dispatch();
}

} // namespace vbs
