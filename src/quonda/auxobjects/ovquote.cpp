#include "quonda/auxobjects/ovquote.h"

#include "quonda/quotes/fieldvalue.h"
#include "quonda/quotes/quoteregistry.h"

#include "platform/codepage.h"

#include <cmath>
#include <string>

namespace quonda {

using platform::Variant;

namespace {

// A script's argument as a number, as the automation type change does it: numbers as they
// are, texts read as decimal numbers; anything else is 0.
double Number(const Variant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok) return d;
    const platform::Bstr text = v.toBstr(&ok);
    if (!ok) return 0;
    try {
        return std::stod(platform::toNarrow(text, platform::CP_UTF8));
    } catch (...) {
        return 0;
    }
}

// A script's argument as a text: texts as they are, whole numbers written in decimal.
platform::Bstr Text(const Variant& v)
{
    bool ok = false;
    platform::Bstr text = v.toBstr(&ok);
    if (ok) return text;
    const int64_t n = v.toInt64(&ok);
    if (!ok) return {};
    const std::string digits = std::to_string(n);
    return platform::Bstr(digits.begin(), digits.end());
}

// Registrations are addresses: they pass through scripts whole, as 64-bit integers.
int64_t Registration(const Variant& v)
{
    bool ok = false;
    const int64_t h = v.toInt64(&ok);
    return ok ? h : static_cast<int64_t>(Number(v));
}

} // namespace

COVQuote::COVQuote() : ctrl_(CQuondaCtrl::instance())
{
    bindMethod(1, u"RegSymbol", &COVQuote::RegSymbol);
    bindMethod(2, u"CloseSymbol", &COVQuote::CloseSymbol);
    bindMethod(3, u"GetData", &COVQuote::GetData);
}

Variant COVQuote::RegSymbol(const Variant& mExc, const Variant& sExc, const Variant& symbol)
{
    if (ctrl_ == nullptr) return Variant();
    const auto m = static_cast<uint16_t>(static_cast<int64_t>(Number(mExc)));
    const auto s = static_cast<uint16_t>(static_cast<int64_t>(Number(sExc)));
    return Variant(ctrl_->RegSymbol(m, s, Text(symbol), quotes::kBothKinds));
}

Variant COVQuote::CloseSymbol(const Variant& hSym)
{
    if (ctrl_ == nullptr) return Variant();
    return Variant(ctrl_->CloseSymbol(Registration(hSym), quotes::kBothKinds));
}

Variant COVQuote::GetData(const Variant& hSym, const Variant& field)
{
    if (ctrl_ == nullptr) return Variant::null();
    auto* reg = quotes::FromHandle<_REGQUOTE>(Registration(hSym));
    if (reg == nullptr) return Variant::null();
    const auto code = static_cast<uint16_t>(static_cast<int64_t>(Number(field)));
    if (code == 0) return reg->Name != nullptr ? text(reg->Name) : Variant::null();
    if (code == 331) return text(reg->Code());
    uint8_t isInteger = 0;
    const double v = ctrl_->GetFieldValue(reg, code, &isInteger);
    if (isInteger != 0 && std::isfinite(v)) return Variant(static_cast<int32_t>(v));
    return Variant(v);
}

} // namespace quonda
