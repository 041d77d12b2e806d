/*
 * Wraps dispatch calls to the quote control and three helper objects in typed C++ functions. The
 * QuoteCtrl functions go through call, while the driver classes use the get, put and method they
 * inherit and convert the returned variant to the declared type. bind comes first for a driver: it
 * creates the object if there is none and gives it the control's handle. Tables come back as
 * addresses, which GetFmtprc and members copy into vectors.
 */
#include "quonda/drivers/aux_drivers.h"

#include "quonda/drivers/dispids.h"

#include <cmath>
#include <limits>

namespace quonda {

using platform::Variant;

namespace {

platform::Variant call(platform::Dispatch* ctrl, platform::DISPID id, std::initializer_list<Variant> args)
{
    // A temporary driver is built around the control for this one call, so callers need only the
    // dispatch pointer.
    return platform::DispatchDriver(ctrl).method(id, args);
}

// Binds a driver's object: created when it holds none, then OcxHandle from the control.
bool bindAux(platform::DispatchDriver& driver, const char16_t* clsid, platform::Dispatch* quoteCtrl, platform::DISPID ocx)
{
    // Tested before anything is created, so a null control leaves the driver as it was.
    if (!quoteCtrl)
        return false;
    // An object already held is kept, so binding again just gives it the handle of the new
    // control.
    if (!driver.object() && !driver.create(clsid))
        return false;
    driver.put(ocx, Variant(QuoteCtrlGetHandle(quoteCtrl)));
    return true;
}

} // namespace

std::int64_t QuoteCtrlGetHandle(platform::Dispatch* quoteCtrl)
{
    return call(quoteCtrl, quondactrl::kGetHandle, {}).toInt64();
}

std::int64_t QuoteCtrlGetHInfo(platform::Dispatch* quoteCtrl, std::uint16_t mExc, std::uint16_t sExc,
                               const Bstr& symbol, std::int32_t* index)
{
    // index goes in by reference for the control to write to, so it must stay valid during the
    // call.
    return call(quoteCtrl, quondactrl::kGetHInfo, {Variant(mExc), Variant(sExc), Variant(symbol), Variant::byRef(index)})
        .toInt64();
}

std::int64_t QuoteCtrlRegSymbol(platform::Dispatch* quoteCtrl, std::uint16_t mExc, const Bstr& symbol)
{
    // The constants are spelled as 16-bit unsigned values so that the variants carry that type; a
    // bare 0 would be an int.
    return call(quoteCtrl, quondactrl::kRegSymbol, {Variant(mExc), Variant(std::uint16_t{0xFFFF}), Variant(symbol),
                                            Variant(std::uint16_t{0})})
        .toInt64();
}

std::int64_t QuoteCtrlRegSymbol2(platform::Dispatch* quoteCtrl, std::int64_t hInfo, std::uint16_t rType)
{
    return call(quoteCtrl, quondactrl::kRegSymbol2, {Variant(hInfo), Variant(rType)}).toInt64();
}

std::int64_t QuoteCtrlGetServerTime64(platform::Dispatch* quoteCtrl)
{
    return call(quoteCtrl, quondactrl::kGetServerTime64, {}).toInt64();
}

bool QuoteCtrlCloseSymbol(platform::Dispatch* quoteCtrl, std::int64_t hSym, std::uint16_t rType)
{
    return call(quoteCtrl, quondactrl::kCloseSymbol, {Variant(hSym), Variant(rType)}).toBool();
}

bool SymbolAuxDriver::bind(platform::Dispatch* quoteCtrl)
{
    // Passes this class's own class id and property number; the steps themselves are the same for
    // the three drivers.
    return bindAux(*this, kClsid, quoteCtrl, symbolaux::kOcxHandle);
}

void SymbolAuxDriver::put_OcxHandle(std::int64_t quoteCtrlHandle) const
{
    // Sets the handle directly, for a caller that already has it and an object that already
    // exists; bind does both jobs from the control.
    put(symbolaux::kOcxHandle, Variant(quoteCtrlHandle));
}

void SymbolAuxDriver::put_Handle(std::int64_t symbolHandle) const
{
    put(symbolaux::kHandle, Variant(symbolHandle));
}

std::uint16_t SymbolAuxDriver::get_Exch() const
{
    // The value is read as 64 bits and cut to the low 16, so -1 and 65535 both come out as 65535.
    return static_cast<std::uint16_t>(get(symbolaux::kExch).toInt64());
}

std::uint16_t SymbolAuxDriver::get_sExch() const
{
    return static_cast<std::uint16_t>(get(symbolaux::kSExch).toInt64());
}

Bstr SymbolAuxDriver::get_Symbol() const
{
    return get(symbolaux::kSymbol).toBstr();
}

Bstr SymbolAuxDriver::get_Name() const
{
    return get(symbolaux::kName).toBstr();
}

Bstr SymbolAuxDriver::get_Poc() const
{
    return get(symbolaux::kPoc).toBstr();
}

std::int32_t SymbolAuxDriver::get_Setm() const
{
    return static_cast<std::int32_t>(get(symbolaux::kSetm).toInt64());
}

std::int32_t SymbolAuxDriver::get_SetmAux() const
{
    return static_cast<std::int32_t>(get(symbolaux::kSetmAux).toInt64());
}

std::int64_t SymbolAuxDriver::get_Ldate() const
{
    return get(symbolaux::kLdate).toInt64();
}

std::uint32_t SymbolAuxDriver::get_Unit() const
{
    return static_cast<std::uint32_t>(get(symbolaux::kUnit).toInt64());
}

double SymbolAuxDriver::get_Eprc() const
{
    return get(symbolaux::kEprc).toDouble();
}

Bstr SymbolAuxDriver::get_Comn() const
{
    return get(symbolaux::kComn).toBstr();
}

std::int16_t SymbolAuxDriver::get_DeciamlPoint() const
{
    // Signed, unlike get_fpDeciamlPoint: a returned -1 stays -1 here and becomes 65535 there.
    return static_cast<std::int16_t>(get(symbolaux::kDeciamlPoint).toInt64());
}

std::uint16_t SymbolAuxDriver::get_fpDeciamlPoint() const
{
    return static_cast<std::uint16_t>(get(symbolaux::kFpDeciamlPoint).toInt64());
}

double SymbolAuxDriver::get_Bet() const
{
    const Variant v = get(symbolaux::kBet);
    // An empty variant becomes NaN, so a missing value can be told from a real 0. Callers have to
    // test with std::isnan, since NaN equals nothing, itself included.
    return v.isEmpty() ? std::numeric_limits<double>::quiet_NaN() : v.toDouble();
}

Bstr SymbolAuxDriver::get_Curr() const
{
    return get(symbolaux::kCurr).toBstr();
}

std::int32_t SymbolAuxDriver::get_Decp() const
{
    return static_cast<std::int32_t>(get(symbolaux::kDecp).toInt64());
}

Bstr SymbolAuxDriver::get_ExcName() const
{
    return get(symbolaux::kExcName).toBstr();
}

std::uint16_t SymbolAuxDriver::get_FmtDeciamlPoint() const
{
    return static_cast<std::uint16_t>(get(symbolaux::kFmtDeciamlPoint).toInt64());
}

std::vector<double> SymbolAuxDriver::GetFmtprc() const
{
    // Starts at 0, so a call that fills in nothing leads to a null pointer and an empty result.
    std::int64_t table = 0;
    const auto count = static_cast<std::int32_t>(
        method(symbolaux::kGetFmtprc, {Variant(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&table)))}).toInt64());
    // The integer is used as a pointer, which works only with an object living in this process.
    const auto* values = reinterpret_cast<const double*>(static_cast<std::intptr_t>(table));
    if (count <= 0 || !values)
        return {};
    // Copied, so the result does not depend on how long the object keeps its table.
    return std::vector<double>(values, values + count);
}

