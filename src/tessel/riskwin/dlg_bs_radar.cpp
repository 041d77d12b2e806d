/*
 * Shows nine commodities in a 3 x 3 grid, each position a tick chart above a strip chart. One
 * index k links a position's entries in charts_, strips_, ticks_, contests_ and handles_.
 * LoadDefaultSymbols fills handles_ from the stored choice or from defaults that use the groups
 * given to setRiskList, so the groups must be set before it. Later a right click replaces one
 * position's commodity, while bus events bring ticks and skin changes. Closing saves the nine
 * handles and hides the window.
 */
#include "tessel/riskwin/dlg_bs_radar.h"

#include "quonda/drivers/cdquonda.h"
#include "tessel/frame/bus_records.h"
#include "tessel/riskwin/risk_charts.h"
#include "tessel/shell/tessel_app.h"
#include "tessel/watchwin/dlg_symbol_chg.h"

#include "basic/langtext_rows.h"
#include "platform/bus_record.h"
#include "platform/messagebox.h"
#include "plotrix/drivers/plotrixctrl_ids.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QWhatsThis>

#include <algorithm>

namespace tessel {

namespace {


constexpr char16_t kPlacement[] = u"BSRadar";
constexpr std::int32_t kTickAppType = 0xFFC08, kContestAppType = 0x8000000;
constexpr std::int64_t kRightButton = 2;
constexpr std::size_t kRiskCount = 3;

const KtTextRow kHelp[] = {
    {u"Right click to change the symbol",
     u"                  说明\r\n1，按鼠标右键更改该位置商品。\r\n2，默认值显示三个指数，三个高\r\n风险＆三个低风险商品。\r\n"
     u"3，红绿力道线在盘中时时计算、\r\n显示来源包括委买、委卖五档\r\n价量资料并以数字0为均值。\r\n",
     u"                  說明\r\n1，按滑鼠右鍵變更該位置商品。\r\n2，預設值抓取三個指數，三個高\r\n風險＆三個低風險商品。\r\n"
     u"3，紅綠力道線在盤中即時計算、\r\n顯示來源包括委買、委賣五檔\r\n價量資料并以數字0為均值。\r\n"},
    {u"BS Radar", u"力道雷达", u"力道雷達"},   // the title
};
// Indexes into kHelp; they must follow the order of its rows.
constexpr int kHelpText = 0, kTitle = 1;

} // namespace

Dlg_BSRadar::Position Dlg_BSRadar::LayoutFor(QSize client, int k)
{
    const int W = client.width(), H = client.height();
    // Positions count row by row: k = 5 is row 1, column 2.
    const int row = k / 3, column = k % 3;
    // A width of 1200 gives left edges 0, 401 and 801 with charts 398 wide, which leaves narrow
    // gaps between the columns.
    const int lefts[] = {0, W / 3 + 1, 2 * W / 3 + 1};
    const int tops[] = {0, H / 3 + 1, 2 * H / 3 + 1};
    const int w = W / 3 - 2;
    Position p;
    p.chart = QRect(lefts[column], tops[row], w, H / 3 - kStripHeight);
    // The last row's strip is tied to the bottom edge because of rounding: with H = 900 its row
    // starts at 601 and is 300 high, so the usual formula would end at 901, one pixel outside.
    const int stripTop = row < 2 ? tops[row] + H / 3 - kStripHeight : H - kStripHeight;
    p.strip = QRect(lefts[column], stripTop, w, kStripHeight);
    return p;
}

Dlg_BSRadar::Dlg_BSRadar(TesselApp& app, std::int64_t quondaWindow, quonda::CDQuonda* quonda)
    : app_(app), quonda_(quonda),
      wnd_(this, [this](platform::UINT msg, platform::WPARAM, platform::LPARAM lParam) {
          return OnBusMessage(msg, lParam, [this](const platform::BusEvent& event) { onBus(event); });
      })
{
    // The texts come first: the title and the tooltips made in createCharts are taken from them.
    KtFillTexts(texts_, kHelp);
    help_ = texts_.GetText(kHelpText);
    setObjectName(QStringLiteral("Dlg_BSRadar"));
    setWindowTitle(QString::fromUtf16(texts_.GetText(kTitle)));
    // The title bar's help button shows the help text instead of entering help mode.
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    setMinimumSize(1000, 700);
    resize(1200, 900);
    createCharts(quondaWindow);
    placeOverWorkArea();   // until a placement of its own is saved
    // Runs after placeOverWorkArea so that a saved placement replaces the computed one.
    app_.state().loadDlgSize(this, kPlacement);
    loadSkins();
    app_.addHWnd(wnd_.handle());
    // Called explicitly because Qt holds back the resize event of a window that is not yet shown.
    layoutCharts();
}

// Over the main window's work area, below its menu and toolbars (never over their buttons), and
// centred on it where the work area is large enough.
void Dlg_BSRadar::placeOverWorkArea()
{
    auto* main = qobject_cast<QMainWindow*>(app_.mainWindow());
    const QWidget* area = main ? main->centralWidget() : nullptr;
    // With no visible main window there is nothing to align to, and the position stays as it is.
    if (!area || !main->isVisible())
        return;
    const QRect work(area->mapToGlobal(QPoint(0, 0)), area->size());
    QRect placed(QPoint(0, 0), size());
    placed.moveCenter(work.center());
    // A window larger than the work area would start outside it once centred: 1200 wide over 1000
    // gives a left edge about 100 too far left. The top left corner is therefore held inside, and
    // the excess runs out to the right and below.
    placed.moveTopLeft(QPoint(std::max(placed.left(), work.left()), std::max(placed.top(), work.top())));
    move(placed.topLeft());
}

Dlg_BSRadar::~Dlg_BSRadar()
{
    // Taken off the app's list before the chart drivers are released, as onBus passes ticks to
    // those drivers.
    app_.delHWnd(wnd_.handle());
    for (auto& aux : ticks_)
        aux.release();
    for (auto& aux : contests_)
        aux.release();
}

void Dlg_BSRadar::createCharts(std::int64_t quondaWindow)
{
    // The tooltip below is HTML with pre-wrap, which keeps line breaks, so each "\r\n" is reduced
    // to a single '\n'.
    const QString tip = QString::fromUtf16(texts_.GetText(kHelpText)).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (int k = 0; k < kPositions; ++k) {
        const auto i = std::size_t(k);
        charts_[i] = MakeChart(this, u"A0001", kFirstChartId + k, kTickAppType, quondaWindow);
        strips_[i] = MakeChart(this, u"A0002", kFirstStripId + k, kContestAppType, quondaWindow);
        MakeChartAux(ticks_[i], plotrix::DrawTickAuxDriver::kClsid, charts_[i]);
        MakeChartAux(contests_[i], plotrix::ContestAuxDriver::kClsid, strips_[i]);
        ticks_[i].SetLineType(1);
        ticks_[i].put_DrawTickType(1);
        // Long texts wrap at about 200 pixels.
        charts_[i]->setToolTip(QStringLiteral("<p style='white-space:pre-wrap; width:200px'>%1</p>").arg(tip.toHtmlEscaped()));
        // Only the upper charts report clicks, each with its own k. An event without arguments
        // becomes button 0, which OnMouseDown ignores.
        charts_[i]->events().on(plotrix::plotrixctrl::event::kMouseDown, [this, k](platform::Args a) {
            OnMouseDown(k, a.empty() ? 0 : int(a[0].toInt64()));
        });
    }
}

// Runs at construction and again for each BUS_SKIN event, so a changed skin is read from the files
// anew.
void Dlg_BSRadar::loadSkins()
{
    const platform::Bstr tickSkin = QString::fromStdString(app_.paths().dataRoot + "Quote/Config/TkSkinDef.dat").toStdU16String();
    const platform::Bstr contestSkin = QString::fromStdString(app_.paths().dataRoot + "Quote/Config/CTSkinDef.dat").toStdU16String();
    for (int k = 0; k < kPositions; ++k) {
        ticks_[std::size_t(k)].LoadColFont(tickSkin);
        contests_[std::size_t(k)].LoadColFont(contestSkin);
    }
}

void Dlg_BSRadar::layoutCharts()
{
    // A resize can arrive before createCharts has filled the arrays.
    if (!charts_[0])
        return;
    for (int k = 0; k < kPositions; ++k) {
        const Position p = LayoutFor(size(), k);
        charts_[std::size_t(k)]->setGeometry(p.chart);
        strips_[std::size_t(k)]->setGeometry(p.strip);
    }
}

void Dlg_BSRadar::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layoutCharts();
}

