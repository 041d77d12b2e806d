#pragma once
// Drivers of the data centre's Aux objects and the calls on the data-centre control itself.
// A window binds an Aux object once (create, then OcxHandle from the control's GetHandle), puts
// a record's handle and reads that record's members until the next put.

#include "platform/dispatch_driver.h"
#include "quonda/drivers/qtegrpaux_ids.h"
#include "quonda/drivers/quoteaux_ids.h"
#include "quonda/drivers/symbolaux_ids.h"

#include <cstdint>
#include <vector>

namespace quonda {

using platform::Bstr;

// The calls on the data-centre control (null: every call answers 0).
std::int64_t QuoteCtrlGetHandle(platform::Dispatch* quoteCtrl);
std::int64_t QuoteCtrlGetHInfo(platform::Dispatch* quoteCtrl, std::uint16_t mExc, std::uint16_t sExc,
                               const Bstr& symbol, std::int32_t* index = nullptr);
// RegSymbol with sub exchange 0xFFFF and the plain quote (rType 0).
std::int64_t QuoteCtrlRegSymbol(platform::Dispatch* quoteCtrl, std::uint16_t mExc, const Bstr& symbol);
std::int64_t QuoteCtrlRegSymbol2(platform::Dispatch* quoteCtrl, std::int64_t hInfo, std::uint16_t rType);
bool QuoteCtrlCloseSymbol(platform::Dispatch* quoteCtrl, std::int64_t hSym, std::uint16_t rType);
// The server's time in seconds (0 without a data centre).
std::int64_t QuoteCtrlGetServerTime64(platform::Dispatch* quoteCtrl);

// One symbol record of the data centre.
class SymbolAuxDriver : public platform::DispatchDriver {
public:
    using DispatchDriver::DispatchDriver;
    static constexpr const char16_t* kClsid = symbolaux::kClsid;
    // Creates the object (when the driver holds none) and binds it to the data centre; false
    // without a data centre or without the class.
    bool bind(platform::Dispatch* quoteCtrl);
    void put_OcxHandle(std::int64_t quoteCtrlHandle) const;
    void put_Handle(std::int64_t symbolHandle) const;
    std::uint16_t get_Exch() const;
    std::uint16_t get_sExch() const;
    Bstr get_Symbol() const;
    Bstr get_Name() const;
    Bstr get_Poc() const;
    std::int32_t get_Setm() const;
    std::int32_t get_SetmAux() const;
    std::int64_t get_Ldate() const;
    std::uint32_t get_Unit() const;
    double get_Eprc() const;
    Bstr get_Comn() const;
    std::int16_t get_DeciamlPoint() const;
    std::uint16_t get_fpDeciamlPoint() const;
    double get_Bet() const;
    Bstr get_Curr() const;
    std::int32_t get_Decp() const;
    std::uint16_t get_FmtDeciamlPoint() const;
    // The name of the symbol's exchange.
    Bstr get_ExcName() const;
    // The symbol's price-step table (lower bound, upper bound, step per entry).
    std::vector<double> GetFmtprc() const;
    std::int64_t get_ServerTime64() const;
    // Whether the symbol's exchange time lies inside a trading session.
    bool IsInTrading() const;
};

// One quote registration of the data centre.
class QuoteAuxDriver : public platform::DispatchDriver {
public:
    using DispatchDriver::DispatchDriver;
    static constexpr const char16_t* kClsid = quoteaux::kClsid;
    bool bind(platform::Dispatch* quoteCtrl);
    void put_OcxHandle(std::int64_t quoteCtrlHandle) const;
    void put_Handle(std::int64_t quoteRegistration) const;
    // A field of the registration; not a number when it has no value.
    double GetData(std::int16_t field) const;
    // The registration's commodity name.
    Bstr GetName() const;
    std::int16_t get_DeciamlPoint() const;
};

// The data centre's classification groups.
class QtegrpAuxDriver : public platform::DispatchDriver {
public:
    using DispatchDriver::DispatchDriver;
    static constexpr const char16_t* kClsid = qtegrpaux::kClsid;
    bool bind(platform::Dispatch* quoteCtrl);
    void put_OcxHandle(std::int64_t quoteCtrlHandle) const;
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

    struct ClassEntry {
        std::int64_t handle;
        Bstr name;
    };
    // Every class of a set (a key or keys joined by '|'), in enumeration order, the enumeration
    // restarted first.
    std::vector<ClassEntry> classesOf(const Bstr& setKey) const;
    // Whether two classes share sub-group, exchange and group type: a class and its root.
    bool sameBranch(std::int64_t a, std::int64_t b) const;
};

} // namespace quonda
