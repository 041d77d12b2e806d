#include "quonda/auxobjects/ovquote.h"

#include "quonda/quotes/fieldvalue.h"
#include "quonda/quotes/quoteregistry.h"

#include "platform/codepage.h"

#include <cmath>
#include <string>

namespace quonda {

using platform::Variant;

namespace {

// Registrations are addresses: they pass through scripts whole, as 64-bit integers.
int64_t Registration(const Variant& v)
{
    bool ok = false;
    const int64_t h = v.toInt64(&ok);
    return ok ? h : static_cast<int64_t>(ScriptNumber(v));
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
    const auto m = static_cast<uint16_t>(static_cast<int64_t>(ScriptNumber(mExc)));
    const auto s = static_cast<uint16_t>(static_cast<int64_t>(ScriptNumber(sExc)));
    return Variant(ctrl_->RegSymbol(m, s, ScriptText(symbol), quotes::kBothKinds));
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
    const auto code = static_cast<uint16_t>(static_cast<int64_t>(ScriptNumber(field)));
    if (code == 0) return reg->Name != nullptr ? text(reg->Name) : Variant::null();
    if (code == 331) return text(reg->Code());
    uint8_t isInteger = 0;
    const double v = ctrl_->GetFieldValue(reg, code, &isInteger);
    if (isInteger != 0 && std::isfinite(v)) return Variant(static_cast<int32_t>(v));
    return Variant(v);
}

} // namespace quonda
