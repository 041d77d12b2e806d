#pragma once
// Automation values: `Variant` carries the argument and result types of the dispatch interfaces
// (integers of 1 to 8 bytes, doubles, automation booleans, UTF-16 strings, addresses and
// dispatch objects). `Bstr` is the automation string: UTF-16 in char16_t.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Bstr = std::u16string;

enum VarType : uint16_t {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_DATE = 7,     // OLE date: days since 1899-12-30, the time of day as the fraction
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_BOOL = 11,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_ARRAY = 0x2000, // with an element type: a one-dimensional array, lower bound 0
    VT_BYREF = 0x4000, // an address (UI1*, I4* ...), carried untyped
};

// A local time in seconds since 1970 as an OLE date (local wall-clock time, no zone).
double toOleDate(int64_t localTime);

// The automation boolean: true is -1.
constexpr int16_t VARIANT_TRUE = -1;
constexpr int16_t VARIANT_FALSE = 0;

class Dispatch;

class Variant {
public:
    Variant() = default;
    Variant(bool v) : type_(VT_BOOL), i_(v ? VARIANT_TRUE : VARIANT_FALSE) {}
    Variant(int8_t v) : type_(VT_I1), i_(v) {}
    Variant(uint8_t v) : type_(VT_UI1), i_(v) {}
    Variant(int16_t v) : type_(VT_I2), i_(v) {}
    Variant(uint16_t v) : type_(VT_UI2), i_(v) {}
    Variant(int32_t v) : type_(VT_I4), i_(v) {}
    Variant(uint32_t v) : type_(VT_UI4), i_(v) {}
    Variant(long v) : type_(VT_I8), i_(v) {}
    Variant(long long v) : type_(VT_I8), i_(v) {}
    Variant(unsigned long v) : type_(VT_UI8), i_(static_cast<int64_t>(v)) {}
    Variant(unsigned long long v) : type_(VT_UI8), i_(static_cast<int64_t>(v)) {}
    Variant(float v) : type_(VT_R4), d_(v) {}
    Variant(double v) : type_(VT_R8), d_(v) {}
    Variant(Bstr v) : type_(VT_BSTR), s_(std::move(v)) {}
    Variant(std::u16string_view v) : type_(VT_BSTR), s_(v) {}
    Variant(const char16_t* v) : type_(VT_BSTR), s_(v != nullptr ? v : u"") {}
    Variant(Dispatch* v) : type_(VT_DISPATCH), p_(v) {}
    // No silent pointer-to-bool or narrow-text conversions: addresses go through byRef().
    template <class T>
    Variant(T*) = delete;
    Variant(const char*) = delete;

    static Variant byRef(void* address);
    static Variant null();
    // VT_ARRAY | VT_DATE: a one-dimensional array of OLE dates, lower bound 0.
    static Variant dateArray(std::vector<double> dates);

    VarType type() const { return type_; }
    bool isEmpty() const { return type_ == VT_EMPTY; }
    bool isNullOrEmpty() const { return type_ == VT_EMPTY || type_ == VT_NULL; }
    bool isNumeric() const;
    bool isArray() const { return (type_ & VT_ARRAY) != 0; }
    // The elements of an array (their type is type() without VT_ARRAY); null for other values.
    const std::vector<double>* arrayElements() const { return array_.get(); }

    // Conversions; ok (when given) tells whether the value had a type that converts. A double
    // converts to an integer cut toward zero when it lies in the integer's range; NaN, the
    // infinities and doubles outside the range give 0 and ok false. 64-bit integers keep their
    // bits either way.
    int64_t toInt64(bool* ok = nullptr) const;
    uint64_t toUInt64(bool* ok = nullptr) const;
    double toDouble(bool* ok = nullptr) const;
    bool toBool(bool* ok = nullptr) const;        // any non-zero number is true
    Bstr toBstr(bool* ok = nullptr) const;        // strings only; numbers are not formatted
    void* toPointer(bool* ok = nullptr) const;    // VT_BYREF, or an address carried as an integer
    Dispatch* toDispatch(bool* ok = nullptr) const;

    bool operator==(const Variant& other) const;

private:
    VarType type_ = VT_EMPTY;
    int64_t i_ = 0;
    double d_ = 0;
    void* p_ = nullptr;
    Bstr s_;
    std::shared_ptr<const std::vector<double>> array_;   // shared: copies of a result stay cheap
};

} // namespace platform
