// The position pages with 1,000 stock positions. The order report window's profit-estimate
// page: one quote that rewrites its position's row and the page's totals, and the export of the
// page as a workbook. The order-and-account window: one quote on its position page, the
// estimate page built, a stream of 10,000 quotes a second over the estimate page (the UI
// thread's share of a core and its repaints a second), and the estimate's workbook.
#include "../gui_bench_main.h"
#include "quonda/drivers/dispids.h"

#include "ordaxis/accounts/dlg_money_query.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/trade_kernel.h"
#include "ordaxis/order-report/order_report_dlg.h"

#include "platform/classtable.h"
#include "platform/filedialog.h"
#include "platform/message_bus.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace ordaxis;

constexpr int kPositions = 1000;
constexpr std::int64_t kFirstHandle = 0x1000, kFirstRegistration = 0x100000;

// A market of kPositions stocks "S0000".."S0999": symbol handle kFirstHandle + i, registration
// kFirstRegistration + i, and a price per registration.
struct Market {
    std::vector<double> prices = std::vector<double>(kPositions, 100.0);
    static std::u16string code(int i)
    {
        const std::string digits = std::to_string(10000 + i).substr(1);
        return u"S" + std::u16string(digits.begin(), digits.end());
    }
    static int indexOf(const std::u16string& code) { return code.size() == 5 ? std::stoi(std::string(code.begin() + 1, code.end())) : -1; }
    // The n-th quote of a stream that visits every position in turn (37 places on each time):
    // its position, whose price moves by half a point from one visit to the next. A price
    // taken from n alone would come back the same at every visit (1,000 is a multiple of 50)
    // and change no cell after the first pass.
    int quote(int n)
    {
        const int which = (n * 37) % kPositions;
        prices[std::size_t(which)] = 100.0 + (n / kPositions % 50 + 1) * 0.5;
        return which;
    }
};
Market& market()
{
    static Market m;
    return m;
}

class DataCentre : public platform::Dispatch {
public:
    DataCentre()
    {
        addMethod(24, u"GetHandle", 0, [](platform::Args) { return platform::Variant(std::int64_t{1}); });
        addMethod(18, u"GetHInfo", 4, [](platform::Args a) {
            return platform::Variant(kFirstHandle + Market::indexOf(a[2].toBstr()));
        });
        addMethod(19, u"RegSymbol", 4, [](platform::Args a) {
            return platform::Variant(kFirstRegistration + Market::indexOf(a[2].toBstr()));
        });
        addMethod(20, u"CloseSymbol", 2, [](platform::Args) { return platform::Variant(true); });
    }
};

class SymbolAux : public platform::Dispatch {
public:
    SymbolAux()
    {
        auto none = [](const platform::Variant&) { return true; };
        addProperty(1, u"OcxHandle", [] { return platform::Variant(std::int64_t{1}); }, none);
        addProperty(2, u"Handle", [this] { return platform::Variant(handle_); },
                    [this](const platform::Variant& v) { handle_ = v.toInt64(); return true; });
        addProperty(5, u"sExch", [] { return platform::Variant(std::int64_t{0}); }, nullptr);
        addProperty(6, u"Symbol", [this] { return platform::Variant(Market::code(int(handle_ - kFirstHandle))); }, nullptr);
        addProperty(7, u"Name", [] { return platform::Variant(std::u16string(u"Demo Stock")); }, nullptr);
        addProperty(15, u"Unit", [] { return platform::Variant(std::int64_t{1000}); }, nullptr);
        addProperty(24, u"DeciamlPoint", [] { return platform::Variant(std::int64_t{2}); }, nullptr);
        addProperty(38, u"Curr", [] { return platform::Variant(std::u16string()); }, nullptr);
    }

private:
    std::int64_t handle_ = 0;
};

class QuoteAux : public platform::Dispatch {
public:
    QuoteAux()
    {
        auto none = [](const platform::Variant&) { return true; };
        addProperty(2, u"OcxHandle", [] { return platform::Variant(std::int64_t{1}); }, none);
        addProperty(1, u"Handle", [this] { return platform::Variant(handle_); },
                    [this](const platform::Variant& v) { handle_ = v.toInt64(); return true; });
        addMethod(3, u"GetData", 1, [this](platform::Args a) {
            if (a[0].toInt64() != 4)
                return platform::Variant();
            return platform::Variant(market().prices[std::size_t(handle_ - kFirstRegistration)]);
        });
    }

private:
    std::int64_t handle_ = 0;
};

