/*
 * Turns a script's loosely typed arguments into calls on the control: numbers are checked against
 * their range and handles against the control's registry before a handle is used as a pointer.
 * GetData, FieldNumber and FieldValues share one rule for when a value counts as an integer, so
 * script and host see the same kinds. The two host reads report a bad handle by their result
 * alone, while the script's calls also leave a notice.
 */
#include "quonda/auxobjects/ovquote.h"

#include "quonda/auxobjects/ovdebug.h"

#include "quonda/quotes/fieldvalue.h"
#include "quonda/quotes/quoteregistry.h"

#include "platform/codepage.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quonda {

using platform::Variant;

namespace {

// The range of the uint16_t that RegSymbol casts to, so neither exchange can wrap: 65,536 is
// refused instead of becoming 0.
constexpr int64_t kExchangeLow = 0, kExchangeHigh = UINT16_MAX;

} // namespace

COVQuote::COVQuote() : ctrl_(CQuondaCtrl::instance())
{
    bindMethod(ovquote::kRegSymbol, &COVQuote::RegSymbol);
    bindMethod(ovquote::kCloseSymbol, &COVQuote::CloseSymbol);
    bindMethod(ovquote::kGetData, &COVQuote::GetData);
}

_REGQUOTE* COVQuote::registration(const Variant& hSym, const char16_t* member)
{
    // Registrations are addresses: they pass through scripts whole, as 64-bit integers.
    const std::optional<int64_t> h = ScriptInteger(hSym, INT64_MIN, INT64_MAX);
    if (!h) {
        fail(platform::DISP_E_OVERFLOW);
        return nullptr;
    }
    // This test has to come before FromHandle, since following a number that is no registration
    // would read unrelated memory. Callers have already returned when ctrl_ is null.
    if (!ctrl_->quoteRegistry().IsRegistration(*h)) {
        COVDebug::Notice(ctrl_, u"OVQuote." + std::u16string(member) + u": " +
                                    platform::toWide(std::to_string(*h), platform::CP_UTF8) +
                                    u" is not a registration of RegSymbol");
        return nullptr;
    }
    return quotes::FromHandle<_REGQUOTE>(*h);
}

Variant COVQuote::RegSymbol(const Variant& mExc, const Variant& sExc, const Variant& symbol)
{
    if (ctrl_ == nullptr) return Variant();
    const std::optional<int64_t> m = ScriptInteger(mExc, kExchangeLow, kExchangeHigh);
    const std::optional<int64_t> s = ScriptInteger(sExc, kExchangeLow, kExchangeHigh);
    if (!m || !s) {
        fail(platform::DISP_E_OVERFLOW);
        return Variant();
    }
    return Variant(ctrl_->RegSymbol(static_cast<uint16_t>(*m), static_cast<uint16_t>(*s), ScriptText(symbol),
                                    quotes::kBothKinds));
}

Variant COVQuote::CloseSymbol(const Variant& hSym)
{
    if (ctrl_ == nullptr) return Variant();
    _REGQUOTE* reg = registration(hSym, u"CloseSymbol");
    if (reg == nullptr) return Variant(false);
    return Variant(ctrl_->CloseSymbol(quotes::ToHandle(reg), quotes::kBothKinds));
}

Variant COVQuote::GetData(const Variant& hSym, const Variant& field)
{
    if (ctrl_ == nullptr) return Variant::null();
    // The field number is judged before the handle, so a call with both wrong fails with the
    // overflow error and leaves no notice.
    const std::optional<int64_t> code = ScriptInteger(field, 0, UINT16_MAX);
    if (!code) {
        fail(platform::DISP_E_OVERFLOW);
        return Variant::null();
    }
    _REGQUOTE* reg = registration(hSym, u"GetData");
    if (reg == nullptr) return Variant::null();
    if (*code == 0) return reg->Name != nullptr ? text(reg->Name) : Variant::null();
    if (*code == 331) return text(reg->Code());
    const Number n = number(reg, static_cast<uint16_t>(*code));
    // The cast to int32_t relies on number() setting isLong only for finite values within 32 bits.
    return n.isLong ? Variant(static_cast<int32_t>(n.value)) : Variant(n.value);
}

OVQuoteFields::Number COVQuote::number(_REGQUOTE* reg, uint16_t code) const
{
    uint8_t isInteger = 0;
    const double v = ctrl_->GetFieldValue(reg, code, &isInteger);
    // An integer field whose value does not fit a Long is answered as a double: 3,000,000,000 is
    // above INT32_MAX, so it keeps its value and isLong is false.
    return {v, isInteger != 0 && std::isfinite(v) && v >= INT32_MIN && v <= INT32_MAX};
}

std::optional<OVQuoteFields::Number> COVQuote::FieldNumber(int64_t hSym, int64_t code)
{
    // Codes 0 and 331 are turned away because GetData answers them with texts. The null test
    // stands first, as the registry is reached through ctrl_.
    if (ctrl_ == nullptr || code <= 0 || code > UINT16_MAX || code == 331 ||
        !ctrl_->quoteRegistry().IsRegistration(hSym))
        return std::nullopt;
    return number(quotes::FromHandle<_REGQUOTE>(hSym), static_cast<uint16_t>(code));
}

bool COVQuote::FieldValues(int64_t hSym, std::span<double> byCode, std::span<uint8_t> longs)
{
    if (ctrl_ == nullptr || !ctrl_->quoteRegistry().IsRegistration(hSym)) return false;
    // GetData answers codes 0 and 331 with texts, never from the tables: they stay as they were.
    constexpr size_t kTexts[] = {0, 331};
    // The bulk read below is handed the whole spans, so both text slots are saved here and put
    // back at the end. The size tests allow spans that are too short to hold code 331, or that
    // differ in length.
    double kept[2] = {};
    uint8_t keptKinds[2] = {};
    for (size_t i = 0; i < 2; ++i) {
        if (kTexts[i] < byCode.size()) kept[i] = byCode[kTexts[i]];
        if (kTexts[i] < longs.size()) keptKinds[i] = longs[kTexts[i]];
    }
    quotes::PlainFieldValues(quotes::FromHandle<_REGQUOTE>(hSym), byCode, longs);
    // An integer field is a Long only where it fits one, as number() says.
    for (size_t code = 0; code < longs.size() && code < byCode.size(); ++code)
        if (longs[code] != 0 && !(std::isfinite(byCode[code]) && byCode[code] >= INT32_MIN && byCode[code] <= INT32_MAX))
            longs[code] = 0;
    // Restoring comes after the loop above, so a kind that the loop cleared at 0 or 331 is put
    // back as well.
    for (size_t i = 0; i < 2; ++i) {
        if (kTexts[i] < byCode.size()) byCode[kTexts[i]] = kept[i];
        if (kTexts[i] < longs.size()) longs[kTexts[i]] = keptKinds[i];
    }
    return true;
}

} // namespace quonda
