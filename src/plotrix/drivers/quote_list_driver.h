#pragma once
// The quote list view's calls on the quote list's Aux object, by DISPID.

#include "platform/dispatch_driver.h"

#include "plotrix/drivers/quotelistaux_ids.h"

#include <cstdint>
#include <string>

namespace plotrix {

using platform::Bstr;

class QuoteListAuxDriver : public platform::DispatchDriver {
public:
    static constexpr const char16_t* kClsid = plotrix::quotelistaux::kClsid;

    using DispatchDriver::DispatchDriver;
    void SetFieldFile(const Bstr& field, const Bstr& fieldT) const;
    void SetSymList(const std::int64_t* list, std::int32_t count, bool tQuote, bool symChange) const;
    void ItemChange(std::uint64_t registration) const;
    void MovePageUp() const { method(plotrix::quotelistaux::kMovePageUp); }
    void MovePageDown() const { method(plotrix::quotelistaux::kMovePageDown); }
    void MovePrev() const { method(plotrix::quotelistaux::kMovePrev); }
    void MoveNext() const { method(plotrix::quotelistaux::kMoveNext); }
    // The selected row, and whether it is on the call side.
    std::int32_t GetSelItem(std::int32_t* isCall) const;
    void SetSelItem(std::int32_t index, bool isCall) const;
    // Runs the column editor over the window with this handle; true after OK.
    bool EditField(const Bstr& fieldDb, const Bstr& field, const Bstr& fieldDef, std::int64_t parent) const;
    void ZoomIn() const { method(plotrix::quotelistaux::kZoomIn); }
    void ZoomOut() const { method(plotrix::quotelistaux::kZoomOut); }
    bool SaveColFont(const Bstr& file) const;
    bool LoadColFont(const Bstr& file) const;
    std::int64_t HotSelhInfo() const;
    void put_FoChDspLine(bool on) const;
    void put_FoChNoFlash(bool on) const;
    void put_FoChFontCh(bool on) const;
    void put_ClassName(const Bstr& name) const;
    // The list's own toolbar sends its commands to the host.
    void put_ToolBarCmd(bool on) const;
};

} // namespace plotrix
