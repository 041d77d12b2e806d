/*
 * Turns script values into C++ ones and record texts into script ones for the Aux objects, and
 * enters their classes in a class table. The three Script functions try the variant's own
 * conversion or its type first and fall back by fixed rules, so a caller gets a usable value
 * instead of an error; only ScriptInteger can answer empty. ScriptInteger builds on ScriptNumber
 * for floating-point numbers and texts, so both read a text alike.
 */
#include "quonda/auxobjects/auxobject.h"

#include "quonda/auxobjects/nmessage.h"
#include "quonda/auxobjects/ovdebug.h"
#include "quonda/auxobjects/ovquote.h"
#include "quonda/auxobjects/qtegrpaux.h"
#include "quonda/auxobjects/historyaux.h"
#include "quonda/auxobjects/quoteaux.h"
#include "quonda/auxobjects/tickaux.h"
#include "quonda/auxobjects/symbolaux.h"

#include "platform/classtable.h"
#include "platform/codepage.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace quonda {

using platform::Variant;

void AuxObject::bindOcxHandle(const platform::DispMember& member)
{
    addProperty(member, [this] { return Variant(ocx_); }, [this](const Variant& v) {
        bool ok = false;
        const int64_t handle = v.toInt64(&ok);
        // A value that does not convert leaves the stored address as it was, and the put reports
        // failure.
        if (ok)
            ocx_ = handle;
        return ok;
    });
}

double ScriptNumber(const Variant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok) return d;
    const platform::Bstr text = v.toBstr(&ok);
    if (!ok) return 0;
    // A number too large for a double reads as an infinity (strtod's HUGE_VAL).
    const std::string narrow = platform::toNarrow(text, platform::CP_UTF8);
    char* end = nullptr;
    const double n = std::strtod(narrow.c_str(), &end);
    // strtod leaves end at the start when it finds no number, which gives 0; trailing characters
    // are ignored, so "12abc" parsed here gives 12.
    return end == narrow.c_str() ? 0 : n;
}

std::optional<int64_t> ScriptInteger(const Variant& v, int64_t low, int64_t high)
{
    switch (v.type()) {
    case platform::VT_R4:
    case platform::VT_R8:
    case platform::VT_BSTR: {
        // The fraction is cut before the range test: with low 0, -0.5 becomes zero and is
        // accepted. The test is written as a negated "inside" because NaN fails each comparison
        // and so is refused too.
        const double d = std::trunc(ScriptNumber(v));
        // high + 1 as a double: 2^63 for the top of the 64-bit range, which no int64 reaches.
        if (!(d >= static_cast<double>(low) && d < static_cast<double>(high) + 1.0))
            return std::nullopt;
        // Converting a double outside the int64 range is undefined in C++, so this must stay after
        // the test above. Beyond 2^53 the double bound is rounded, hence the second comparison
        // with high as an integer.
        const auto n = static_cast<int64_t>(d);
        return n <= high ? std::optional<int64_t>(n) : std::nullopt;
    }
    default: {
        bool ok = false;
        const int64_t n = v.toInt64(&ok);
        if (!ok) return 0;
        if (n < low || n > high) return std::nullopt;
        return n;
    }
    }
}

platform::Bstr ScriptText(const Variant& v)
{
    bool ok = false;
    platform::Bstr text = v.toBstr(&ok);
    if (ok) return text;
    const int64_t n = v.toInt64(&ok);
    if (!ok) return {};
    const std::string digits = std::to_string(n);
    // The digits and the minus sign are ASCII, so each char widens to the same UTF-16 unit without
    // a code page.
    return platform::Bstr(digits.begin(), digits.end());
}

Variant AuxObject::text(const char* bytes) const
{
    if (bytes == nullptr)
        return Variant::null();
    std::u16string s = platform::toWide(bytes);
    lang.ConvertBig5ForDisplay(s);
    return Variant(std::move(s));
}

void RegisterAuxClasses(platform::ClassTable& table)
{
    // Each row ties a class id and a program id to a factory that makes a new object at each call.
    table.add({CQuoteAux::kClsid, quoteaux::kProgId, [] { return std::make_unique<CQuoteAux>(); }});
    table.add({CSymbolAux::kClsid, symbolaux::kProgId, [] { return std::make_unique<CSymbolAux>(); }});
    table.add({CQtegrpAux::kClsid, qtegrpaux::kProgId, [] { return std::make_unique<CQtegrpAux>(); }});
    table.add({CNMessage::kClsid, nmessage::kProgId, [] { return std::make_unique<CNMessage>(); }});
    table.add({COVQuote::kClsid, ovquote::kProgId, [] { return std::make_unique<COVQuote>(); }});
    table.add({COVDebug::kClsid, ovdebug::kProgId, [] { return std::make_unique<COVDebug>(); }});
    table.add({CHistoryAux::kClsid, historyaux::kProgId, [] { return std::make_unique<CHistoryAux>(); }});
    table.add({CTickAux::kClsid, tickaux::kProgId, [] { return std::make_unique<CTickAux>(); }});
}

} // namespace quonda
