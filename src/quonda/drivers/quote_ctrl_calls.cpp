/*
 * Wraps the caller's control pointer in a temporary DispatchDriver for one call, sends the
 * arguments as Variants in the member's order and narrows the answer to the declared type. Nothing
 * is kept between calls.
 */
#include "quonda/drivers/quote_ctrl_calls.h"

#include "platform/dispatch_driver.h"
#include "quonda/drivers/quondactrl_ids.h"

namespace quonda {

using platform::Variant;

std::int64_t QuoteCtrlRegClassify(platform::Dispatch* quoteCtrl, std::int64_t classifyHandle)
{
    return platform::DispatchDriver(quoteCtrl).method(quondactrl::kRegClassify, {Variant(classifyHandle)}).toInt64();
}

std::int32_t QuoteCtrlFindCommoditySym(platform::Dispatch* quoteCtrl, const platform::Bstr& text, std::int32_t expected,
                                       std::int64_t handleArray)
{
    // The array must have room for `expected` handles, 20 for an `expected` of 20, as it travels
    // as a bare address without a length.
    return static_cast<std::int32_t>(platform::DispatchDriver(quoteCtrl)
                                         .method(quondactrl::kFindCommoditySym, {Variant(text), Variant(expected), Variant(handleArray)})
                                         .toInt64());
}

std::int32_t QuoteCtrlDelFindSymbolDlg(platform::Dispatch* quoteCtrl, std::int64_t window)
{
    return static_cast<std::int32_t>(platform::DispatchDriver(quoteCtrl).method(quondactrl::kDelFindSymbolDlg, {Variant(window)}).toInt64());
}

void QuoteCtrlPauseHook(platform::Dispatch* quoteCtrl, bool pause)
{
    // The flag goes as a 32-bit 1 or 0, not as a boolean Variant.
    platform::DispatchDriver(quoteCtrl).method(quondactrl::kPauseHook, {Variant(static_cast<std::int32_t>(pause ? 1 : 0))});
}

} // namespace quonda
