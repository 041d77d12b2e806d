#pragma once
// The typed calls on the data-centre control that its hosts make beside the registrations (the
// registrations and handles are in aux_drivers.h): classes, and the typed search and its key
// hook. Each takes the control's object as the caller holds it and answers 0 without one.

#include "platform/dispatch.h"

#include <cstdint>

namespace quonda {

// Registers a class's members for quotes; the class's registration (0 without a data centre).
std::int64_t QuoteCtrlRegClassify(platform::Dispatch* quoteCtrl, std::int64_t classifyHandle);
// The commodities whose code or name starts with `text`: at most `expected` handles go to the
// array at handleArray (the caller's); their number.
std::int32_t QuoteCtrlFindCommoditySym(platform::Dispatch* quoteCtrl, const platform::Bstr& text, std::int32_t expected,
                                       std::int64_t handleArray);
// Takes a window off the typed search.
std::int32_t QuoteCtrlDelFindSymbolDlg(platform::Dispatch* quoteCtrl, std::int64_t window);
// Holds the typed search's key hook while a window of the caller takes keys (and lets it go).
void QuoteCtrlPauseHook(platform::Dispatch* quoteCtrl, bool pause);

} // namespace quonda