// The trading control with one securities account and kPositions positions of it.
struct PositionsControl {
    PositionsControl()
    {
        static const bool registered = [] {
            const std::string folder = QDir::tempPath().toStdString() + "/bench-position-page";
            QDir().mkpath(QString::fromStdString(folder));
            setenv("TESSEL_PROGRAM_DIR", folder.c_str(), 1);
            auto& table = platform::ClassTable::process();
            table.add({quonda::symbolaux::kClsid, u"SymbolAux", [] { return std::make_unique<SymbolAux>(); }, {}});
            table.add({quonda::quoteaux::kClsid, u"QuoteAux", [] { return std::make_unique<QuoteAux>(); }, {}});
            return true;
        }();
        (void)registered;
        control = std::make_unique<COrdaxisCtrl>();
        control->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
        control->module().loggedIn = true;
        TradeKernel& k = control->kernel();
        tagSETACCOUNTEVENT* account = k.AccountList.Add();
        account->AccountType = 'T';
        account->BranchNo.Assign("B1");
        account->Account.Assign("A1");
        for (int i = 0; i < kPositions; ++i) {
            tagSETOPENINTERESTEVENTSTOCK* p = k.StockPositions.Add();
            *k.StockPositionOrder.Add() = p;
            p->kind = 2;
            p->mExch = 1;
            p->BranchNo.Assign("B1");
            p->Account.Assign("A1");
            const std::u16string code = Market::code(i);
            p->Symbol.Assign(std::string(code.begin(), code.end()).c_str());
            p->Name.Assign("--");
            p->BuyStockBalanceToday = 1000 * (1 + i % 9);
            p->StockMatchPrice = 95 + i % 11;
            p->BitsBalanceToday = i % 7 == 0 ? 300 : 0;
            p->BitsMatchPrice = 90;
        }
    }
    ~PositionsControl() { control->module().loggedIn = false; }
    void quote(std::int64_t registration)
    {
        struct {
            std::int32_t kind, field;
            std::int64_t registration;
        } r{1, 4, registration};
        platform::BusEvent e{platform::BUS_QUOTE, sizeof r, &r};
        control->sendMessage(platform::WM_BUSEVENT, 0, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
    }

    DataCentre site;
    std::unique_ptr<COrdaxisCtrl> control;
};

// One quote a round, each for a position 37 places on with a new price.
void quoteRounds(benchmark::State& state, PositionsControl& positions)
{
    int i = 0;
    for (auto _ : state) {
        positions.quote(kFirstRegistration + market().quote(i));
        ++i;
    }
}

struct ProfitPage : PositionsControl {
    ProfitPage()
    {
        window = std::make_unique<COrderReportDlg>(*control, nullptr);
        window->resize(1600, 900);
        static_cast<QAbstractButton*>(window->control(COrderReportDlg::IDC_PAGE_PROFIT))->click();
    }
    ~ProfitPage() { window.reset(); }

    std::unique_ptr<COrderReportDlg> window;
};

// The order-and-account window on the account, shown at 1600 x 900.
struct MoneyQueryPages : PositionsControl {
    MoneyQueryPages()
    {
        COrdaxisApp::instance().loggedIn = true;
        window = std::make_unique<DlgMoneyQuery>(*control, true);
        window->resize(1600, 900);
        window->show();
        window->accountList()->setCurrentIndex(0);
        window->OnAccountChange();
    }
    ~MoneyQueryPages() { window.reset(); }
    int rows() const { return window->positionList().GetItemCount(); }