bool SymbolAuxDriver::IsInTrading() const
{
    return method(symbolaux::kIsInTrading, {}).toBool();
}

std::int64_t SymbolAuxDriver::get_ServerTime64() const
{
    // Read as a property, while QuoteCtrlGetServerTime64 calls a method of the control.
    return get(symbolaux::kGetServerTime64).toInt64();
}

bool QuoteAuxDriver::bind(platform::Dispatch* quoteCtrl)
{
    return bindAux(*this, kClsid, quoteCtrl, quoteaux::kOcxHandle);
}

void QuoteAuxDriver::put_OcxHandle(std::int64_t quoteCtrlHandle) const
{
    put(quoteaux::kOcxHandle, Variant(quoteCtrlHandle));
}

void QuoteAuxDriver::put_Handle(std::int64_t quoteRegistration) const
{
    put(quoteaux::kHandle, Variant(quoteRegistration));
}

double QuoteAuxDriver::GetData(std::int16_t field) const
{
    const Variant v = method(quoteaux::kGetData, {Variant(field)});
    // No value is reported as NaN, as in SymbolAuxDriver::get_Bet.
    return v.isEmpty() ? std::numeric_limits<double>::quiet_NaN() : v.toDouble();
}

Bstr QuoteAuxDriver::GetName() const
{
    return method(quoteaux::kGetName).toBstr();
}

