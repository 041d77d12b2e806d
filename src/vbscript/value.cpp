/*
 * Implements the parts of Value that need more than copying bits: making, sharing and releasing
 * strings, objects and arrays, and converting between subtypes. A string's characters sit in a
 * counted Text, charged to the current memory meter when made and given back when the last holder
 * lets go. Conversions first look through a reference with deref(), then switch on the subtype.
 * Text goes through the number or date parser, and an object through its default member, whose
 * value is then converted in its place. Failures are raised as the language's errors.
 */
#include "vbscript/value.h"

#include "vbscript/dates.h"
#include "vbscript/memory_meter.h"
#include "vbscript/numtext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

namespace vbs {

namespace {

// Counts capacity, not length, since that is what the buffer really holds: room for 100 characters
// counts as 200 bytes plus the Text itself.
size_t bytesOf(size_t capacity)
{
    return sizeof(Text) + capacity * sizeof(char16_t);
}

size_t bytesOf(const Text& t)
{
    return bytesOf(t.str.capacity());
}

// The characters in a Text of their own, charged to the running script's meter.
Text* newText(std::u16string&& characters)
{
    // Made before it is charged, because only the finished string shows its real capacity. If the
    // charge throws, nothing else owns the Text yet, so it is deleted here.
    auto* t = new Text{std::move(characters)};
    if (MemoryMeter* meter = MemoryMeter::current()) {
        const size_t bytes = bytesOf(*t);
        try {
            meter->charge(bytes);
        } catch (...) {
            delete t;
            throw;
        }
        // Set only after the charge succeeded, so release() gives back exactly what was taken. The
        // Text keeps a plain pointer, so the meter must outlive every Text charged to it.
        t->meter = meter;
        t->charged = bytes;
    }
    return t;
}

// Drops one holder's count. fetch_sub returns the count from before, so 1 means this was the last
// holder. The acquire-release order makes other threads' earlier use of the Text finish before it
// is deleted.
void release(Text* t) noexcept
{
    if (t->refs.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    if (t->meter)
        t->meter->discharge(t->charged);
    delete t;
}

} // namespace

// Only asks and charges nothing: the charge comes in newText() or appendString() once the
// characters exist. The limit is tested first, so bytesOf() works on a bounded length.
void checkStringLength(size_t length)
{
    if (length > kMaxStringLength)
        raise(err::OutOfMemory);
    if (MemoryMeter* meter = MemoryMeter::current())
        meter->ensureRoom(bytesOf(length));
}

Value::Value(std::u16string v) : type_(Type::Empty)
{
    // The value stays Empty until the Text exists, so a charge that throws leaves no String tag
    // over a missing pointer.
    u_.s = newText(std::move(v));
    type_ = Type::String;
}

Value::Value(std::u16string_view v) : Value(std::u16string(v))
{
}

// The value, or the variable it refers to, must already be a String: the Text pointer is read
// without testing the subtype. A shared Text is never changed in place, as its other holders would
// see the new characters.
void Value::appendString(std::u16string_view more)
{
    Value& v = deref();
    Text* t = v.u_.s;
    if (t->refs.load(std::memory_order_acquire) != 1) {
        // Shared: this value gets characters of its own.
        checkStringLength(t->str.size() + more.size());
        std::u16string own;
        own.reserve(t->str.size() + more.size());
        own.append(t->str).append(more);
        v = Value(std::move(own));
        return;
    }
    // Grown here, to twice its room but no more than the longest string, so the new block is known,
    // and asked for, before it is allocated: it is made while the old one is still held.
    const size_t length = t->str.size() + more.size();
    if (length > t->str.capacity()) {
        // Doubling keeps repeated small appends cheap. With room for 100 full and 1 more
        // character, length is 101 and the new room 200; with 150 more, length is 250 and wins
        // over 200.
        const size_t capacity = std::max(length, std::min(2 * t->str.capacity(), kMaxStringLength));
        if (t->meter)
            t->meter->ensureRoom(bytesOf(capacity));
        // The old buffer moves into grown by the swap and is freed at the end of this block,
        // before the new text is added.
        std::u16string grown;
        grown.reserve(capacity);
        grown.append(t->str);
        t->str.swap(grown);
    }
    t->str.append(more);
    // Only the growth is charged: a Text charged for room for 100 characters that now has room for
    // 200 pays 200 bytes more. charged then holds the full total again for release().
    if (t->meter && bytesOf(*t) > t->charged) {
        const size_t bytes = bytesOf(*t);
        t->meter->charge(bytes - t->charged);
        t->charged = bytes;
    }
}

// A null pointer gives a String of length 0, not Empty.
Value::Value(const char16_t* v) : Value(std::u16string_view(v != nullptr ? v : u""))
{
}

// Reached from the inline operator= when either side holds a string, object or array. It replaces
// this value itself, even when that is a reference; it does not write through to the variable. Two
// strings just swap counts, taking the new one before dropping the old.
Value& Value::assign(const Value& other)
{
    if (this != &other) {
        if (type_ == Type::String && other.type_ == Type::String) {
            // The other's characters shared; this value's own go when no one else holds them.
            Text* old = u_.s;
            u_.s = other.u_.s;
            u_.s->refs.fetch_add(1, std::memory_order_relaxed);
            release(old);
            return *this;
        }
        Value copy(other);       // other may live inside this value's array or object
        Value old(std::move(*this));   // released once this value holds the new one
        moveFrom(std::move(copy));
    }
    return *this;
}

Value& Value::assign(Value&& other) noexcept
{
    if (this != &other) {
        // When this value holds an array and other is one of its elements, keep holds the array
        // alive until other has been moved out.
        Value keep(std::move(*this));   // released after the move, in case other lives inside it
        moveFrom(std::move(other));
    }
    return *this;
}

// The union runs no destructors by itself, so the active shared_ptr is destroyed by hand. The
// value ends as a valid Empty, so a second destroy() does nothing.
void Value::destroy() noexcept
{
    switch (type_) {
    case Type::String: release(u_.s); break;
    case Type::Object: u_.o.~shared_ptr(); break;
    case Type::Array: u_.a.~shared_ptr(); break;
    default: break;
    }
    type_ = Type::Empty;
    u_.i = 0;
}

// This value must hold no resource on entry, since the union is overwritten without a release. A
// Ref copies only the pointer, so both name the same variable.
void Value::copyFrom(const Value& other)
{
    switch (other.type_) {
    case Type::String:
        u_.s = other.u_.s;
        // Relaxed order is enough, as other already holds a count and the Text cannot go away
        // meanwhile.
        u_.s->refs.fetch_add(1, std::memory_order_relaxed);
        break;
    case Type::Object: new (&u_.o) std::shared_ptr<Object>(other.u_.o); break;
    case Type::Array: new (&u_.a) std::shared_ptr<Array>(other.u_.a); break;
    case Type::Ref: u_.ref = other.u_.ref; break;
    default: u_.i = other.u_.i; break;
    }
    type_ = other.type_;
}

// Needs a target without a resource, like copyFrom(), and leaves other Empty. A moved-from
// shared_ptr is still an object to be destroyed, which the destroy() at the end does.
void Value::moveFrom(Value&& other) noexcept
{
    switch (other.type_) {
    case Type::String:
        u_.s = other.u_.s;
        type_ = Type::String;
        other.type_ = Type::Empty;   // the Text moves over: nothing to release
        other.u_.i = 0;
        return;
    case Type::Object: new (&u_.o) std::shared_ptr<Object>(std::move(other.u_.o)); break;
    case Type::Array: new (&u_.a) std::shared_ptr<Array>(std::move(other.u_.a)); break;
    case Type::Ref: u_.ref = other.u_.ref; break;
    default: u_.i = other.u_.i; break;
    }
    type_ = other.type_;
    other.destroy();
}

Value Value::null()
{
    Value v;
    v.type_ = Type::Null;
    return v;
}

Value Value::missing()
{
    Value v;
    v.type_ = Type::Error;
    return v;
}

Value Value::byte(uint8_t b)
{
    Value v;
    v.type_ = Type::Byte;
    v.u_.i = b;
    return v;
}

Value Value::single(float f)
{
    Value v;
    v.type_ = Type::Single;
    // Kept widened in the double slot, which loses nothing, so Single shares the Double code
    // paths.
    v.u_.d = f;
    return v;
}

// The amount is an integer count of ten-thousandths: 12.5 is passed as 125000.
Value Value::currency(int64_t scaled)
{
    Value v;
    v.type_ = Type::Currency;
    v.u_.i = scaled;
    return v;
}

// The range is not tested here but when toDate() reads it. For example, 1.25 is 1899-12-31 06:00.
Value Value::date(double oleDate)
{
    Value v;
    v.type_ = Type::Date;
    v.u_.d = oleDate;
    return v;
}

Value Value::object(std::shared_ptr<Object> o)
{
    Value v;
    new (&v.u_.o) std::shared_ptr<Object>(std::move(o));
    v.type_ = Type::Object;
    return v;
}

Value Value::nothing()
{
    return object(nullptr);
}

Value Value::array(std::shared_ptr<Array> a)
{
    Value v;
    new (&v.u_.a) std::shared_ptr<Array>(std::move(a));
    v.type_ = Type::Array;
    return v;
}

// The variable is not owned and must outlive the reference. It should not be a reference itself,
// as deref() follows a single step.
Value Value::byRef(Value* variable)
{
    Value v;
    v.type_ = Type::Ref;
    v.u_.ref = variable;
    return v;
}

bool Value::isNothing() const
{
    const Value& v = deref();
    return v.type_ == Type::Object && !v.u_.o;
}

namespace {

// An object's default member, read until it is not an object (a bounded chain).
Value defaultValue(const Value& v)
{
    Value cur = v.deref();
    for (int depth = 0; cur.type() == Type::Object; ++depth) {
        const std::shared_ptr<Object>& o = cur.rawObject();
        if (!o)
            raise(err::ObjectNotSet);
        // An object that gives itself as its default member is read 17 times, at depths 0 to 16,
        // and then raises a type mismatch instead of looping forever.
        if (depth > 16)
            raise(err::TypeMismatch);
        // Held apart from cur, because assigning to cur may release the object that was just read.
        // copied() also turns a returned reference into the variable's value, so the next turn
        // sees no Ref.
        Value next = o->get(u"", {});
        cur = next.copied();
    }
    return cur;
}

double stringToDouble(const std::u16string& s)
{
    const ParsedNumber n = parseNumber(s);
    if (n.status == ParsedNumber::TooLarge)
        raise(err::Overflow);
    if (n.status != ParsedNumber::Ok)
        raise(err::TypeMismatch);
    return n.value;
}

// Rounds half to even, as CInt, CLng and CCur do.
double roundEven(double d)
{
    // nearbyint follows the current rounding mode; the default one sends ties to the even
    // neighbour: 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(d);
}

template <class Int>
Int toIntChecked(double d)
{
    // NaN needs its own test, since both range comparisons below are false for it.
    if (std::isnan(d))
        raise(err::Overflow);
    // Rounded before the range test: for int16_t, 32767.4 becomes 32767 and passes, while 32767.5
    // becomes 32768 and overflows.
    const double r = roundEven(d);
    if (r < static_cast<double>(std::numeric_limits<Int>::min()) || r > static_cast<double>(std::numeric_limits<Int>::max()))
        raise(err::Overflow);
    return static_cast<Int>(r);
}

} // namespace

int32_t Value::varType() const
{
    const Value& v = deref();
    if (v.type_ == Type::Array)
        return static_cast<int32_t>(Type::Array) + static_cast<int32_t>(Type::Variant);
    return static_cast<int32_t>(v.type_);
}

std::u16string Value::typeName() const
{
    const Value& v = deref();
    switch (v.type_) {
    case Type::Empty: return u"Empty";
    case Type::Null: return u"Null";
    case Type::Integer: return u"Integer";
    case Type::Long: return u"Long";
    case Type::Single: return u"Single";
    case Type::Double: return u"Double";
    case Type::Currency: return u"Currency";
    case Type::Date: return u"Date";
    case Type::String: return u"String";
    case Type::Object: return v.u_.o ? v.u_.o->typeName() : u"Nothing";
    case Type::Error: return u"Error";
    case Type::Boolean: return u"Boolean";
    case Type::Byte: return u"Byte";
    case Type::Array: return u"Variant()";
    default: return u"Unknown";
    }
}

// Judges the subtype alone: a String such as "12" gives false, and an object's default member is
// not read.
bool Value::isNumeric() const
{
    switch (type()) {
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
    case Type::Single:
    case Type::Double:
    case Type::Currency: return true;
    default: return false;
    }
}

Value Value::copied() const
{
    return copiedAt(0);
}

Value Value::copiedAt(int nesting) const
{
    // Arrays inside arrays are copied (and later freed) by recursion: a script nesting them
    // deeper than any table needs gets "Out of stack space" instead of overflowing the stack.
    constexpr int kMaxNesting = 100;
    const Value& v = deref();
    if (v.type_ == Type::Array && v.u_.a) {
        if (nesting >= kMaxNesting)
            raise(err::OutOfStack);
        // Copying the Array copies its Values, and a nested array's Value only shares its pointer.
        // The loop gives each nested array a copy of its own, or a change in the copy would show
        // in the source. Objects stay shared.
        auto copy = std::make_shared<Array>(*v.u_.a);
        copy->makeDynamic();
        for (Value& e : copy->elements())
            if (e.type_ == Type::Array)
                e = e.copiedAt(nesting + 1);
        return array(std::move(copy));
    }
    return v;
}

Value Value::scalar() const
{
    const Value& v = deref();
    if (v.type_ == Type::Object)
        return defaultValue(v);
    if (v.type_ == Type::Array)
        raise(err::TypeMismatch);
    return v;
}

Value Value::toNumber() const
{
    const Value& v = deref();
    switch (v.type_) {
    case Type::Empty: return integer(0);
    case Type::Null: return null();
    case Type::Boolean: return integer(static_cast<int16_t>(v.u_.i));
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
    case Type::Single:
    case Type::Double:
    case Type::Currency: return v;
    case Type::Date: return dbl(v.u_.d);
    case Type::String: return dbl(stringToDouble(v.u_.s->str));
    // defaultValue() never returns an object, so this recursion goes one level deep; the same
    // holds in the other conversions.
    case Type::Object: return defaultValue(v).toNumber();
    default: raise(err::TypeMismatch);
    }
}

double Value::toDouble() const
{
    const Value& v = deref();
    switch (v.type_) {
    case Type::Double:
    case Type::Single:
    case Type::Date: return v.u_.d;
    case Type::Long:
    case Type::Integer:
    case Type::Byte:
    case Type::Boolean: return static_cast<double>(v.u_.i);
    case Type::Empty: return 0;
    case Type::Currency: return static_cast<double>(v.u_.i) / 10000.0;
    case Type::String: return stringToDouble(v.u_.s->str);
    case Type::Null: raise(err::InvalidNull);
    case Type::Object: return defaultValue(v).toDouble();
    default: raise(err::TypeMismatch);
    }
}

bool Value::toBool() const
{
    const Value& v = deref();
    switch (v.type_) {
    case Type::Boolean:
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
    // Currency is tested unscaled, so even 0.0001, stored as 1, is True.
    case Type::Currency: return v.u_.i != 0;
    case Type::Single:
    case Type::Double:
    case Type::Date: return v.u_.d != 0;
    case Type::Empty: return false;
    case Type::String: {
        // The two words are tried before the number parser. Other text counts by its number, so
        // "0" is False and "2" is True.
        if (compareText(v.u_.s->str, u"True", true) == 0)
            return true;
        if (compareText(v.u_.s->str, u"False", true) == 0)
            return false;
        return stringToDouble(v.u_.s->str) != 0;
    }
    case Type::Null: raise(err::InvalidNull);
    case Type::Object: return defaultValue(v).toBool();
    default: raise(err::TypeMismatch);
    }
}

// Every subtype but Byte is range checked, so True, which is -1, overflows.
uint8_t Value::toByte() const
{
    const Value& v = deref();
    if (v.type_ == Type::Byte)
        return static_cast<uint8_t>(v.u_.i);
    return toIntChecked<uint8_t>(toDouble());
}

int16_t Value::toInt16() const
{
    const Value& v = deref();
    if (v.type_ == Type::Integer || v.type_ == Type::Byte || v.type_ == Type::Boolean)
        return static_cast<int16_t>(v.u_.i);
    if (v.type_ == Type::Currency)
        return toIntChecked<int16_t>(roundEven(static_cast<double>(v.u_.i) / 10000.0));
    return toIntChecked<int16_t>(toDouble());
}

int32_t Value::toInt32() const
{
    const Value& v = deref();
    switch (v.type_) {
    case Type::Long:
    case Type::Integer:
    case Type::Byte:
    case Type::Boolean: return static_cast<int32_t>(v.u_.i);
    // Text and fractions round here: "2.5" gives 2, and 2147483647.5 rounds up past the largest
    // Long and overflows.
    default: return toIntChecked<int32_t>(toDouble());
    }
}

float Value::toSingle() const
{
    const Value& v = deref();
    if (v.type_ == Type::Single)
        return static_cast<float>(v.u_.d);
    const double d = toDouble();
    // Tested before the cast, because converting a double beyond float's range is undefined in
    // C++.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        raise(err::Overflow);
    return static_cast<float>(d);
}

int64_t Value::toCurrency() const
{
    const Value& v = deref();
    switch (v.type_) {
    case Type::Currency: return v.u_.i;
    case Type::Long:
    case Type::Integer:
    case Type::Byte:
    // Exact integer arithmetic: even the largest Long times 10,000 fits easily in 64 bits.
    case Type::Boolean: return v.u_.i * 10000;
    default: break;
    }
    // Ties go to even at the fourth decimal: 0.03125 scales to 312.5 and becomes 312, that is
    // 0.0312.
    const double scaled = roundEven(toDouble() * 10000.0);
    // The largest amount is 922,337,203,685,477.5807.
    if (!(std::fabs(scaled) < 9.2233720368547758e18))
        raise(err::Overflow);
    return static_cast<int64_t>(scaled);
}

double Value::toDate() const
{
    const Value& v = deref();
    double d = 0;
    switch (v.type_) {
    case Type::Date: d = v.u_.d; break;
    case Type::String: {
        // Text must be a date or a time: a number written as text is not one (IsDate agrees).
        const auto parsed = parseDate(v.u_.s->str, splitDate(localNow()).year);
        if (!parsed)
            raise(err::TypeMismatch);
        return *parsed;
    }
    default: d = toDouble(); break;
    }
    // Checks Date values and numbers; text has already returned above. Empty arrives as 0, which
    // is 1899-12-30.
    if (!dateInRange(d))
        raise(err::Overflow);
    return d;
}

std::u16string Value::toString() const
{
    const Value& v = deref();
    switch (v.type_) {
    case Type::String: return v.u_.s->str;
    case Type::Empty: return {};
    case Type::Boolean: return v.u_.i != 0 ? u"True" : u"False";
    case Type::Byte:
    case Type::Integer:
    case Type::Long: return fromAscii(std::to_string(v.u_.i));
    case Type::Double: return formatDouble(v.u_.d, 15);
    // Seven digits hide the noise of widening: a Single 0.1 is held as about 0.100000001 and still
    // prints as 0.1.
    case Type::Single: return formatDouble(v.u_.d, 7);
    case Type::Currency: return formatCurrencyPlain(v.u_.i);
    case Type::Date: return formatGeneralDate(v.u_.d);
    case Type::Null: raise(err::InvalidNull);
    case Type::Object: return defaultValue(v).toString();
    default: raise(err::TypeMismatch);
    }
}

std::shared_ptr<Object> Value::toObject() const
{
    const Value& v = deref();
    if (v.type_ != Type::Object)
        raise(err::ObjectRequired);
    if (!v.u_.o)
        raise(err::ObjectNotSet);
    return v.u_.o;
}

// Gives the shared array itself, so changes to its elements show in this value; copied() gives an
// independent one.
std::shared_ptr<Array> Value::toArray() const
{
    const Value& v = deref();
    if (v.type_ != Type::Array || !v.u_.a)
        raise(err::TypeMismatch);
    return v.u_.a;
}

} // namespace vbs
