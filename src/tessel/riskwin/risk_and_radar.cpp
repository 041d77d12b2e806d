#include "tessel/riskwin/risk_and_radar.h"

#include "platform/messagebox.h"
#include "quonda/drivers/cdquonda.h"
#include "tessel/frame/frame_texts.h"
#include "tessel/risk/risk_list_file.h"
#include "tessel/riskwin/dlg_bs_radar.h"
#include "tessel/riskwin/dlg_risk.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/shell/tessel_app.h"

#include <QFile>
#include <QMetaObject>

namespace tessel {

namespace {

constexpr int kCommands[] = {ID_RISK_RANK, ID_BS_RADAR};

// The two queries; the service expects the trailing blank.
constexpr char16_t kHighQuery[] = u"CMD=GETRISKRANK&RANK=HIGH ";
constexpr char16_t kLowQuery[] = u"CMD=GETRISKRANK&RANK=LOW ";
constexpr std::size_t kRadarCount = 3;

std::vector<quonda::SymBaseW> firstOf(const std::vector<quonda::SymBaseW>& list, std::size_t n)
{
    return {list.begin(), list.begin() + std::ptrdiff_t(std::min(n, list.size()))};
}

void showInFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

QString riskFile(TesselApp& app, const char* name) { return QString::fromStdString(app.paths().dataRoot) + QLatin1String(name); }

} // namespace

RiskAndRadar::RiskAndRadar(FeatureHost& host) : host_(host)
{
    loadFrameMsgTexts(msgText_);
}

RiskAndRadar::~RiskAndRadar() { close(); }

std::span<const int> RiskAndRadar::commands() const { return kCommands; }

bool RiskAndRadar::available(int) const { return host_.quote() != nullptr; }

void RiskAndRadar::run(int id)
{
    if (id == ID_BS_RADAR) {
        openRadar();
        return;
    }
    if (!requireQuoteLogin(host_) || (riskDownload_ && riskDownload_->busy()))
        return;
    host_.swapButtonCommand(ID_RISK_RANK, ID_RISK_RANK_BUSY);
    downloadGroups();
}

void RiskAndRadar::failed()
{
    host_.messageBox(msgText_.GetText(MSG_COMM_FAILED), platform::MB_OK | platform::MB_ICONERROR);
}

// High group first, then the low one; both arrive in onGroups, which runs after the download's
// call has returned. Files left by an earlier download go first, so a group that does not come
// now cannot be taken from then.
void RiskAndRadar::downloadGroups()
{
    if (!riskDownload_)
        riskDownload_ = std::make_unique<RiskDownload>();
    const QString service = RiskServiceAddress();
    const QString high = riskFile(host_.app(), "StockHigh.txt"), low = riskFile(host_.app(), "StockLow.txt");
    QFile::remove(high);
    QFile::remove(low);
    riskDownload_->get(RiskQueryUrl(service, kHighQuery, clock()), high, [this, service, low](bool) {
        riskDownload_->get(RiskQueryUrl(service, kLowQuery, clock()), low, [this](bool ok) {
            QMetaObject::invokeMethod(&context_, [this, ok] { onGroups(ok); }, Qt::QueuedConnection);
        });
    });
}

void RiskAndRadar::onGroups(bool ok)
{
    host_.swapButtonCommand(ID_RISK_RANK_BUSY, ID_RISK_RANK);
    if (!ok) {
        failed();
        return;
    }
    if (!risk_)
        risk_ = std::make_unique<Dlg_Risk>(host_.app(), host_.viewContext(), host_.quote(), [this] { return host_.skin(); });
    const auto high = ReadRiskList(riskFile(host_.app(), "StockHigh.txt"));
    const auto low = ReadRiskList(riskFile(host_.app(), "StockLow.txt"));
    if (!high || !low || high->empty() || low->empty()) {
        failed();
        return;
    }
    risk_->setGroups(*high, *low);
    if (!requireQuoteLogin(host_))
        return;
    showInFront(risk_->widget());
    host_.app().EnterWindowMenu(risk_->widget());
    risk_->UpdateRiskList();
}

// The radar takes the first three of each group; without the low group it is not shown.
void RiskAndRadar::openRadar()
{
    if (!radar_) {
        quonda::CDQuonda* quote = host_.quote();
        radar_ = std::make_unique<Dlg_BSRadar>(host_.app(), quote ? quote->address() : 0, quote);
    }
    if (!radarDownload_)
        radarDownload_ = std::make_unique<RiskDownload>();
    if (radarDownload_->busy())
        return;
    const QString service = RiskServiceAddress();
    const QString high = riskFile(host_.app(), "StockHigh.txt"), low = riskFile(host_.app(), "StockLow.txt");
    radarDownload_->get(RiskQueryUrl(service, kHighQuery, clock()), high, [this, service, high, low](bool ok) {
        if (ok)
            if (const auto list = ReadRiskList(high))
                radar_->setRiskList(true, firstOf(*list, kRadarCount));
        radarDownload_->get(RiskQueryUrl(service, kLowQuery, clock()), low, [this, low](bool lowOk) {
            if (lowOk)
                if (const auto list = ReadRiskList(low))
                    radar_->setRiskList(false, firstOf(*list, kRadarCount));
            onRadarLists(lowOk);
        });
    });
}

void RiskAndRadar::onRadarLists(bool lowOk)
{
    if (!lowOk) {
        failed();
        return;
    }
    radar_->LoadDefaultSymbols();
    if (!requireQuoteLogin(host_))
        return;
    showInFront(radar_->widget());
    host_.app().EnterWindowMenu(radar_->widget());
}

// The windows keep their placements and the radar its commodities while the data centre still
// serves them; an answer still on its way is dropped.
void RiskAndRadar::close()
{
    riskDownload_.reset();
    radarDownload_.reset();
    risk_.reset();
    radar_.reset();
}

} // namespace tessel
