/*
 * Drives the chart library's panel objects through late-bound calls. The base class holds a table
 * of six rows for the members that several panels have at different numbers, and each derived
 * constructor fills it from its own id table, with kNone where the panel's driver offers no such
 * member. Shared calls go through call(), which skips an empty row, while members of one panel go
 * straight to method, get or put. A driver needs an object, given to its constructor or made by
 * bind(), and bind() also hands that object its chart control.
 */
#include "plotrix/drivers/panel_drivers.h"

namespace plotrix {

using platform::Variant;

namespace {

// Marks a member the panel does not take. The null name is what call() tests, not the number 0.
constexpr platform::DispMember kNone{0, nullptr};

// The address of a handle list as the panels take it, a 64-bit number.
Variant listAddress(const std::int64_t* handles)
{
    // Only the address travels, so the array must stay alive at least until the call returns, and
    // the count has to go along as a separate argument.
    return Variant(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(handles)));
}

} // namespace

// Puts a temporary driver around the object, so it also serves a caller that holds a bare object
// and no panel driver. One row is enough for the panels here because their tables take OcxHandle
// from aux.
void AttachToChart(platform::Dispatch* object, std::int64_t chartControl)
{
    platform::DispatchDriver(object).put(aux::kOcxHandle, Variant(chartControl));
}

// Makes the object on first use and attaches it to the chart control. When creation fails it
// returns false and no handle is written.
bool PanelAuxDriver::bind(const char16_t* clsid, std::int64_t chartControl)
{
    // An object already held is kept and clsid is then ignored, so a repeated bind only moves the
    // same object to another chart control.
    if (!object() && !create(clsid))
        return false;
    put_OcxHandle(chartControl);
    return true;
}

void PanelAuxDriver::put_OcxHandle(std::int64_t chartControl) const
{
    AttachToChart(object(), chartControl);
}

// Lets a shared member be called on a panel that lacks it: nothing is dispatched and the caller
// gets an empty Variant. Members called through method, get or put directly have no such check.
Variant PanelAuxDriver::call(const platform::DispMember& member, std::initializer_list<Variant> args) const
{
    return member.name ? method(member, args) : Variant();
}

void PanelAuxDriver::SetSymList(const std::int64_t* handles, std::int32_t count) const
{
    call(ids_.setSymList, {listAddress(handles), Variant(count)});
}

void PanelAuxDriver::ItemChange(std::int64_t quoteRegistration) const
{
    call(ids_.itemChange, {Variant(quoteRegistration)});
}

void PanelAuxDriver::ZoomIn() const
{
    call(ids_.zoomIn, {});
}

void PanelAuxDriver::ZoomOut() const
{
    call(ids_.zoomOut, {});
}

bool PanelAuxDriver::LoadColFont(const platform::Bstr& file) const
{
    // On a panel without this row, such as the option list, the answer is read from the empty
    // Variant of call().
    return call(ids_.loadColFont, {Variant(file)}).toBool();
}

bool PanelAuxDriver::SaveColFont(const platform::Bstr& file) const
{
    return call(ids_.saveColFont, {Variant(file)}).toBool();
}

// The rows go by position: symbol list, item change, zoom in, zoom out, load, save. Swapping two
// would still compile and would call the wrong member. Quotes reach this chart through TickChange,
// so ItemChange does nothing here.
DrawTickAuxDriver::DrawTickAuxDriver(platform::Dispatch* object)
    : PanelAuxDriver({drawtickaux::kSetSymList, kNone, kNone, kNone, drawtickaux::kLoadColFont, drawtickaux::kSaveColFont}, object)
{
}

void DrawTickAuxDriver::SetMaketSymList(const std::int64_t* handles, std::int32_t count) const
{
    method(drawtickaux::kSetMaketSymList, {listAddress(handles), Variant(count)});
}

void DrawTickAuxDriver::TickChange(std::int64_t hRegHis, std::int64_t tick) const
{
    method(drawtickaux::kTickChange, {Variant(hRegHis), Variant(tick)});
}

