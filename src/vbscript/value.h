#pragma once
// The script engine's values: a variant of Empty, Null, Boolean, Byte, Integer, Long, Single,
// Double, Currency, Date, String, Object (or Nothing) and Array, with the language's conversions,
// operators and comparisons. Numbers and the subtype tag live inline; a string's characters are
// one Text shared by every value that holds them (a copy costs a count; the one holder of a Text
// may append to it in place); objects and arrays are held by shared_ptr, so copying a Value never
// allocates. Strings and arrays made while a script runs are charged to its memory meter
// (memory_meter.h).
//
// A Value may also be a reference to a variable (a ByRef argument): every conversion, operator
// and accessor below looks through it; `deref()` gives the variable itself.

#include "vbscript/errors.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
class Dispatch;
class Variant;
} // namespace platform

namespace vbs {

class Object;
class Array;
class DispatchObject;
class MemoryMeter;

// A string's characters and the count of the values that share them.
struct Text {
    std::u16string str;
    std::atomic<int32_t> refs{1};
    MemoryMeter* meter = nullptr;   // charged with `charged` bytes, or none
    size_t charged = 0;
};

// The most a script may build: a string of 16 M characters (32 MB) and an array of 4 M elements
// (96 MB), far beyond a trading script's tables and texts. Past them the engine raises 7
// "Out of memory" before it allocates anything.
inline constexpr size_t kMaxStringLength = size_t{1} << 24;
inline constexpr size_t kMaxArrayElements = size_t{1} << 22;
// Raises 7 when a string of that many characters would pass the limit, and stops the script as
// its memory meter does when the new string would take it past its bound: a step that makes a
// string asks before it allocates (a concatenation of two texts near the bound would otherwise
// make the whole of its result before the meter saw it).
void checkStringLength(size_t length);

// The subtypes, numbered as VarType() reports them.
enum class Type : uint16_t {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Object = 9,
    Error = 10,    // a missing optional argument
    Boolean = 11,
    Variant = 12,  // the element type of an array, with Array
    Byte = 17,
    Array = 8192,
    Ref = 0x4000,  // internal: a reference to a variable; never seen by a script
};

class Value {
public:
    Value() noexcept : type_(Type::Empty) { u_.i = 0; }
    Value(bool v) noexcept : type_(Type::Boolean) { u_.i = v ? -1 : 0; }   // True is -1
    Value(int32_t v) noexcept : type_(Type::Long) { u_.i = v; }
    Value(double v) noexcept : type_(Type::Double) { u_.d = v; }
    Value(std::u16string v);
    Value(std::u16string_view v);
    Value(const char16_t* v);
    // No silent conversions from other integer widths or pointers: use the factories.
    Value(long) = delete;
    Value(long long) = delete;
    Value(const char*) = delete;
    template <class T>
    Value(T*) = delete;

    // Numbers copy as their bits, inline; strings, objects and arrays go the long way.
    Value(const Value& other) : type_(other.type_)
    {
        if (holdsResource(type_)) {
            type_ = Type::Empty;
            copyFrom(other);
        } else {
            u_.i = other.u_.i;
        }
    }
    Value(Value&& other) noexcept : type_(other.type_)
    {
        if (holdsResource(type_)) {
            type_ = Type::Empty;
            moveFrom(std::move(other));
        } else {
            u_.i = other.u_.i;
        }
    }
    Value& operator=(const Value& other)
    {
        if (!holdsResource(type_) && !holdsResource(other.type_)) {
            type_ = other.type_;
            u_.i = other.u_.i;
            return *this;
        }
        return assign(other);
    }
    Value& operator=(Value&& other) noexcept
    {
        if (!holdsResource(type_) && !holdsResource(other.type_)) {
            type_ = other.type_;
            u_.i = other.u_.i;
            return *this;
        }
        return assign(std::move(other));
    }
    ~Value()
    {
        if (holdsResource(type_))
            destroy();
    }

    static Value empty() { return {}; }
    static Value null();
    static Value missing();                         // an optional argument left out
    static Value boolean(bool v) { return Value(v); }
    static Value byte(uint8_t v);
    static Value integer(int16_t v)
    {
        Value r;
        r.type_ = Type::Integer;
        r.u_.i = v;
        return r;
    }
    static Value longInt(int32_t v) { return Value(v); }
    static Value single(float v);
    static Value dbl(double v) { return Value(v); }
    static Value currency(int64_t scaled);          // the amount times 10,000
    static Value date(double oleDate);              // days since 1899-12-30, time as the fraction
    static Value string(std::u16string v) { return Value(std::move(v)); }
    static Value object(std::shared_ptr<Object> o); // null: Nothing
    static Value nothing();
    static Value array(std::shared_ptr<Array> a);
    static Value byRef(Value* variable);            // a ByRef argument's cell

