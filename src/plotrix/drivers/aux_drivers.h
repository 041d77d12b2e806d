#pragma once
// Calls on the chart control's Aux objects, one small driver per interface (the quote panels'
// in panel_drivers.h).

#include "plotrix/drivers/panel_drivers.h"
#include "platform/dispatch_driver.h"

#include <cstdint>

namespace plotrix {

using platform::Bstr;

// The easy quote board of a chart control.
class EasyQuoteAuxDriver : public platform::DispatchDriver {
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

// The application's spreadsheet link.
class DDEAuxDriver : public platform::DispatchDriver {
public:
    using DispatchDriver::DispatchDriver;
    // The chart control (its GetHandle) whose quote list the link follows; 0 detaches.
    void put_OcxHandle(std::int64_t chartControl) const;
    // Both true when the spreadsheet program was asked to open the workbook.
    bool Open(const Bstr& file) const;
    bool LoadFile(const Bstr& file) const;
    void ItemChange(std::int64_t quoteRegistration) const;
    void CloseSym() const;
};

} // namespace plotrix