void DrawTickAuxDriver::SetLineType(std::uint8_t type) const
{
    method(drawtickaux::kSetLineType, {Variant(type)});
}

std::uint8_t DrawTickAuxDriver::GetLineType() const
{
    // Keeps the low 8 bits of the answer: 257 would read as 1.
    return static_cast<std::uint8_t>(method(drawtickaux::kGetLineType).toInt64());
}

std::uint8_t DrawTickAuxDriver::get_DrawTickType() const
{
    return static_cast<std::uint8_t>(get(drawtickaux::kDrawTickType).toInt64());
}

void DrawTickAuxDriver::put_DrawTickType(std::uint8_t type) const
{
    put(drawtickaux::kDrawTickType, Variant(type));
}

void DrawTickAuxDriver::AveLine() const
{
    method(drawtickaux::kAveLine);
}

bool DrawTickAuxDriver::get_IsShowAve() const
{
    return get(drawtickaux::kIsShowAve).toBool();
}

void DrawTickAuxDriver::put_IsShowAve(bool on) const
{
    put(drawtickaux::kIsShowAve, Variant(on));
}

bool DrawTickAuxDriver::get_IsShowLay() const
{
    return get(drawtickaux::kIsShowLay).toBool();
}

void DrawTickAuxDriver::put_IsShowLay(bool on) const
{
    put(drawtickaux::kIsShowLay, Variant(on));
}

bool DrawTickAuxDriver::get_AutoExp() const
{
    return get(drawtickaux::kAutoExp).toBool();
}

void DrawTickAuxDriver::put_AutoExp(bool on) const
{
    put(drawtickaux::kAutoExp, Variant(on));
}

double DrawTickAuxDriver::GetData(std::int16_t field) const
{
    return method(drawtickaux::kGetData, {Variant(field)}).toDouble();
}

void DrawTickAuxDriver::SetDrawDef(bool on) const
{
    // The switch goes as a 64-bit number, 1 or 0, unlike the other switches of this chart, which
    // are passed as bool.
    method(drawtickaux::kSetDrawDef, {Variant(std::int64_t(on ? 1 : 0))});
}

// ItemChange and both zooms do nothing on the contest strip; its ticks go through TickChange,
// which has its own row because its number differs from the intraday chart's.
ContestAuxDriver::ContestAuxDriver(platform::Dispatch* object)
    : PanelAuxDriver({contestaux::kSetSymList, kNone, kNone, kNone, contestaux::kLoadColFont, contestaux::kSaveColFont}, object)
{
}

void ContestAuxDriver::TickChange(std::int64_t hRegHis, std::int64_t tick) const
{
    method(contestaux::kTickChange, {Variant(hRegHis), Variant(tick)});
}

// Fills all six rows, so each shared call reaches the panel.
DetailQuoteAuxDriver::DetailQuoteAuxDriver(platform::Dispatch* object)
    : PanelAuxDriver({detailquoteaux::kSetSymList, detailquoteaux::kItemChange, detailquoteaux::kZoomIn, detailquoteaux::kZoomOut,
                      detailquoteaux::kLoadColFont,
                      detailquoteaux::kSaveColFont},
                     object)
{
}

std::uint16_t DetailQuoteAuxDriver::get_IType() const
{
    // Keeps the low 16 bits: 65537 would read as 1.
    return static_cast<std::uint16_t>(get(detailquoteaux::kIType).toInt64());
}

void DetailQuoteAuxDriver::put_IType(std::uint16_t type) const
{
    put(detailquoteaux::kIType, Variant(type));
}

std::int32_t DetailQuoteAuxDriver::get_SubType() const
{
    return static_cast<std::int32_t>(get(detailquoteaux::kSubType).toInt64());
}

void DetailQuoteAuxDriver::put_SubType(std::int32_t type) const
{
    put(detailquoteaux::kSubType, Variant(type));
}

void DetailQuoteAuxDriver::put_Page(std::int32_t page) const
{
    put(detailquoteaux::kPage, Variant(page));
}

