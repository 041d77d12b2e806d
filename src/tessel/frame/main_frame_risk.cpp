// The risk groups: command 40007 downloads the high-risk and the low-risk group from the risk
// service, and their arrival (WM_RISKLIST) fills the risk window; command 40014 downloads them
// again for the buy/sell radar. Neither waits on the window thread: the answers come back
// through the network stack, and the frame is told by a posted message.
#include "tessel/frame/main_frame.h"

#include "tessel/frame/frame_texts.h"
#include "tessel/frame/tool_bar_config.h"
#include "tessel/risk/risk_list_file.h"
#include "tessel/shell/tessel_app.h"

#include "platform/messagebox.h"

#include <QAction>
#include <QFile>
#include <QWidget>

namespace tessel {

namespace {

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

} // namespace

QString CMainFrame::riskFile(const char* name) const
{
    return QString::fromStdString(app_.paths().dataRoot) + QLatin1String(name);
}

bool CMainFrame::riskCommand(int id)
{
    if (id == ID_BS_RADAR) {
        openBsRadar();
        return true;
    }
    if (id != ID_RISK_RANK)
        return false;
    if (!requireQuoteLogin())
        return true;
    if (riskDownload_ && riskDownload_->busy())
        return true;
    setRiskButton(ID_RISK_RANK, ID_RISK_RANK_BUSY);
    DownloadRiskRank();
    return true;
}

void CMainFrame::setRiskButton(unsigned from, unsigned to)
{
    if (!toolBars_)
        return;
    for (int b = 0; b < ToolBarConfig::kBarCount; ++b) {
        basic::Wn_ImageToolBar* bar = toolBars_->toolBar(ToolBarConfig::Bar(b));
        if (const int index = bar ? bar->CommandToIndex(from) : -1; index >= 0) {
            bar->SetCommandId(index, to);
            if (QAction* button = bar->buttonAt(index))
                button->setEnabled(commandAvailable(int(to)));
            return;
        }
    }
}

// High group first, then the low one; the frame hears of both through WM_RISKLIST, 1 when the
// second download succeeded, else 2. Files left by an earlier download go first, so a group
// that does not come now cannot be taken from then.
void CMainFrame::DownloadRiskRank()
{
    if (!riskDownload_)
        riskDownload_ = std::make_unique<RiskDownload>();
    const QString service = RiskServiceAddress();
    const QString high = riskFile("StockHigh.txt"), low = riskFile("StockLow.txt");
    QFile::remove(high);
    QFile::remove(low);
    riskDownload_->get(RiskQueryUrl(service, kHighQuery, riskClock()), high, [this, service, low](bool) {
        riskDownload_->get(RiskQueryUrl(service, kLowQuery, riskClock()), low,
                           [this](bool ok) { wnd_.postMessage(WM_RISKLIST, ok ? 1 : 2); });
    });
}

void CMainFrame::OnRiskListReady(platform::WPARAM wParam)
{
    setRiskButton(ID_RISK_RANK_BUSY, ID_RISK_RANK);
    const auto failed = [this] {
        platform::messageBox(this, msgText_.GetText(MSG_COMM_FAILED), {}, platform::MB_OK | platform::MB_ICONERROR);
    };
    if (wParam != 1) {
        failed();
        return;
    }
    if (!riskDlg_ && riskWindowMakers.risk)
        riskDlg_.reset(riskWindowMakers.risk(*this));
    const std::optional<std::vector<quonda::SymBaseW>> high = ReadRiskList(riskFile("StockHigh.txt"));
    const std::optional<std::vector<quonda::SymBaseW>> low = ReadRiskList(riskFile("StockLow.txt"));
    if (!high || !low || high->empty() || low->empty()) {
        failed();
        return;
    }
    if (!riskDlg_)
        return;
    riskDlg_->setGroups(*high, *low);
    if (!requireQuoteLogin())
        return;
    showInFront(riskDlg_->widget());
    app_.EnterWindowMenu(riskDlg_->widget());
    riskDlg_->UpdateRiskList();
}

// The radar takes the first three of each group; without the low group it is not shown.
void CMainFrame::openBsRadar()
{
    if (!bsRadar_ && riskWindowMakers.radar)
        bsRadar_.reset(riskWindowMakers.radar(*this));
    if (!bsRadar_)
        return;
    if (!radarDownload_)
        radarDownload_ = std::make_unique<RiskDownload>();
    if (radarDownload_->busy())
        return;
    const QString service = RiskServiceAddress();
    const QString high = riskFile("StockHigh.txt"), low = riskFile("StockLow.txt");
    radarDownload_->get(RiskQueryUrl(service, kHighQuery, riskClock()), high, [this, service, high, low](bool ok) {
        if (ok)
            if (const auto list = ReadRiskList(high))
                bsRadar_->setRiskList(true, firstOf(*list, kRadarCount));
        radarDownload_->get(RiskQueryUrl(service, kLowQuery, riskClock()), low, [this, low](bool lowOk) {
            if (lowOk)
                if (const auto list = ReadRiskList(low))
                    bsRadar_->setRiskList(false, firstOf(*list, kRadarCount));
            onRadarLists(lowOk);
        });
    });
}

void CMainFrame::onRadarLists(bool lowOk)
{
    if (!lowOk) {
        platform::messageBox(this, msgText_.GetText(MSG_COMM_FAILED), {}, platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    bsRadar_->LoadDefaultSymbols();
    if (!requireQuoteLogin())
        return;
    showInFront(bsRadar_->widget());
    app_.EnterWindowMenu(bsRadar_->widget());
}

} // namespace tessel
