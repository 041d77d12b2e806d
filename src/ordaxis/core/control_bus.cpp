// The control's own look at its bus notifications: it sees each one before the registered
// order windows do (WM_CTRLBUSEVENT) and acts on the few that concern the control itself:
// position answers (the host learns the positions' symbols), risk grades, order errors, notices,
// the connect clean-up, the extra accounts' re-login, market states (the market-status window)
// and a wrong certificate path (the question whether to choose it again). A valid certificate
// (4120) needs nothing here: the broadcast brings it to each window once.

#include "basic/ktregistry.h"
#include "brokel/brokel.h"
#include "ordaxis/core/nm_message_box.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/text_helpers.h"
#include "quonda/drivers/symbolaux_ids.h"

#include "platform/bus_record.h"
#include "platform/codepage.h"

#include <json/json.h>

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

namespace ordaxis {

namespace {

// A JSON object from outside (the order server); null when the text is anything else.
std::optional<Json::Value> readObject(std::string_view text)
{
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    if (!reader->parse(text.data(), text.data() + text.size(), &value, nullptr) || !value.isObject())
        return std::nullopt;
    return value;
}

std::string member(const Json::Value& object, const char* name)
{
    const Json::Value& v = object[name];
    return v.isString() ? v.asString() : v.isNumeric() ? v.asString() : std::string();
}

} // namespace

void COrdaxisCtrl::onControlBus(const platform::BusEvent& record)
{
    switch (record.Type) {
    case BUS_ORD_RISK:
        announcePositionSymbols();
        break;
    case BUS_ORD_ACTIVE:
        if (const auto* active = platform::busRecord<ActiveEventRecord>(record)) {
            if (active->Type == 1)
                NMMessageBox_Post(platform::toWide(active->Msg.view()).c_str(), &noticeBox_,
                                  module_.Text(COrdaxisApp::kNoticeCaption));
            else if (active->Type == 520)
                applyRiskAnswer(active->Msg.view());
            else if (active->Type == 531)
                applyOrderError(active->Msg.view());
        }
        break;
    case BUS_ORD_CONNECT:
        if (const auto* connect = platform::busRecord<ConnectRecord>(record)) {
            if (connect->code == 0) {
                // Whoever logged in (the login dialog, the multi-account list or a host through the
                // control's login member), the orders are sendable from here on.
                module_.loggedIn = true;
                deleteOldDatedFiles();
                repeatOrders_.RemoveAll(true);
            }
            else if (connect->code == -1)
                module_.loggedIn = false;
        }
        break;
    case BUS_ORD_REFRESH:
        reloginExtraAccounts();
        break;
    case BUS_ORD_EXCHINFO:
        if (const auto* state = platform::busRecord<tagSETEXCHINFOEVENT>(record))
            onMarketState(*state);
        break;
    case BUS_ORD_CERTPATH:
        onCertificatePathError();
        break;
    default:
        break;
    }
}

void COrdaxisCtrl::onMarketState(const tagSETEXCHINFOEVENT& record)
{
    if (!exchInfoWindow_ && windows_.exchInfo)
        exchInfoWindow_ = windows_.exchInfo(*this);
    if (exchInfoWindow_) {
        exchInfoWindow_->SetExchInfo(record);
        // Shown without taking the activation from the window the user works in.
        QWidget* active = QApplication::activeWindow();
        QWidget* shown = exchInfoWindow_->widget();
        shown->setAttribute(Qt::WA_ShowWithoutActivating);
        shown->show();
        if (active && active != shown)
            active->activateWindow();
    }
    if (moneyQuery_ && moneyQuery_->ReloadsOnMarketState())
        moneyQuery_->ReloadReports();
    RequestStoryHinfo();
}

void COrdaxisCtrl::reloginExtraAccounts()
{
    if (!reloginRequest_)
        return;
    reloginRequest_ = 0;
    char16_t id[51] = {}, host[201] = {}, port[201] = {};
    KtRegistry(u"Order\\LogIn").ReadString(u"ID", id, 51);
    KtRegistry link(u"Order\\Link");
    link.ReadString(u"Host", host, 201);
    link.ReadString(u"Port", port, 201);
    const std::string hostText = platform::toNarrow(host);
    const int portNumber = std::atoi(platform::toNarrow(port).c_str());
    for (int i = 0; i < mAccounts_.GetCount(); ++i) {
        const _KT_MACCOUNTINFO* m = mAccounts_.GetAt(i);
        if (std::u16string_view(m->ownerId) != std::u16string_view(id)) {
            // The list belongs to another login: it goes, with its file.
            std::error_code ec;
            std::filesystem::remove(mAccountPath_, ec);
            mAccounts_.RemoveAll(true);
            return;
        }
        if (!m->password[0])
            continue;   // no password at hand (none is stored in the file): it cannot log in
        const int type = m->kind == 'T' ? 1 : m->kind == 'F' ? 2 : m->kind == 'M' ? 3 : m->kind == 'S' ? 4 : 0;
        PraLogIn(type, platform::toNarrow(m->branch).c_str(), platform::toNarrow(m->account).c_str(),
                 platform::toNarrow(m->password).c_str(), hostText.c_str(), portNumber);
    }
}

void COrdaxisCtrl::deleteOldDatedFiles()
{
    int date = 0, time = 0;
    MV_GetDateTime(&date, &time);
    for (const std::string& folder : {sendDataFolder_, dataRoot_ + "Order/Log/Routine/Recv/",
                                      dataRoot_ + "Order/Log/Routine/Sent/"})
        COrdaxisApp::DeleteOldDatedFiles(folder, date);
}

void COrdaxisCtrl::announcePositionSymbols()
{
    TradeKernel& k = kernel_;
    if (k.StockPositions.GetCount() + k.FuturesPositions.GetCount() == 0)
        return;
    std::vector<std::int64_t> handles;
    for (int i = 0; i < k.StockPositions.GetCount(); ++i)
        if (const std::int64_t h = k.StockPositions.GetAt(i)->hInfo)
            handles.push_back(h);
    for (int i = 0; i < k.FuturesPositions.GetCount(); ++i)
        if (const std::int64_t h = k.FuturesPositions.GetAt(i)->hInfo)
            handles.push_back(h);
    FireMainEvent(4117, 0, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handles.data())),
                  static_cast<std::int32_t>(handles.size()));
}

