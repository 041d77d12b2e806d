// The dispatch interface _DQuonda and the event interface _DQuondaEvents of the control, by
// DISPID and name, and the registration of the control's class.
#include "quonda/quondactrl.h"

#include "quonda/quondaregister.h"

#include "quonda/auxobjects/auxobject.h"
#include "quonda/cloudsync/cloudssyn.h"

namespace quonda {

using platform::Variant;

void CQuondaCtrl::bindInterface()
{
    addProperty(3, u"HostAddress", [this] { return Variant(hostAddress_); }, [this](const Variant& v) {
        bool ok = false;
        Bstr text = v.toBstr(&ok);
        if (ok) hostAddress_ = std::move(text);
        return ok;
    });
    addProperty(4, u"HostPort", [this] { return Variant(port_); }, [this](const Variant& v) {
        bool ok = false;
        const int64_t port = v.toInt64(&ok);
        if (ok) port_ = static_cast<uint32_t>(port);
        return ok;
    });

    bindMethod(1, u"ConnectServer", &CQuondaCtrl::ConnectServer);
    bindMethod(5, u"Disconnect", &CQuondaCtrl::Disconnect);
    bindMethod(6, u"LogServer", &CQuondaCtrl::LogServer);
    bindMethod(7, u"OpenServerCmd", &CQuondaCtrl::OpenServerCmd);
    bindMethod(8, u"CloseServerCmd", &CQuondaCtrl::CloseServerCmd);
    bindMethod(9, u"GetNetworkFlow", &CQuondaCtrl::GetNetworkFlow);
    bindMethod(10, u"GetServerTime", &CQuondaCtrl::GetServerTime);
    bindMethod(11, u"GetServerTime64", &CQuondaCtrl::GetServerTime64);
    bindMethod(12, u"SetScreenActive", &CQuondaCtrl::SetScreenActive);
    bindMethod(13, u"SetSleepActive", &CQuondaCtrl::SetSleepActive);
    bindMethod(14, u"SendCmd", &CQuondaCtrl::SendCmd);
    bindMethod(15, u"ReUpdateBasicsData", &CQuondaCtrl::ReUpdateBasicsData);
    bindMethod(16, u"SaveDataToTXT", &CQuondaCtrl::SaveDataToTXT);
    bindMethod(31, u"RegClassify", &CQuondaCtrl::RegClassify);
    bindMethod(23, u"GetData", &CQuondaCtrl::GetData);
    bindMethod(24, u"GetHandle", &CQuondaCtrl::GetHandle);
    bindMethod(32, u"ShowErrMsgBox", &CQuondaCtrl::ShowErrMsgBox);
    bindMethod(39, u"OpenServerCmdToFile", &CQuondaCtrl::OpenServerCmdToFile);
    bindMethod(40, u"CloseServerCmdToFile", &CQuondaCtrl::CloseServerCmdToFile);
    bindMethod(45, u"GetAppDate", &CQuondaCtrl::GetAppDate);
    bindMethod(46, u"GetLastDate", &CQuondaCtrl::GetLastDate);
    bindMethod(47, u"SetServerTmZone", &CQuondaCtrl::SetServerTmZone);
    bindMethod(48, u"GetServerTmZone", &CQuondaCtrl::GetServerTmZone);
    bindMethod(49, u"GetGreenwichTime64", &CQuondaCtrl::GetGreenwichTime64);
    bindMethod(50, u"SetEvent", &CQuondaCtrl::SetEvent);
    bindMethod(53, u"GetDataInfo", &CQuondaCtrl::GetDataInfo);
    bindMethod(54, u"FindKey", &CQuondaCtrl::FindKey);
    bindMethod(58, u"ResolveSerCmdUser", &CQuondaCtrl::ResolveSerCmdUser);
    bindMethod(-552, u"AboutBox", &CQuondaCtrl::AboutBox);
    bindQuotes();
    bindJson();
    bindRanking();
    bindFindSymbol();
    bindMonitor();
    bindHistory();

    addEvent(kEventQuoteNotice, u"OnQuoteNotice");
    addEvent(kEventServerCmd, u"OnServerCmd");
    addEvent(kEventData, u"OnData");
    addEvent(kEventSendCmd, u"OnSendCmd");
    addEvent(kEventTick, u"OnTick");
    addEvent(kEventHistory, u"OnHistory");
    addEvent(kEventQuote, u"OnQuote");
    addEvent(kEventSymbolChange, u"OnSymbolChange");
    addEvent(kEventCloudsSyn, u"OnCloudsSyn");
}

void CQuondaCtrl::FireCloudsSyn(uint16_t msg, int64_t pData, uint64_t longPtr)
{
    if (!destroying_) fireEvent(kEventCloudsSyn, {Variant(msg), Variant(pData), Variant(longPtr)});
}

// The data centre's classes; the program calls this at start-up with its class table.
void QuondaRegisterClasses(platform::ClassTable& table)
{
    table.add({CQuondaCtrl::kClsid, CQuondaCtrl::kProgId, [] { return std::make_unique<CQuondaCtrl>(); }});
    RegisterAuxClasses(table);
    table.add({CCloudsSyn::kClsid, u"Quonda.CloudsSyn.1", [] { return std::make_unique<CCloudsSyn>(); }});
}

} // namespace quonda