    // The subtype (a reference's target's); VarType() as the language reports it (an array is
    // 8192 + 12); TypeName() ("Long", "String", "Nothing", "Variant()", an object's class ...).
    Type type() const { return type_ == Type::Ref ? u_.ref->type() : type_; }
    int32_t varType() const;
    std::u16string typeName() const;

    bool isEmpty() const { return type() == Type::Empty; }
    bool isNull() const { return type() == Type::Null; }
    bool isMissing() const { return type() == Type::Error; }
    bool isObject() const { return type() == Type::Object; }
    bool isNothing() const;
    bool isArray() const { return type() == Type::Array; }
    bool isString() const { return type() == Type::String; }
    bool isNumeric() const;   // Byte, Integer, Long, Single, Double, Currency (not Boolean/Date)
    bool isRef() const { return type_ == Type::Ref; }

    // The variable a reference names (itself when it is not a reference).
    const Value& deref() const { return type_ == Type::Ref ? *u_.ref : *this; }
    Value& deref() { return type_ == Type::Ref ? *u_.ref : *this; }
    // The value as an assignment stores it: a reference's target, an array copied (dynamic).
    Value copied() const;

    // A number stored in place, as assigning a Value made of it would store it but without the
    // temporary to make and destroy (a compiled sum or a host's number writes its cell so).
    void setInteger(int16_t v) { setNumber(Type::Integer, v); }
    void setLong(int32_t v) { setNumber(Type::Long, v); }
    void setDouble(double v)
    {
        if (holdsResource(type_) || type_ == Type::Ref)
            *this = Value(v);
        else
            type_ = Type::Double, u_.d = v;
    }

    // The subtype and the number of a value known not to be a reference (a variable's cell that
    // never holds one, or what deref() gave): no look through a reference, which the compiled
    // form's operands would otherwise pay at every read.
    Type plainType() const { return type_; }
    int64_t plainInt() const { return u_.i; }
    double plainDouble() const { return u_.d; }

    // Raw access to a value already known to have the subtype (no conversion, no checks).
    int64_t rawInt() const { return deref().u_.i; }      // Boolean (0/-1), Byte, Integer, Long, Currency
    double rawDouble() const { return deref().u_.d; }    // Single, Double, Date
    const std::u16string& rawString() const { return deref().u_.s->str; }
    // Appends text to a String value, in place when no other value shares its characters; its
    // buffer grows as std::u16string's does, so a text built by appending costs time linear in
    // its length.
    void appendString(std::u16string_view more);
    const std::shared_ptr<Object>& rawObject() const { return deref().u_.o; }
    const std::shared_ptr<Array>& rawArray() const { return deref().u_.a; }

    // Conversions by the language's rules (CBool, CInt, CLng, CDbl, CCur, CDate, CStr ...):
    // Empty is 0/""/False; Null raises 94; text that is not a number raises 13; out of range
    // raises 6; an object gives its default member's value.
    bool toBool() const;
    uint8_t toByte() const;
    int16_t toInt16() const;   // banker's rounding
    int32_t toInt32() const;   // banker's rounding
    float toSingle() const;
    double toDouble() const;
    int64_t toCurrency() const; // times 10,000, rounded to even
    double toDate() const;
    std::u16string toString() const;
    // The object of an Object value; Nothing raises 91, another subtype 424.
    std::shared_ptr<Object> toObject() const;
    // The array of an Array value; another subtype raises 13.
    std::shared_ptr<Array> toArray() const;

    // A scalar (for an object: its default member's value); arrays raise 13.
    Value scalar() const;
    // Numeric subtypes for arithmetic: Empty -> Integer 0, Boolean -> Integer, String -> Double
    // (13 when not a number), Date -> Double; Null stays Null.
    Value toNumber() const;

private:
    void setNumber(Type t, int64_t v)
    {
        if (holdsResource(type_) || type_ == Type::Ref) {
            *this = Value();
        }
        type_ = t;
        u_.i = v;
    }
    static constexpr bool holdsResource(Type t)
    {
        return t == Type::String || t == Type::Object || t == Type::Array;
    }
    Value& assign(const Value& other);
    Value& assign(Value&& other) noexcept;
    Value copiedAt(int nesting) const;
    void destroy() noexcept;
    void copyFrom(const Value& other);
    void moveFrom(Value&& other) noexcept;

