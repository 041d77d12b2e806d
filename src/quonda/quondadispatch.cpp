// The dispatch interface _DQuonda and the event interface _DQuondaEvents of the control, by
// DISPID and name, and the registration of the control's class.
#include "quonda/quondactrl.h"

#include "quonda/quondaregister.h"

#include "quonda/auxobjects/auxobject.h"
#include "quonda/cloudsync/cloudssyn.h"

namespace quonda {

using platform::Variant;

// Fills this object's dispatch tables: the two properties first, then the methods, the groups
// added by the other bind helpers, and last the events. Declaring a method in the class does not
// expose it to hosts; it also needs a binding here or in one of those helpers.
void CQuondaCtrl::bindInterface()
{
    // The value is converted into a local first, so one that does not convert is refused with
    // false and the old address stays. A successful set only stores the text and opens no link by
    // itself.
    addProperty(quondactrl::kHostAddress, [this] { return Variant(hostAddress_); }, [this](const Variant& v) {
        bool ok = false;
        Bstr text = v.toBstr(&ok);
        if (ok) hostAddress_ = std::move(text);
        return ok;
    });
    addProperty(quondactrl::kHostPort, [this] { return Variant(port_); }, [this](const Variant& v) {
        bool ok = false;
        const int64_t port = v.toInt64(&ok);
        if (ok) port_ = static_cast<uint32_t>(port);
        return ok;
    });

    // Only the id and the member pointer are given, so parameter and return types come from the
    // declaration in the class: changing a signature there changes what hosts have to pass.
    bindMethod(quondactrl::kConnectServer, &CQuondaCtrl::ConnectServer);
    bindMethod(quondactrl::kDisconnect, &CQuondaCtrl::Disconnect);
    bindMethod(quondactrl::kLogServer, &CQuondaCtrl::LogServer);
    bindMethod(quondactrl::kOpenServerCmd, &CQuondaCtrl::OpenServerCmd);
    bindMethod(quondactrl::kCloseServerCmd, &CQuondaCtrl::CloseServerCmd);
    bindMethod(quondactrl::kGetNetworkFlow, &CQuondaCtrl::GetNetworkFlow);
    bindMethod(quondactrl::kGetServerTime, &CQuondaCtrl::GetServerTime);
    bindMethod(quondactrl::kGetServerTime64, &CQuondaCtrl::GetServerTime64);
    bindMethod(quondactrl::kSetScreenActive, &CQuondaCtrl::SetScreenActive);
    bindMethod(quondactrl::kSetSleepActive, &CQuondaCtrl::SetSleepActive);
    bindMethod(quondactrl::kSendCmd, &CQuondaCtrl::SendCmd);
    bindMethod(quondactrl::kReUpdateBasicsData, &CQuondaCtrl::ReUpdateBasicsData);
    bindMethod(quondactrl::kSaveDataToTXT, &CQuondaCtrl::SaveDataToTXT);
    bindMethod(quondactrl::kRegClassify, &CQuondaCtrl::RegClassify);
    bindMethod(quondactrl::kGetData, &CQuondaCtrl::GetData);
    bindMethod(quondactrl::kGetHandle, &CQuondaCtrl::GetHandle);
    bindMethod(quondactrl::kShowErrMsgBox, &CQuondaCtrl::ShowErrMsgBox);
    bindMethod(quondactrl::kOpenServerCmdToFile, &CQuondaCtrl::OpenServerCmdToFile);
    bindMethod(quondactrl::kCloseServerCmdToFile, &CQuondaCtrl::CloseServerCmdToFile);
    bindMethod(quondactrl::kGetAppDate, &CQuondaCtrl::GetAppDate);
    bindMethod(quondactrl::kGetLastDate, &CQuondaCtrl::GetLastDate);
    bindMethod(quondactrl::kSetServerTmZone, &CQuondaCtrl::SetServerTmZone);
    bindMethod(quondactrl::kGetServerTmZone, &CQuondaCtrl::GetServerTmZone);
    bindMethod(quondactrl::kGetGreenwichTime64, &CQuondaCtrl::GetGreenwichTime64);
    // Only -1, the automation value for true, switches the events on; a host that passes 1
    // switches them off, just as 0 does.
    bindMethod(quondactrl::kSetEvent, &CQuondaCtrl::SetEvent);
    bindMethod(quondactrl::kGetDataInfo, &CQuondaCtrl::GetDataInfo);
    bindMethod(quondactrl::kFindKey, &CQuondaCtrl::FindKey);
    bindMethod(quondactrl::kResolveSerCmdUser, &CQuondaCtrl::ResolveSerCmdUser);
    bindMethod(quondactrl::kAboutBox, &CQuondaCtrl::AboutBox);
    bindQuotes();
    bindJson();
    bindRanking();
    bindFindSymbol();
    bindMonitor();
    bindHistory();

    addEvent(quondactrl::kOnQuoteNotice);
    addEvent(quondactrl::kOnServerCmd);
    addEvent(quondactrl::kOnData);
    addEvent(quondactrl::kOnSendCmd);
    addEvent(quondactrl::kOnTick);
    addEvent(quondactrl::kOnHistory);
    addEvent(quondactrl::kOnQuote);
    addEvent(quondactrl::kOnSymbolChange);
    addEvent(quondactrl::kOnCloudsSyn);
}

void CQuondaCtrl::FireCloudsSyn(uint16_t msg, int64_t pData, uint64_t longPtr)
{
    // Tests destroying_ directly instead of firing(), which would also ask eventsOn_ and so let
    // SetEvent silence this event.
    if (!destroying_) fireEvent(quondactrl::kOnCloudsSyn, {Variant(msg), Variant(pData), Variant(longPtr)});
}

// The data centre's classes; the program calls this at start-up with its class table.
void QuondaRegisterClasses(platform::ClassTable& table)
{
    // Each call of the factory makes a new control without a clock argument, so its timers run on
    // the process default, and instance() then answers with this newest control.
    table.add({CQuondaCtrl::kClsid, CQuondaCtrl::kProgId, [] { return std::make_unique<CQuondaCtrl>(); }});
    RegisterAuxClasses(table);
    table.add({CCloudsSyn::kClsid, cloudssyn::kProgId, [] { return std::make_unique<CCloudsSyn>(); }});
}

} // namespace quonda