std::int16_t QuoteAuxDriver::get_DeciamlPoint() const
{
    return static_cast<std::int16_t>(get(quoteaux::kDeciamlPoint).toInt64());
}

bool QtegrpAuxDriver::bind(platform::Dispatch* quoteCtrl)
{
    return bindAux(*this, kClsid, quoteCtrl, qtegrpaux::kOcxHandle);
}

void QtegrpAuxDriver::put_OcxHandle(std::int64_t quoteCtrlHandle) const
{
    put(qtegrpaux::kOcxHandle, Variant(quoteCtrlHandle));
}

Bstr QtegrpAuxDriver::EnumClassify(bool moveFirst, const Bstr& setKey, std::int64_t* classifyHandle) const
{
    // The name is the return value and the class handle comes back through the pointer. classesOf
    // shows the order of calls: one with moveFirst true, then repeated calls with false.
    return method(qtegrpaux::kEnumClassify, {Variant(moveFirst), Variant(setKey), Variant::byRef(classifyHandle)}).toBstr();
}

void QtegrpAuxDriver::put_Handle(std::int64_t classifyHandle) const
{
    put(qtegrpaux::kHandle, Variant(classifyHandle));
}

void QtegrpAuxDriver::UpDate() const
{
    method(qtegrpaux::kUpDate);
}

std::int32_t QtegrpAuxDriver::get_SymCount() const
{
    return static_cast<std::int32_t>(get(qtegrpaux::kSymCount).toInt64());
}

std::int64_t QtegrpAuxDriver::get_hInfoPtr() const
{
    return get(qtegrpaux::kHInfoPtr).toInt64();
}

std::uint16_t QtegrpAuxDriver::GetGrptp(std::int64_t classifyHandle) const
{
    // The class is named by the argument here, as in the four getters after it, and not by
    // put_Handle.
    return static_cast<std::uint16_t>(method(qtegrpaux::kGetGrptp, {Variant(classifyHandle)}).toInt64());
}

std::int32_t QtegrpAuxDriver::GetGrpID(std::int64_t classifyHandle) const
{
    return static_cast<std::int32_t>(method(qtegrpaux::kGetGrpID, {Variant(classifyHandle)}).toInt64());
}

std::int32_t QtegrpAuxDriver::GetSgrp(std::int64_t classifyHandle) const
{
    return static_cast<std::int32_t>(method(qtegrpaux::kGetSgrp, {Variant(classifyHandle)}).toInt64());
}

std::int32_t QtegrpAuxDriver::GetFcode(std::int64_t classifyHandle) const
{
    return static_cast<std::int32_t>(method(qtegrpaux::kGetFcode, {Variant(classifyHandle)}).toInt64());
}

std::uint16_t QtegrpAuxDriver::GetExch(std::int64_t classifyHandle) const
{
    return static_cast<std::uint16_t>(method(qtegrpaux::kGetExch, {Variant(classifyHandle)}).toInt64());
}

std::vector<std::int64_t> QtegrpAuxDriver::members() const
{
    // Count and address come from two separate calls and must describe the same list, so nothing
    // that changes the group should come between them.
    const std::int32_t count = get_SymCount();
    const auto* handles = reinterpret_cast<const std::int64_t*>(static_cast<std::intptr_t>(get_hInfoPtr()));
    // A count of 0 or less, or a null address, gives an empty vector before the pointer is
    // touched.
    if (count <= 0 || !handles)
        return {};
    // The handles are copied out, so later changes to the object's list do not reach the result.
    return std::vector<std::int64_t>(handles, handles + count);
}

std::vector<QtegrpAuxDriver::ClassEntry> QtegrpAuxDriver::classesOf(const Bstr& setKey) const
{
    std::vector<ClassEntry> all;
    std::int64_t handle = 0;
    // The name and handle of this first call are not used; the entries are collected from the
    // calls with moveFirst false.
    EnumClassify(true, Bstr(), &handle);
    for (;;) {
        // Cleared before each call, so a call that writes no handle ends the loop instead of
        // repeating the previous entry. Two classes therefore take three passes.
        handle = 0;
        Bstr name = EnumClassify(false, setKey, &handle);
        // The handle alone decides the end; a class with an empty name is still collected.
        if (handle == 0)
            return all;
        all.push_back({handle, std::move(name)});
    }
}

bool QtegrpAuxDriver::sameBranch(std::int64_t a, std::int64_t b) const
{
    // Takes two to six calls to the object, as the comparison stops at the first difference. The
    // results of GetGrpID and GetFcode play no part, so two classes that differ only in those
    // count as the same branch.
    return GetSgrp(a) == GetSgrp(b) && GetExch(a) == GetExch(b) && GetGrptp(a) == GetGrptp(b);
}

} // namespace quonda