// Only stores the group, cut to three. The charts change when LoadDefaultSymbols runs next, and
// then only if no complete stored choice takes its place.
void Dlg_BSRadar::setRiskList(bool high, std::vector<quonda::SymBaseW> first)
{
    if (first.size() > kRiskCount)
        first.resize(kRiskCount);
    (high ? high_ : low_) = std::move(first);
}

std::int64_t Dlg_BSRadar::find(const quonda::SymBaseW& s) const
{
    return quonda_ ? quonda_->GetHInfo(s.mExch, s.sExch, s.symbol(), nullptr) : 0;
}

void Dlg_BSRadar::LoadDefaultSymbols()
{
    handles_.fill(0);
    const std::vector<std::int64_t> stored = app_.state().loadHInfoList(kStoreKey, kStoreKey);
    // A stored list counts only when it has exactly nine handles; any other length leads to the
    // defaults.
    if (stored.size() == std::size_t(kPositions)) {
        std::copy(stored.begin(), stored.end(), handles_.begin());
    } else {
        const auto fixed = [this](std::uint16_t m, std::uint16_t s, const char16_t* code) {
            quonda::SymBaseW r;
            r.setSymbol(code);
            r.mExch = m;
            r.sExch = s;
            return find(r);
        };
        handles_[0] = fixed(1, 0, u"999999");
        handles_[1] = fixed(2, 2, u"FITX");
        handles_[2] = fixed(1, 1, u"999998");
        // Positions 3 to 5 take the high-risk group and 6 to 8 the low-risk one. With two
        // high-risk commodities, position 5 gets handle 0.
        for (std::size_t i = 0; i < kRiskCount; ++i) {
            handles_[3 + i] = i < high_.size() ? find(high_[i]) : 0;
            handles_[6 + i] = i < low_.size() ? find(low_[i]) : 0;
        }
    }
    for (int k = 0; k < kPositions; ++k)
        showPosition(k);
}

