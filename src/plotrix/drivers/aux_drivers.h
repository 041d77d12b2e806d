#pragma once
// The shell's calls on the Aux and COM objects of the controls, one small driver per interface.

#include "quonda/drivers/aux_drivers.h"
#include "tessel/shell/controls/dispatch_driver.h"

#include <cstdint>
#include <vector>

namespace tessel {

using platform::Bstr;

// The data centre's drivers.
using quonda::QtegrpAuxDriver;
using quonda::SymbolAuxDriver;

// The chart Aux objects with ItemChange and LoadColFont.
class DetailQuoteAuxDriver : public DispatchDriver {
public:
    using DispatchDriver::DispatchDriver;
    void ItemChange(std::int64_t quoteRegistration) const;
    bool LoadColFont(const Bstr& skinFile) const;
};

// The easy quote board of a chart control.
class EasyQuoteAuxDriver : public DispatchDriver {
public:
    using DispatchDriver::DispatchDriver;
    void put_OcxHandle(std::int64_t chartControl) const;
    // handleArray: the address of `count` 64-bit symbol handles.
    void SetSymList(std::int64_t handleArray, std::int32_t count) const;
    void ItemChange(std::int64_t quoteRegistration) const;
    void GetSize(std::int32_t* cx, std::int32_t* cy) const;
    void SetPageSize(std::int32_t size) const;
    void put_TypeQuote(bool quoteMode) const;
    void Next() const;
    bool LoadColFont(const Bstr& skinFile) const;
    bool SaveColFont(const Bstr& skinFile) const;
};

// The trading control's click order (texts 8-bit, passed by reference).
class PointOrderDriver : public DispatchDriver {
public:
    using DispatchDriver::DispatchDriver;
    std::int32_t PointValueOrder(std::int64_t hInfo, std::int8_t tran, std::int8_t oType, std::int8_t buySell,
                                 const char* price, std::uint32_t qty, const char* fordt, const char* prcml,
                                 std::int8_t dayTrade) const;
};

// The intraday chart Aux object.
class DrawTickAuxDriver : public DispatchDriver {
public:
    using DispatchDriver::DispatchDriver;
    void SetMaketSymList(std::int64_t handleArray, std::int32_t count) const;
    bool get_IsShowAve() const;
    bool get_IsShowLay() const;
    bool get_AutoExp() const;
};

// The trading control's COMOrder object.
class ComOrderDriver : public DispatchDriver {
public:
    using DispatchDriver::DispatchDriver;
    std::int64_t DlgNOrder(std::int64_t parentWindow) const;
    std::int64_t DlgNReport(std::int64_t parentWindow) const;
};

} // namespace tessel
