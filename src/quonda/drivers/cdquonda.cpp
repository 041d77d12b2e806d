/*
 * Turns typed C++ calls into automation calls on the data-centre control: a method wraps its
 * arguments in Variants, invokes one row of the quondactrl table and converts the answer to its
 * own return type. The constructor also gives the base class a list of members that other controls
 * may reach through the host's window. No state is kept in these methods. Symbol handles,
 * registrations and request ids pass through as plain integers, and the caller must keep them for
 * the calls that take them later.
 */
#include "quonda/drivers/cdquonda.h"

#include "quonda/drivers/dispids.h"

namespace quonda {

using platform::Variant;

CDQuonda::CDQuonda(QWidget* parent) : ControlWrapper(kClsid, parent)
{
    // What the other controls call on the data centre through the host's window.
    const auto forward = [](const platform::DispMember& m, std::size_t paramCount) {
        // Number and name come from the same table row the typed methods invoke, so a forwarded
        // call and a direct one reach the same member.
        return Forward{m.id, m.name, paramCount};
    };
    // The counts must agree with the arguments each member takes, for example 4 for GetHInfo: two
    // exchanges, the symbol and the index. The list is not a copy of this class: RegTick2,
    // RegHistoryData2 and CloseHistoryData have no typed method here, while ConnectServer and
    // LogServer are not forwarded.
    forwardMethods({forward(quonda::quondactrl::kGetHandle, 0),
                    forward(quonda::quondactrl::kGetHInfo, 4),
                    forward(quonda::quondactrl::kRegSymbol, 4),
                    forward(quonda::quondactrl::kRegSymbol2, 2),
                    forward(quonda::quondactrl::kRegSymbolS, 4),
                    forward(quonda::quondactrl::kCloseSymbol, 2),
                    forward(quonda::quondactrl::kRegTick2, 1),
                    forward(quonda::quondactrl::kRegHistoryData2, 4),
                    forward(quonda::quondactrl::kCloseHistoryData, 1),
                    forward(quonda::quondactrl::kGetServerTime64, 0),
                    forward(quonda::quondactrl::kRegClassify, 1),
                    // The trading control's symbol search and its hook pause pass through here too.
                    forward(quonda::quondactrl::kFindCommoditySym, 3),
                    forward(quonda::quondactrl::kDelFindSymbolDlg, 1),
                    forward(quonda::quondactrl::kPauseHook, 1)});
}

bool CDQuonda::ConnectServer(const Bstr& host, std::uint32_t port)
{
    return invokeMethod(quonda::quondactrl::kConnectServer, {Variant(host), Variant(port)}).toBool();
}

void CDQuonda::Disconnect()
{
    invokeMethod(quonda::quondactrl::kDisconnect);
}

void CDQuonda::LogServer(const Bstr& username, const Bstr& password, const Bstr& software, const Bstr& ver,
                         const Bstr& company, const Bstr& branch)
{
    // All six arguments have the same type, so the compiler cannot notice two of them swapped;
    // this order is the only thing that gives each text its meaning.
    invokeMethod(quonda::quondactrl::kLogServer, {Variant(username), Variant(password), Variant(software), Variant(ver), Variant(company), Variant(branch)});
}

std::uint64_t CDQuonda::GetNetworkFlow()
{
    return invokeMethod(quonda::quondactrl::kGetNetworkFlow).toUInt64();
}

std::int64_t CDQuonda::GetServerTime64()
{
    return invokeMethod(quonda::quondactrl::kGetServerTime64).toInt64();
}

std::int64_t CDQuonda::GetHInfo(std::uint16_t mainExch, std::uint16_t subExch, const Bstr& symbol, std::int32_t* index)
{
    // The exchanges and the symbol go by value, but index goes by reference, so the control can
    // write into the caller's variable while the call runs.
    return invokeMethod(quonda::quondactrl::kGetHInfo, {Variant(mainExch), Variant(subExch), Variant(symbol), Variant::byRef(index)}).toInt64();
}

std::int64_t CDQuonda::RegSymbol(std::uint16_t mainExch, std::uint16_t subExch, const Bstr& symbol, std::uint16_t kind)
{
    // Sub exchange and kind are sent as given, with no defaults; QuoteCtrlRegSymbol is the shorter
    // call that fixes them at 0xFFFF and 0.
    return invokeMethod(quonda::quondactrl::kRegSymbol, {Variant(mainExch), Variant(subExch), Variant(symbol), Variant(kind)}).toInt64();
}

bool CDQuonda::CloseSymbol(std::int64_t handle, std::uint16_t kind)
{
    // The kind is sent along with the handle, so a caller has to remember both from the
    // registration.
    return invokeMethod(quonda::quondactrl::kCloseSymbol, {Variant(handle), Variant(kind)}).toBool();
}

std::int64_t CDQuonda::RegSymbol2(std::int64_t symbolHandle, std::uint16_t kind)
{
    return invokeMethod(quonda::quondactrl::kRegSymbol2, {Variant(symbolHandle), Variant(kind)}).toInt64();
}

std::int32_t CDQuonda::RegSymbolS(std::int64_t infoArray, std::int32_t count, std::uint16_t kind, std::int64_t registrationArray)
{
    // Both arrays travel as addresses in 64-bit integers, without a length of their own: each
    // needs room for count entries and must stay alive until the call returns.
    return static_cast<std::int32_t>(
        invokeMethod(quonda::quondactrl::kRegSymbolS, {Variant(infoArray), Variant(count), Variant(kind), Variant(registrationArray)}).toInt64());
}

std::int64_t CDQuonda::GetHandle()
{
    // This is the number that the Aux and service object drivers write to their OcxHandle member,
    // so it is needed before any of them can be bound.
    return invokeMethod(quonda::quondactrl::kGetHandle).toInt64();
}

std::int64_t CDQuonda::RegClassify(std::int64_t classifyHandle)
{
    return invokeMethod(quonda::quondactrl::kRegClassify, {Variant(classifyHandle)}).toInt64();
}

void CDQuonda::ShowSurveillance(std::uint32_t showCommand)
{
    invokeMethod(quonda::quondactrl::kShowSurveillance, {Variant(showCommand)});
}

std::int32_t CDQuonda::FindCommoditySym(const Bstr& text, std::int32_t expected, std::int64_t handleArray)
{
    // The array is passed only as an address; expected is the one number that goes with it, so the
    // two must be kept in step.
    return static_cast<std::int32_t>(invokeMethod(quonda::quondactrl::kFindCommoditySym, {Variant(text), Variant(expected), Variant(handleArray)}).toInt64());
}

std::int32_t CDQuonda::AddFindSymbolDlg(const Bstr& valueName, std::int64_t window)
{
    return static_cast<std::int32_t>(invokeMethod(quonda::quondactrl::kAddFindSymbolDlg, {Variant(valueName), Variant(window)}).toInt64());
}

std::int32_t CDQuonda::DelFindSymbolDlg(std::int64_t window)
{
    return static_cast<std::int32_t>(invokeMethod(quonda::quondactrl::kDelFindSymbolDlg, {Variant(window)}).toInt64());
}

std::int32_t CDQuonda::ShowFindSymbolDlg(std::int64_t window)
{
    return static_cast<std::int32_t>(invokeMethod(quonda::quondactrl::kShowFindSymbolDlg, {Variant(window)}).toInt64());
}

bool CDQuonda::OpenServerCmdToFile(const Bstr& file, bool append, std::uint32_t kind)
{
    return invokeMethod(quonda::quondactrl::kOpenServerCmdToFile, {Variant(file), Variant(append), Variant(kind)}).toBool();
}

bool CDQuonda::PauseHook(bool pause)
{
    return invokeMethod(quonda::quondactrl::kPauseHook, {Variant(pause)}).toBool();
}

void CDQuonda::KtPreTranslateMessage(std::uint64_t messageAddress)
{
    // The message is passed by address, so it must outlive the call. The answer is dropped, and
    // the caller cannot learn here whether the message was consumed.
    invokeMethod(quonda::quondactrl::kKtPreTranslateMessage, {Variant(messageAddress)});
}

void CDQuonda::SetHisUpDateMode(std::uint16_t mode)
{
    invokeMethod(quonda::quondactrl::kSetHisUpDateMode, {Variant(mode)});
}

std::int64_t CDQuonda::GetAppDate(std::int64_t symbolHandle)
{
    return invokeMethod(quonda::quondactrl::kGetAppDate, {Variant(symbolHandle)}).toInt64();
}

bool CDQuonda::OpenJsonService(std::int32_t port)
{
    return invokeMethod(quonda::quondactrl::kOpenJsonService, {Variant(port)}).toBool();
}

bool CDQuonda::CloseJsonService()
{
    return invokeMethod(quonda::quondactrl::kCloseJsonService).toBool();
}

Bstr CDQuonda::GetDataInfo(const Bstr& record, const Bstr& field, std::int32_t fieldSeparator, std::int32_t valueSeparator)
{
    return invokeMethod(quonda::quondactrl::kGetDataInfo, {Variant(record), Variant(field), Variant(fieldSeparator), Variant(valueSeparator)}).toBstr();
}

Bstr CDQuonda::FindKey(const Bstr& key)
{
    return invokeMethod(quonda::quondactrl::kFindKey, {Variant(key)}).toBstr();
}

std::uint32_t CDQuonda::RegTopReq(const Bstr& key, std::uint32_t requestId)
{
    // The answer is narrowed from signed 64 to unsigned 32 bits, modulo 2^32: an answer of -1
    // would reach the caller as 4294967295, so test for that and not for a negative value.
    return static_cast<std::uint32_t>(invokeMethod(quonda::quondactrl::kRegTopReq, {Variant(key), Variant(requestId)}).toInt64());
}

std::int32_t CDQuonda::GetNexcTop(std::uint32_t requestId, std::uint64_t handleArrayPointer)
{
    // Only the id names the request here, without the key, so it must be the one given to
    // RegTopReq.
    return static_cast<std::int32_t>(invokeMethod(quonda::quondactrl::kGetNexcTop, {Variant(requestId), Variant(handleArrayPointer)}).toInt64());
}

std::uint32_t CDQuonda::CloseTopReq(const Bstr& key, std::uint32_t requestId)
{
    return static_cast<std::uint32_t>(invokeMethod(quonda::quondactrl::kCloseTopReq, {Variant(key), Variant(requestId)}).toInt64());
}

} // namespace quonda