void COrdaxisCtrl::QueryConfirmationRisk(std::uint16_t mExch, std::uint16_t sExch, const char* symbol)
{
    // Entered before the query: a cached answer comes back during the call.
    confirmationRiskQueries_.push_back(std::to_string(mExch) + "|" + (symbol ? symbol : ""));
    MV_GetRiskData(mExch, sExch, symbol ? symbol : "");
}

void COrdaxisCtrl::applyRiskAnswer(std::string_view text)
{
    TradeKernel& k = kernel_;
    const std::optional<Json::Value> answer = readObject(text);
    if (answer && !confirmationRiskQueries_.empty()) {
        // The answer to a confirmation's query is the confirmation's, not the positions'.
        const std::string key = member(*answer, "mExch") + "|" + member(*answer, "Symbol");
        const auto asked = std::find(confirmationRiskQueries_.begin(), confirmationRiskQueries_.end(), key);
        if (asked != confirmationRiskQueries_.end()) {
            confirmationRiskQueries_.erase(asked);
            return;
        }
    }
    if (answer) {
        const int mExch = std::atoi(member(*answer, "mExch").c_str());
        const std::string symbol = member(*answer, "Symbol");
        const std::string risk = member(*answer, "Risk");
        const char* mark = risk == "2" ? "*" : risk == "3" ? "**" : nullptr;
        if (mark) {
            for (int i = 0; i < k.StockPositions.GetCount(); ++i) {
                tagSETOPENINTERESTEVENTSTOCK* p = k.StockPositions.GetAt(i);
                if (p->mExch == mExch && p->Symbol.view() == symbol) {
                    // The code and the name, kept apart where a Latin name would run into the code.
                    const char* name = k.SymbolText(p->mExch, 0xFFFF, symbol.c_str(), quonda::symbolaux::kName);
                    const QString shown = JoinWords(QString::fromStdU16String(platform::toWide(symbol)),
                                                    QString::fromStdU16String(platform::toWide(name ? name : "")));
                    p->Name.Assign((platform::toNarrow(shown.toStdU16String()) + mark).c_str());
                }
            }
            for (int i = 0; i < k.FuturesPositions.GetCount(); ++i) {
                tagSETOPENINTERESTEVENTOPTION* p = k.FuturesPositions.GetAt(i);
                if (p->mExch == mExch && p->Symbol.view() == symbol) {
                    const std::string shown(p->Name.view().empty() || p->Name.view() == "--" ? p->Symbol.view()
                                                                                               : p->Name.view());
                    p->Name.Assign((shown + mark).c_str());
                }
            }
        }
    }
    // An unreadable answer is an answer all the same.
    if (k.RiskAnswersDue > 0 && --k.RiskAnswersDue == 0) {
        BroadcastBus(BUS_ORD_RISKLIST1, 0, 0);
        BroadcastBus(BUS_ORD_RISKLIST2, 0, 0);
    }
}

void COrdaxisCtrl::applyOrderError(std::string_view text)
{
    const std::optional<Json::Value> error = readObject(text);
    if (!error)
        return;
    const std::string ordsn = member(*error, "ordsn");
    for (int i = 0; i < sentOrders_.GetCount(); ++i) {
        tagORDERREPORT* row = sentOrders_.GetAt(i);
        if (row->OrderInfo.view() != ordsn)
            continue;
        row->KeyNo.Assign("-");
        row->Cdi = 'I';
        row->Status = 'E';
        row->statusstr.Assign(platform::toNarrow(texts_.GetText(51)).c_str());
        const std::string message = member(*error, "emesg");
        if (!message.empty())
            row->Msg.Assign(message.c_str());
        kernel_.UpdateReportGroups(*row, 1);
        kernel_.MergeReport(*row, 1);
        sentOrders_.RemoveAt(i);
        return;
    }
}

} // namespace ordaxis