    std::unique_ptr<DlgMoneyQuery> window;
};

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Counts the paints of a widget.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        paints += e->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

void BM_ProfitPageQuote(benchmark::State& state)
{
    ProfitPage page;
    if (page.window->positionList().GetItemCount() != kPositions) {
        state.SkipWithError("the page did not list every position");
        return;
    }
    quoteRounds(state, page);
    benchmark::DoNotOptimize(page.window->profitTotal(4));
}
BENCHMARK(BM_ProfitPageQuote)->Unit(benchmark::kMicrosecond);

void BM_ProfitPageExport(benchmark::State& state)
{
    ProfitPage page;
    const QString path = QDir::tempPath() + "/bench-position-page/profit.xls";
    const auto previous = platform::setFileDialogHook([&](const platform::FileDialogCall&) { return path.toStdString(); });
    auto* exportButton = static_cast<QAbstractButton*>(page.window->control(COrderReportDlg::IDC_EXPORT));
    for (auto _ : state)
        exportButton->click();
    platform::setFileDialogHook(previous);
    state.counters["bytes"] = static_cast<double>(QFile(path).size());
}
BENCHMARK(BM_ProfitPageExport)->Unit(benchmark::kMillisecond);

void BM_MoneyQueryPositionQuote(benchmark::State& state)
{
    MoneyQueryPages pages;
    pages.window->OnPositionPage();
    if (pages.rows() != kPositions) {
        state.SkipWithError("the page did not list every position");
        return;
    }
    quoteRounds(state, pages);
}
BENCHMARK(BM_MoneyQueryPositionQuote)->Unit(benchmark::kMicrosecond);

void BM_MoneyQueryEstimateBuild(benchmark::State& state)
{
    MoneyQueryPages pages;
    for (auto _ : state)
        pages.window->OnEstimatePage();
    if (pages.rows() != kPositions)
        state.SkipWithError("the page did not list every position");
}
BENCHMARK(BM_MoneyQueryEstimateBuild)->Unit(benchmark::kMillisecond);

// 10,000 quotes a second for two seconds: a precise 1 ms timer hands ten to the window each
// time, and the event loop sleeps in between as the program's does.
void BM_MoneyQueryEstimateStream(benchmark::State& state)
{
    MoneyQueryPages pages;
    pages.window->OnEstimatePage();
    if (pages.rows() != kPositions) {
        state.SkipWithError("the page did not list every position");
        return;
    }
    PaintCounter counter;
    // The rows are painted on the list's viewport.
    pages.window->positionList().viewport()->installEventFilter(&counter);
    constexpr int kPerMs = 10, kMs = 2000;
    for (auto _ : state) {
        benchsupport::waitFor([] { return false; }, 200);
        counter.paints = 0;
        int sent = 0;
        QEventLoop loop;
        QTimer feed;
        feed.setTimerType(Qt::PreciseTimer);
        feed.setInterval(1);
        QElapsedTimer wall;
        QObject::connect(&feed, &QTimer::timeout, [&] {
            // Quotes due by now (a late timer catches up), ten a millisecond.
            const qint64 due = std::min<qint64>(wall.elapsed() + 1, kMs) * kPerMs;
            for (; sent < due; ++sent) {
                pages.quote(kFirstRegistration + market().quote(sent));
            }
            if (sent >= kMs * kPerMs)
                loop.quit();
        });
        const double cpu0 = threadCpuSeconds();
        wall.start();
        feed.start();
        loop.exec();
        const double seconds = double(wall.elapsed()) / 1000;
        state.counters["quotes_per_s"] = sent / seconds;
        state.counters["ui_thread_core_pct"] = 100 * (threadCpuSeconds() - cpu0) / seconds;
        state.counters["list_paints_per_s"] = counter.paints / seconds;
    }
}
BENCHMARK(BM_MoneyQueryEstimateStream)->Iterations(1)->Unit(benchmark::kSecond);

void BM_MoneyQueryEstimateExport(benchmark::State& state)
{
    MoneyQueryPages pages;
    pages.window->OnEstimatePage();
    const QString path = QDir::tempPath() + "/bench-position-page/estimate.xls";
    for (auto _ : state)
        if (!pages.window->ExportEstimate(path)) {
            state.SkipWithError("the export failed");
            return;
        }
    state.counters["bytes"] = static_cast<double>(QFile(path).size());
}
BENCHMARK(BM_MoneyQueryEstimateExport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
