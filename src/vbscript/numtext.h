#pragma once
// Numbers as text, in the fixed US English form the engine uses whatever the machine's locale:
// reading the text a script converts to a number, and writing a number as CStr does.

#include <string>
#include <string_view>

namespace vbs {

struct ParsedNumber {
    enum Status { Ok, NotANumber, TooLarge } status = NotANumber;
    double value = 0;
    bool integral = false;   // &H/&O text: the value is a whole number of 16 or 32 bits
};

// Reads a number: blanks around it, a sign, a "$", thousands commas, a decimal point, an
// exponent (E or D), a negative in parentheses, or &H/&O digits (a value up to &HFFFF a 16-bit
// number, so "&HFFFF" is -1, up to &HFFFFFFFF a 32-bit one, as a literal is).
ParsedNumber parseNumber(std::u16string_view text);

// CStr of a Double (15 significant digits) or a Single (7): no exponent between 1E-05 and 1E+15
// (Single: 1E+07), "1E+15" / "1.5E-07" beyond; never a trailing point or zeros.
std::u16string formatDouble(double value, int significantDigits = 15);

// A number rounded to a whole count of decimals as fixed-point text ("-1234.50"), from its 15
// significant digits (so 2.675 is read as the 2.675 the script wrote): half to even (Round) or
// half away from zero (the Format functions). A result of zero has no sign.
std::string fixedDecimal(double value, int decimals, bool halfEven);

// CStr of a Currency amount (times 10,000): up to four decimals, trailing zeros dropped.
std::u16string formatCurrencyPlain(int64_t scaled);

// ASCII case folding, as names and text comparison (vbTextCompare) use for Latin letters; other
// letters fold as Unicode simple case folding does.
char16_t foldCase(char16_t c);
std::u16string toUpper(std::u16string_view s);
std::u16string toLower(std::u16string_view s);
// -1, 0 or 1; binary (code unit) order or case-insensitive order.
int compareText(std::u16string_view a, std::u16string_view b, bool textCompare);

// What a long search calls now and then (the engine's stop, which throws to end it): a reference
// to the caller's callable, so passing one costs neither a copy nor an allocation.
class Poll {
public:
    Poll() = default;
    template <class F>
    Poll(const F& f) : object_(&f), call_([](const void* o) { (*static_cast<const F*>(o))(); })
    {
    }
    void operator()() const
    {
        if (call_)
            call_(object_);
    }

private:
    const void* object_ = nullptr;
    void (*call_)(const void*) = nullptr;
};

// The position of what in s at or after start (npos when absent), binary or case-insensitive.
// A search longer than a few million comparisons calls poll between each few million.
size_t findText(std::u16string_view s, std::u16string_view what, size_t start, bool textCompare, Poll poll = {});
// The last match of what that ends at or before endBefore, likewise.
size_t findLastText(std::u16string_view s, std::u16string_view what, size_t endBefore, bool textCompare,
                    Poll poll = {});

std::u16string fromAscii(std::string_view s);

} // namespace vbs
