#pragma once
// The shell's calls on the Aux and COM objects of the controls, one small driver per interface.

#include "tessel/shell/controls/dispatch_driver.h"

#include <cstdint>
#include <vector>

namespace tessel {

using platform::Bstr;

// The data centre's classification groups.
class QtegrpAuxDriver : public DispatchDriver {
public:
    using DispatchDriver::DispatchDriver;
    Bstr EnumClassify(bool moveFirst, const Bstr& setKey, std::int64_t* classifyHandle) const;
    void put_Handle(std::int64_t classifyHandle) const;
    void UpDate() const;
    std::int32_t get_SymCount() const;
    std::int64_t get_hInfoPtr() const;
    std::uint16_t GetGrptp(std::int64_t classifyHandle) const;
    std::int32_t GetGrpID(std::int64_t classifyHandle) const;
    std::int32_t GetSgrp(std::int64_t classifyHandle) const;
    std::int32_t GetFcode(std::int64_t classifyHandle) const;
    std::uint16_t GetExch(std::int64_t classifyHandle) const;
    // The members UpDate read for the group in Handle (owned by the Aux object).
    std::vector<std::int64_t> members() const;
};

// The data centre's symbol records (also reads `iType` of the detail-quote Aux object).
class SymbolAuxDriver : public DispatchDriver {
public:
    using DispatchDriver::DispatchDriver;
    std::uint16_t get_Exch() const;
    void put_Handle(std::int64_t symbolHandle) const;
    Bstr get_Symbol() const;
    Bstr get_Name() const;
    std::int32_t get_Setm() const;
    std::int32_t get_SetmAux() const;
    std::uint16_t get_sExch() const;
    Bstr get_Poc() const;
    std::uint32_t get_Unit() const;
};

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