void DetailQuoteAuxDriver::MovePageUp() const
{
    method(detailquoteaux::kMovePageUp);
}

void DetailQuoteAuxDriver::MovePageDown() const
{
    method(detailquoteaux::kMovePageDown);
}

void DetailQuoteAuxDriver::AddTick(std::int64_t hRegHis, std::int64_t tick) const
{
    method(detailquoteaux::kAddTick, {Variant(hRegHis), Variant(tick)});
}

void DetailQuoteAuxDriver::SetTickList(std::int64_t hRegHis) const
{
    method(detailquoteaux::kSetTickList, {Variant(hRegHis)});
}

std::int64_t DetailQuoteAuxDriver::GetFirstDataTime() const
{
    // Has to be a method call, where the last time below is a property read; the two are not
    // interchangeable.
    return method(detailquoteaux::kGetFirstDataTime).toInt64();
}

std::int64_t DetailQuoteAuxDriver::get_LastDataTime() const
{
    return get(detailquoteaux::kLastDataTime).toInt64();
}

void DetailQuoteAuxDriver::FindInTime(std::int64_t time) const
{
    method(detailquoteaux::kFindInTime, {Variant(time)});
}

DistinctQuoteAuxDriver::DistinctQuoteAuxDriver(platform::Dispatch* object)
    : PanelAuxDriver({distinctquoteaux::kSetSymList, distinctquoteaux::kItemChange, distinctquoteaux::kZoomIn,
                      distinctquoteaux::kZoomOut, distinctquoteaux::kLoadColFont,
                      distinctquoteaux::kSaveColFont},
                     object)
{
}

std::uint16_t DistinctQuoteAuxDriver::get_IType() const
{
    return static_cast<std::uint16_t>(get(distinctquoteaux::kIType).toInt64());
}

void DistinctQuoteAuxDriver::put_IType(std::uint16_t type) const
{
    put(distinctquoteaux::kIType, Variant(type));
}

IntensityAuxDriver::IntensityAuxDriver(platform::Dispatch* object)
    : PanelAuxDriver({intensityaux::kSetSymList, intensityaux::kItemChange, intensityaux::kZoomIn, intensityaux::kZoomOut,
                      intensityaux::kLoadColFont,
                      intensityaux::kSaveColFont},
                     object)
{
}

void IntensityAuxDriver::MovePrev() const
{
    method(intensityaux::kMovePrev);
}

void IntensityAuxDriver::MoveNext() const
{
    method(intensityaux::kMoveNext);
}

void IntensityAuxDriver::MovePageUp() const
{
    method(intensityaux::kMovePageUp);
}

void IntensityAuxDriver::MovePageDown() const
{
    method(intensityaux::kMovePageDown);
}

// Has no zoom or font rows, so those four shared calls are skipped for this panel.
SnatchPriceAuxDriver::SnatchPriceAuxDriver(platform::Dispatch* object)
    : PanelAuxDriver({snatchpriceaux::kSetSymList, snatchpriceaux::kItemChange, kNone, kNone, kNone, kNone}, object)
{
}

bool SnatchPriceAuxDriver::get_AutoRoll() const
{
    return get(snatchpriceaux::kAutoRoll).toBool();
}

void SnatchPriceAuxDriver::put_AutoRoll(bool on) const
{
    put(snatchpriceaux::kAutoRoll, Variant(on));
}

void SnatchPriceAuxDriver::SetSize(double price, std::int32_t lots, bool buy) const
{
    // The arguments are told apart by position, and each keeps its own type: a double, a 32-bit
    // count and a bool.
    method(snatchpriceaux::kSetSize, {Variant(price), Variant(lots), Variant(buy)});
}

// Takes the symbol list alone; the other five shared calls are skipped. Its OcxHandle can only be
// written, which is all that bind() needs.
OptSelAuxDriver::OptSelAuxDriver(platform::Dispatch* object)
    : PanelAuxDriver({optselaux::kSetSymList, kNone, kNone, kNone, kNone, kNone}, object)
{
}

} // namespace plotrix
