/*
 * Gives the quote list control's Aux object typed C++ methods. Each call packs its arguments into
 * variants, in the order the control expects, and sends them under a numeric dispatch id through
 * the base driver's method, get or put. Results come back as variants and are converted here; the
 * class code adds no state of its own.
 */
#include "tessel/views/quote_list_driver.h"

namespace tessel {

using platform::Variant;

namespace {

// These numbers are the contract with the control: a changed id would reach another member or
// none, and the compiler would not notice.
constexpr platform::DISPID kEditField = 16, kSetFieldFile = 7, kSetSymList = 8, kItemChange = 9, kGetSelItem = 14, kSetSelItem = 15,
                           kSaveColFont = 20, kLoadColFont = 21, kHotSelhInfo = 23, kFoChDspLine = 24,
                           kFoChNoFlash = 25, kFoChFontCh = 26, kToolBarCmd = 31, kClassName = 34;

} // namespace

void QuoteListAuxDriver::SetFieldFile(const Bstr& field, const Bstr& fieldT) const
{
    method(kSetFieldFile, {Variant(field), Variant(fieldT)});
}

void QuoteListAuxDriver::SetSymList(const std::int64_t* list, std::int32_t count, bool tQuote, bool symChange) const
{
    // The list travels as a plain address in an integer, so it means something only inside this
    // process, and the array must hold at least count elements during the call.
    method(kSetSymList, {Variant(static_cast<long long>(reinterpret_cast<std::intptr_t>(list))), Variant(count), Variant(tQuote),
                         Variant(symChange)});
}

bool QuoteListAuxDriver::EditField(const Bstr& fieldDb, const Bstr& field, const Bstr& fieldDef, std::int64_t parent) const
{
    return method(kEditField, {Variant(fieldDb), Variant(field), Variant(fieldDef), Variant(static_cast<long long>(parent))}).toBool();
}

void QuoteListAuxDriver::ItemChange(std::uint64_t registration) const
{
    method(kItemChange, {Variant(registration)});
}

std::int32_t QuoteListAuxDriver::GetSelItem(std::int32_t* isCall) const
{
    // isCall is an output: the control writes through the pointer while the index comes back as
    // the result.
    return static_cast<std::int32_t>(method(kGetSelItem, {Variant::byRef(isCall)}).toInt64());
}

void QuoteListAuxDriver::SetSelItem(std::int32_t index, bool isCall) const
{
    method(kSetSelItem, {Variant(index), Variant(isCall)});
}

bool QuoteListAuxDriver::SaveColFont(const Bstr& file) const
{
    return method(kSaveColFont, {Variant(file)}).toBool();
}

bool QuoteListAuxDriver::LoadColFont(const Bstr& file) const
{
    return method(kLoadColFont, {Variant(file)}).toBool();
}

std::int64_t QuoteListAuxDriver::HotSelhInfo() const
{
    return get(kHotSelhInfo).toInt64();
}

void QuoteListAuxDriver::put_FoChDspLine(bool on) const { put(kFoChDspLine, Variant(on)); }
void QuoteListAuxDriver::put_FoChNoFlash(bool on) const { put(kFoChNoFlash, Variant(on)); }
void QuoteListAuxDriver::put_FoChFontCh(bool on) const { put(kFoChFontCh, Variant(on)); }

void QuoteListAuxDriver::put_ClassName(const Bstr& name) const
{
    put(kClassName, Variant(name));
}

void QuoteListAuxDriver::put_ToolBarCmd(bool on) const
{
    put(kToolBarCmd, Variant(on));
}

} // namespace tessel
