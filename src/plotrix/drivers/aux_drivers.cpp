/*
 * Turns typed C++ calls into dispatch calls on the easy quote board and the spreadsheet link. Each
 * method packs its arguments into Variants and passes them with a member id to put() or method()
 * of the base driver; the drivers keep no state of their own here. Results come back either as the
 * call's return value or through a variable passed by reference.
 */
#include "plotrix/drivers/aux_drivers.h"

#include "plotrix/drivers/ddeaux_ids.h"
#include "plotrix/drivers/easyquoteaux_ids.h"

namespace plotrix {

using platform::Variant;

void EasyQuoteAuxDriver::put_OcxHandle(std::int64_t chartControl) const
{
    put(plotrix::easyquoteaux::kOcxHandle, Variant(chartControl));
}

void EasyQuoteAuxDriver::SetSymList(std::int64_t handleArray, std::int32_t count) const
{
    method(plotrix::easyquoteaux::kSetSymList, {Variant(handleArray), Variant(count)});
}

void EasyQuoteAuxDriver::ItemChange(std::int64_t quoteRegistration) const
{
    method(plotrix::easyquoteaux::kItemChange, {Variant(quoteRegistration)});
}

void EasyQuoteAuxDriver::GetSize(std::int32_t* cx, std::int32_t* cy) const
{
    // The object writes through the caller's two pointers, so both must point to live integers
    // during the call.
    method(plotrix::easyquoteaux::kGetSize, {Variant::byRef(cx), Variant::byRef(cy)});
}

void EasyQuoteAuxDriver::SetPageSize(std::int32_t size) const
{
    method(plotrix::easyquoteaux::kSetPageSize, {Variant(size)});
}

void EasyQuoteAuxDriver::put_TypeQuote(bool quoteMode) const
{
    put(plotrix::easyquoteaux::kTypeQuote, Variant(quoteMode));
}

void EasyQuoteAuxDriver::Next() const
{
    method(plotrix::easyquoteaux::kNext);
}

bool EasyQuoteAuxDriver::LoadColFont(const Bstr& skinFile) const
{
    return method(plotrix::easyquoteaux::kLoadColFont, {Variant(skinFile)}).toBool();
}

bool EasyQuoteAuxDriver::SaveColFont(const Bstr& skinFile) const
{
    return method(plotrix::easyquoteaux::kSaveColFont, {Variant(skinFile)}).toBool();
}

void DDEAuxDriver::put_OcxHandle(std::int64_t chartControl) const
{
    put(plotrix::ddeaux::kOcxHandle, Variant(chartControl));
}

bool DDEAuxDriver::Open(const Bstr& file) const
{
    // Starts at 0 so that a call which writes nothing back reads as a failure; any other value
    // counts as success.
    std::int32_t ok = 0;
    method(plotrix::ddeaux::kOpen, {Variant(file), Variant::byRef(&ok)});
    return ok != 0;
}

bool DDEAuxDriver::LoadFile(const Bstr& file) const
{
    std::int32_t ok = 0;
    method(plotrix::ddeaux::kLoadFile, {Variant(file), Variant::byRef(&ok)});
    return ok != 0;
}

void DDEAuxDriver::ItemChange(std::int64_t quoteRegistration) const
{
    method(plotrix::ddeaux::kItemChange, {Variant(quoteRegistration)});
}

void DDEAuxDriver::CloseSym() const
{
    method(plotrix::ddeaux::kCloseSym);
}

} // namespace plotrix