    Type type_;
    union U {
        U() : i(0) {}
        ~U() {}
        int64_t i;
        double d;
        Text* s;
        std::shared_ptr<Object> o;
        std::shared_ptr<Array> a;
        Value* ref;
    } u_;
};

// Operators, with the language's result subtypes (Integer overflowing to Long, Long to Double,
// Byte to Integer; Null in, Null out; Empty as 0 or "").
Value add(const Value& a, const Value& b);
Value sub(const Value& a, const Value& b);
Value mul(const Value& a, const Value& b);
Value div(const Value& a, const Value& b);
Value intDiv(const Value& a, const Value& b);
Value mod(const Value& a, const Value& b);
Value pow(const Value& a, const Value& b);
Value neg(const Value& a);
Value concat(const Value& a, const Value& b);
Value notOp(const Value& a);
Value andOp(const Value& a, const Value& b);
Value orOp(const Value& a, const Value& b);
Value xorOp(const Value& a, const Value& b);
Value eqvOp(const Value& a, const Value& b);
Value impOp(const Value& a, const Value& b);

enum class CmpOp { Eq, Ne, Lt, Le, Gt, Ge };
// A comparison: Boolean, or Null when either side is Null. Two numbers by value, two strings in
// binary or text order (textCompare), a number and a string: the number is less; Empty as 0 or "".
Value cmp(CmpOp op, const Value& a, const Value& b, bool textCompare = false);
// The same comparison as 1 (True), 0 (False) or -1 (Null), without a Value.
int cmpTruth(CmpOp op, const Value& a, const Value& b, bool textCompare = false);
// cmpTruth's rest, for two values (not references) that numberCmpTruth declined: a caller that
// judged the pair in place goes on here without checking it again.
int otherCmpTruth(CmpOp op, const Value& a, const Value& b, bool textCompare = false);
// An order (-1, 0, 1) as the comparison's truth: 1 (True) or 0 (False).
inline int orderTruth(CmpOp op, int r)
{
    switch (op) {
    case CmpOp::Eq: return r == 0;
    case CmpOp::Ne: return r != 0;
    case CmpOp::Lt: return r < 0;
    case CmpOp::Le: return r <= 0;
    case CmpOp::Gt: return r > 0;
    case CmpOp::Ge: return r >= 0;
    }
    return 0;
}
// The order (-1, 0, 1) of two Doubles, or of two Integers or Longs, neither a reference; -2 for
// any other pair. NaN is equal to anything, as cmpTruth has it.
inline int plainNumberOrder(const Value& a, const Value& b)
{
    const Type ta = a.plainType(), tb = b.plainType();
    if (ta == Type::Double && tb == Type::Double) {
        const double x = a.plainDouble(), y = b.plainDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if ((ta == Type::Integer || ta == Type::Long) && (tb == Type::Integer || tb == Type::Long)) {
        const int64_t x = a.plainInt(), y = b.plainInt();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return -2;
}
// cmpTruth of two Doubles, or of two Integers or Longs, without a call (a quote callback's
// comparisons are those); -2 for any other pair, which cmpTruth judges.
inline int numberCmpTruth(CmpOp op, const Value& a, const Value& b)
{
    const int r = plainNumberOrder(a.deref(), b.deref());
    return r == -2 ? -2 : orderTruth(op, r);
}
enum class ArithOp { Add, Sub, Mul };
// a op b of two Integers or Longs (an Integer result overflowing to Long, a Long one to Double)
// or of two Doubles, neither a reference, without a call; false for any other pair and for a
// Double that overflows, which the operator (add, sub, mul: this is their first step) judges.
// Both are read before out is written, so out may be one of them.
inline bool plainNumberArith(ArithOp op, const Value& a, const Value& b, Value& out)
{
    const Type ta = a.plainType(), tb = b.plainType();
    if ((ta == Type::Integer || ta == Type::Long) && (tb == Type::Integer || tb == Type::Long)) {
        const int64_t x = a.plainInt(), y = b.plainInt();
        const int64_t r = op == ArithOp::Add ? x + y : op == ArithOp::Sub ? x - y : x * y;
        if (ta == Type::Integer && tb == Type::Integer && r >= INT16_MIN && r <= INT16_MAX)
            out.setInteger(static_cast<int16_t>(r));
        else if (r >= INT32_MIN && r <= INT32_MAX)
            out.setLong(static_cast<int32_t>(r));
        else
            out.setDouble(static_cast<double>(r));
        return true;
    }
    if (ta == Type::Double && tb == Type::Double) {
        const double x = a.plainDouble(), y = b.plainDouble();
        const double r = op == ArithOp::Add ? x + y : op == ArithOp::Sub ? x - y : x * y;
        if (!std::isfinite(r))
            return false;
        out.setDouble(r);
        return true;
    }
    return false;
}
// plainNumberArith of values that may be references.
inline bool numberArith(ArithOp op, const Value& a, const Value& b, Value& out)
{
    return plainNumberArith(op, a.deref(), b.deref(), out);
}
// The order of two non-Null values: -1, 0 or 1 (Null raises 94).
int compare(const Value& a, const Value& b, bool textCompare = false);
// The truth of a condition (If, While, Do ... Until): Null counts as False, anything else by
// CBool rules.
bool conditionTrue(const Value& v);

// Object identity (`Is`): both sides must be objects or Nothing, else 424.
bool is(const Value& a, const Value& b);

// A script-visible object. Members are found by name, case-insensitively.
class Object {
public:
    virtual ~Object() = default;
    virtual std::u16string typeName() const = 0;
    // A property's value or a method's result; an empty name is the default member. Unknown
    // members raise 438.
    virtual Value get(std::u16string_view name, std::span<Value> args);
    // Assigns a property (isSet: by Set); unknown members raise 438.
    virtual void put(std::u16string_view name, std::span<Value> args, const Value& v, bool isSet);
    // Calls a method (result may be null when the caller discards it); false when the object has
    // no such member, so the caller raises 438.
    virtual bool call(std::u16string_view name, std::span<Value> args, Value* result);
    // The elements For Each visits; raises 451 unless the object is a collection.
    virtual std::vector<Value> items();
    // Whether put can assign the member (a property passed by reference is written back only then).
    virtual bool writable(std::u16string_view name) const;
    // The dispatch object behind a platform object (null for other objects).
    virtual platform::Dispatch* dispatch() const { return nullptr; }
    // The host object's face, for a member call that skips the general path (null for others).
    virtual DispatchObject* host() { return nullptr; }
};

// A script array: up to 60 dimensions, each with bounds (lower bound 0), its elements in one
// vector with the first index varying fastest. Made while a script runs, its elements' bytes are
// charged to the script's memory meter before they are allocated.
class Array {
public:
    Array();                                                   // a dynamic array with no elements
    Array(std::vector<int32_t> upperBounds, bool fixed);       // Dim a(3, 4): fixed
    Array(const Array& other);                                 // the same elements, copied
    Array& operator=(const Array&) = delete;
    ~Array();
    static std::shared_ptr<Array> fromValues(std::vector<Value> values); // one dimension, 0..n-1

    bool fixed() const { return fixed_; }
    size_t dimensions() const { return upper_.size(); }
    // Bounds of a 1-based dimension; a dimension that does not exist raises 9.
    int32_t lbound(size_t dimension = 1) const;
    int32_t ubound(size_t dimension = 1) const;
    size_t size() const { return elements_.size(); }

    // The element at the indices (numbers, converted by CLng rules); wrong count or out of
    // range raises 9.
    Value& at(std::span<const Value> indices);
    Value& at(std::span<const int32_t> indices);
    Value& operator[](size_t flat) { return elements_[flat]; }
    const Value& operator[](size_t flat) const { return elements_[flat]; }
    std::vector<Value>& elements() { return elements_; }
    const std::vector<Value>& elements() const { return elements_; }

    // ReDim: a fixed array raises 10; with preserve only the last dimension may change (else 9)
    // and the elements in both shapes keep their values.
    void redim(std::vector<int32_t> upperBounds, bool preserve);
    // Erase: a fixed array's elements become Empty again; a dynamic one is freed.
    void erase();
    // A copy made by assignment is dynamic whatever its source was.
    void makeDynamic() { fixed_ = false; }

    // While an element is passed by reference the array is pinned: ReDim and Erase raise 10
    // ("This array is fixed or temporarily locked") instead of moving the element.
    void pin() { ++pins_; }
    void unpin() { --pins_; }

private:
    void replace(std::vector<int32_t> upperBounds, std::vector<Value> elements);
    // Charges the bytes of `count` elements to the meter, before they are made.
    void chargeFor(size_t count);
    // The meter charged for the elements held now; what was charged beyond that is given back.
    void settle();
    // A constructor's elements made by fill, then settled.
    template <class Fn>
    void made(Fn&& fill);

    std::vector<int32_t> upper_;
    std::vector<Value> elements_;
    bool fixed_ = false;
    int pins_ = 0;
    MemoryMeter* meter_ = nullptr;
    size_t charged_ = 0;
};

// Values to and from the platform's automation variants, for calls into dispatch objects. A
// dispatch object becomes the Object `wrap` makes of it (Nothing when null; without wrap, 13).
using DispatchWrap = std::function<std::shared_ptr<Object>(platform::Dispatch*)>;
Value fromVariant(const platform::Variant& v, const DispatchWrap& wrap = {});
// An object must be one with a dispatch() (else 13); an array must hold dates.
platform::Variant toVariant(const Value& v);

} // namespace vbs
