/*
 * Wraps the data centre's control: a typed call packs its arguments into Variants, goes out by
 * dispatch number and converts the Variant that comes back. The constructor also publishes some
 * methods by name, so that the other controls can reach them through the host's window. Arguments
 * follow the control's parameter order, and arrays travel as plain addresses.
 */
#include "tessel/shell/controls/cdquonda.h"

#include "quonda/drivers/dispids.h"

namespace tessel {

using platform::Variant;

// Each row gives a dispatch number, a name and an argument count, and has to agree with the typed
// method below where there is one: {18, GetHInfo, 4} matches the four Variants that GetHInfo sends
// to 18. A changed number or parameter list must be changed in both places. RegTick2,
// RegHistoryData2 and CloseHistoryData are forwarded without a typed method here.
CDQuonda::CDQuonda(QWidget* parent) : ControlWrapper(kClsid, parent)
{
    // What the other controls call on the data centre through the host's window.
    forwardMethods({{24, u"GetHandle", 0}, {18, u"GetHInfo", 4}, {19, u"RegSymbol", 4}, {21, u"RegSymbol2", 2},
                    {34, u"RegSymbolS", 4}, {20, u"CloseSymbol", 2}, {28, u"RegTick2", 1}, {26, u"RegHistoryData2", 4},
                    {29, u"CloseHistoryData", 1},
                    {11, u"GetServerTime64", 0}, {31, u"RegClassify", 1},
                    // The trading control's symbol search and its hook pause pass through here too.
                    {quonda::dispid::kCtrlFindCommoditySym, u"FindCommoditySym", 3},
                    {quonda::dispid::kCtrlDelFindSymbolDlg, u"DelFindSymbolDlg", 1},
                    {quonda::dispid::kCtrlPauseHook, u"PauseHook", 1}});
}

bool CDQuonda::ConnectServer(const Bstr& host, std::uint32_t port)
{
    return invokeMethod(1, {Variant(host), Variant(port)}).toBool();
}

void CDQuonda::Disconnect()
{
    invokeMethod(5);
}

void CDQuonda::LogServer(const Bstr& username, const Bstr& password, const Bstr& software, const Bstr& ver,
                         const Bstr& company, const Bstr& branch)
{
    // All six are strings, so position alone tells the control which is which; swapping two would
    // still compile.
    invokeMethod(6, {Variant(username), Variant(password), Variant(software), Variant(ver), Variant(company), Variant(branch)});
}

std::uint64_t CDQuonda::GetNetworkFlow()
{
    return invokeMethod(9).toUInt64();
}

std::int64_t CDQuonda::GetServerTime64()
{
    return invokeMethod(11).toInt64();
}

std::int64_t CDQuonda::GetHInfo(std::uint16_t mainExch, std::uint16_t subExch, const Bstr& symbol, std::int32_t* index)
{
    // index goes by reference, so the control can write to the caller's variable.
    // QuondaCommodityLookup::find passes null and uses just the returned handle.
    return invokeMethod(18, {Variant(mainExch), Variant(subExch), Variant(symbol), Variant::byRef(index)}).toInt64();
}

std::int64_t CDQuonda::RegSymbol(std::uint16_t mainExch, std::uint16_t subExch, const Bstr& symbol, std::uint16_t kind)
{
    return invokeMethod(19, {Variant(mainExch), Variant(subExch), Variant(symbol), Variant(kind)}).toInt64();
}

bool CDQuonda::CloseSymbol(std::int64_t handle, std::uint16_t kind)
{
    return invokeMethod(20, {Variant(handle), Variant(kind)}).toBool();
}

std::int64_t CDQuonda::RegSymbol2(std::int64_t symbolHandle, std::uint16_t kind)
{
    return invokeMethod(21, {Variant(symbolHandle), Variant(kind)}).toInt64();
}

std::int32_t CDQuonda::RegSymbolS(std::int64_t infoArray, std::int32_t count, std::uint16_t kind, std::int64_t registrationArray)
{
    // Both arrays travel as integers that hold addresses, and count is the only length sent. The
    // caller must therefore keep both buffers alive and large enough for count entries during the
    // call.
    return static_cast<std::int32_t>(
        invokeMethod(34, {Variant(infoArray), Variant(count), Variant(kind), Variant(registrationArray)}).toInt64());
}

std::int64_t CDQuonda::GetHandle()
{
    return invokeMethod(24).toInt64();
}

std::int64_t CDQuonda::RegClassify(std::int64_t classifyHandle)
{
    return invokeMethod(31, {Variant(classifyHandle)}).toInt64();
}

void CDQuonda::ShowSurveillance(std::uint32_t showCommand)
{
    invokeMethod(35, {Variant(showCommand)});
}

std::int32_t CDQuonda::FindCommoditySym(const Bstr& text, std::int32_t expected, std::int64_t handleArray)
{
    // The numbers of this method, DelFindSymbolDlg and PauseHook are literals here, while the
    // forwarding table takes them from quonda::dispid; a renumbering has to reach both.
    return static_cast<std::int32_t>(invokeMethod(36, {Variant(text), Variant(expected), Variant(handleArray)}).toInt64());
}

std::int32_t CDQuonda::AddFindSymbolDlg(const Bstr& valueName, std::int64_t window)
{
    return static_cast<std::int32_t>(invokeMethod(37, {Variant(valueName), Variant(window)}).toInt64());
}

std::int32_t CDQuonda::DelFindSymbolDlg(std::int64_t window)
{
    return static_cast<std::int32_t>(invokeMethod(38, {Variant(window)}).toInt64());
}

std::int32_t CDQuonda::ShowFindSymbolDlg(std::int64_t window)
{
    return static_cast<std::int32_t>(invokeMethod(59, {Variant(window)}).toInt64());
}

bool CDQuonda::OpenServerCmdToFile(const Bstr& file, bool append, std::uint32_t kind)
{
    return invokeMethod(39, {Variant(file), Variant(append), Variant(kind)}).toBool();
}

bool CDQuonda::PauseHook(bool pause)
{
    return invokeMethod(41, {Variant(pause)}).toBool();
}

void CDQuonda::KtPreTranslateMessage(std::uint64_t messageAddress)
{
    // The result is dropped, unlike in CDOrdaxis, whose method of the same name returns a bool.
    invokeMethod(42, {Variant(messageAddress)});
}

void CDQuonda::SetHisUpDateMode(std::uint16_t mode)
{
    invokeMethod(43, {Variant(mode)});
}

std::int64_t CDQuonda::GetAppDate(std::int64_t symbolHandle)
{
    return invokeMethod(45, {Variant(symbolHandle)}).toInt64();
}

bool CDQuonda::OpenJsonService(std::int32_t port)
{
    return invokeMethod(51, {Variant(port)}).toBool();
}

bool CDQuonda::CloseJsonService()
{
    return invokeMethod(52).toBool();
}

Bstr CDQuonda::GetDataInfo(const Bstr& record, const Bstr& field, std::int32_t fieldSeparator, std::int32_t valueSeparator)
{
    return invokeMethod(53, {Variant(record), Variant(field), Variant(fieldSeparator), Variant(valueSeparator)}).toBstr();
}

Bstr CDQuonda::FindKey(const Bstr& key)
{
    return invokeMethod(54, {Variant(key)}).toBstr();
}

std::uint32_t CDQuonda::RegTopReq(const Bstr& key, std::uint32_t requestId)
{
    // The result is read as signed 64 bits and cut to unsigned 32, so a -1 from the control would
    // reach the caller as 4294967295.
    return static_cast<std::uint32_t>(invokeMethod(55, {Variant(key), Variant(requestId)}).toInt64());
}

std::int32_t CDQuonda::GetNexcTop(std::uint32_t requestId, std::uint64_t handleArrayPointer)
{
    return static_cast<std::int32_t>(invokeMethod(56, {Variant(requestId), Variant(handleArrayPointer)}).toInt64());
}

std::uint32_t CDQuonda::CloseTopReq(const Bstr& key, std::uint32_t requestId)
{
    return static_cast<std::uint32_t>(invokeMethod(57, {Variant(key), Variant(requestId)}).toInt64());
}

} // namespace tessel
