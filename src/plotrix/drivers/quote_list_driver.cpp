/*
 * Turns each typed call into one dispatch call on the quote list's Aux object. Arguments are
 * wrapped in Variants in the member's order, the row from quotelistaux picks the member, and a
 * result comes back as a Variant that is converted to the declared type. Actions go through
 * method, while properties go through get and put.
 */
#include "plotrix/drivers/quote_list_driver.h"

namespace plotrix {

using platform::Variant;

void QuoteListAuxDriver::SetFieldFile(const Bstr& field, const Bstr& fieldT) const
{
    method(plotrix::quotelistaux::kSetFieldFile, {Variant(field), Variant(fieldT)});
}

void QuoteListAuxDriver::SetSymList(const std::int64_t* list, std::int32_t count, bool tQuote, bool symChange) const
{
    // The array travels as its address in a 64-bit integer, so the receiver must share this
    // address space, and count is its only bound. The cast to long long fixes the Variant's type
    // whatever std::int64_t is on the platform.
    method(plotrix::quotelistaux::kSetSymList, {Variant(static_cast<long long>(reinterpret_cast<std::intptr_t>(list))), Variant(count), Variant(tQuote),
                         Variant(symChange)});
}

bool QuoteListAuxDriver::EditField(const Bstr& fieldDb, const Bstr& field, const Bstr& fieldDef, std::int64_t parent) const
{
    return method(plotrix::quotelistaux::kEditField, {Variant(fieldDb), Variant(field), Variant(fieldDef), Variant(static_cast<long long>(parent))}).toBool();
}

void QuoteListAuxDriver::ItemChange(std::uint64_t registration) const
{
    method(plotrix::quotelistaux::kItemChange, {Variant(registration)});
}

std::int32_t QuoteListAuxDriver::GetSelItem(std::int32_t* isCall) const
{
    // isCall goes by reference, so it must point to a live 32-bit integer during the call; the
    // returned row is narrowed from 64 bits.
    return static_cast<std::int32_t>(method(plotrix::quotelistaux::kGetSelItem, {Variant::byRef(isCall)}).toInt64());
}

void QuoteListAuxDriver::SetSelItem(std::int32_t index, bool isCall) const
{
    method(plotrix::quotelistaux::kSetSelItem, {Variant(index), Variant(isCall)});
}

bool QuoteListAuxDriver::SaveColFont(const Bstr& file) const
{
    return method(plotrix::quotelistaux::kSaveColFont, {Variant(file)}).toBool();
}

bool QuoteListAuxDriver::LoadColFont(const Bstr& file) const
{
    return method(plotrix::quotelistaux::kLoadColFont, {Variant(file)}).toBool();
}

std::int64_t QuoteListAuxDriver::HotSelhInfo() const
{
    return get(plotrix::quotelistaux::kHotSelhInfo).toInt64();
}

void QuoteListAuxDriver::put_FoChDspLine(bool on) const { put(plotrix::quotelistaux::kFoChDspLine, Variant(on)); }
void QuoteListAuxDriver::put_FoChNoFlash(bool on) const { put(plotrix::quotelistaux::kFoChNoFlash, Variant(on)); }
void QuoteListAuxDriver::put_FoChFontCh(bool on) const { put(plotrix::quotelistaux::kFoChFontCh, Variant(on)); }

void QuoteListAuxDriver::put_ClassName(const Bstr& name) const
{
    put(plotrix::quotelistaux::kClassName, Variant(name));
}

void QuoteListAuxDriver::put_ToolBarCmd(bool on) const
{
    put(plotrix::quotelistaux::kToolBarCmd, Variant(on));
}

} // namespace plotrix