void Dlg_BSRadar::showPosition(int k)
{
    // A reference, because the drivers take the address of a list, here a list of one handle.
    // Handle 0 is passed on like any other.
    const std::int64_t& handle = handles_[std::size_t(k)];
    ticks_[std::size_t(k)].SetSymList(&handle, 1);
    contests_[std::size_t(k)].SetSymList(&handle, 1);
}

void Dlg_BSRadar::OnMouseDown(int position, int button)
{
    // The position is checked here because it indexes the arrays below.
    if (button != kRightButton || position < 0 || position >= kPositions)
        return;
    Dlg_SymbolChg search(app_, this);
    search.exec();
    const quonda::SymBaseW chosen = search.chosen();
    // The dialog's result code is not used: a record with both exchanges 0 and no code means that
    // nothing was chosen, and the position keeps its commodity.
    if (chosen.mExch == 0 && chosen.sExch == 0 && chosen.symbol().empty())
        return;
    // The new choice is held in memory only until closeEvent stores it.
    handles_[std::size_t(position)] = find(chosen);
    showPosition(position);
}

bool Dlg_BSRadar::event(QEvent* event)
{
    if (event->type() == QEvent::EnterWhatsThisMode) {
        // The mode is left before the message box opens, so the box does not run under the help
        // cursor.
        QWhatsThis::leaveWhatsThisMode();
        platform::messageBox(this, help_, {}, platform::MB_OK | platform::MB_ICONQUESTION);
        return true;
    }
    return QDialog::event(event);
}

void Dlg_BSRadar::closeEvent(QCloseEvent* event)
{
    // Handles of 0 are saved too, which keeps the count at the nine that LoadDefaultSymbols
    // expects. From then on the stored choice comes before the defaults.
    app_.state().saveHInfoList(handles_.data(), kPositions, kStoreKey, kStoreKey);
    app_.state().saveDlgSize(kPlacement, this, false);
    hide();
    event->ignore();
}

// O(18) dispatch calls a tick: each chart returns at once for another commodity's tick.
void Dlg_BSRadar::onBus(const platform::BusEvent& event)
{
    switch (event.Type) {
    case platform::BUS_TICK:
        for (int k = 0; k < kPositions; ++k)
            PassTick(ticks_[std::size_t(k)], contests_[std::size_t(k)], event);
        break;
    case platform::BUS_SYMBOLCHANGE:
        // Only the app's current commodity changes; the nine positions keep theirs.
        if (const auto* r = platform::busRecord<SymbolChangeRecord>(event))
            app_.currentCommodity = r->firstHandle;
        break;
    case platform::BUS_SKIN:
        loadSkins();
        break;
    default:
        break;
    }
}

} // namespace tessel
