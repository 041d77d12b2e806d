// The spreadsheet link against a real headless LibreOffice Calc: a sheet of 100 rows x 12
// columns whose every value changes at the demo quote server's rate (4 updates a second per
// symbol). Reported: how long after a round of updates its last value can be read back from the
// sheet through a second conversation (the worst and the mean), and how much of a core the
// window thread spends on the link (its CPU time in the updates and the queued writes, over the
// run's wall time). Needs soffice and python3-uno (`scripts/setup-deps --tests`).
#include "plotrix/ddeaux/dde_link.h"
#include "plotrix/ddeaux/dde_texts.h"

#include "../gui_bench_main.h"
#include "platform/calc_conversation.h"
#include "platform/xls_writer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>

namespace {

using namespace plotrix;
using namespace plotrix::dde;

constexpr int kRows = 100, kColumns = 12, kRate = 4, kSeconds = 10;
constexpr int32_t kFields[kColumns - 1] = {4, 6, 7, 1, 2, 3, 5, 18, 19, 29, 43};

// 100 symbols; every field of symbol s is s + the tick's hundredths.
class TickingDataCentre : public DdeDataCentre {
public:
    int tick = 0;
    int64_t RegSymbol(uint16_t, uint16_t, std::u16string_view code) override
    {
        return 1 + std::stoll(std::string(code.begin() + 1, code.end()));
    }
    void CloseSymbol(int64_t) override {}
    int64_t FindSymbol(std::u16string_view) override { return 0; }
    Symbol Describe(int64_t) override { return {}; }
    void SetQuote(int64_t registration) override { current_ = registration; }
    double GetData(int32_t field) override { return double(current_) + field + tick * 0.01; }
    std::u16string GetDataString(int32_t) override { return u"S" + QString::number(current_ - 1).toStdU16String(); }
    int64_t HandleInfo() override { return current_; }
    uint16_t Exch() override { return 1; }

private:
    int64_t current_ = 0;
};

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

PanelPage page()
{
    PanelPage p;
    _FIELDN code;
    copyText(code.title, u"CODE");
    code.fieldId = kCodeField;
    code.kind = kTextCell;
    p.columnsA.push_back(code);
    for (int32_t f : kFields) {
        _FIELDN c;
        copyText(c.title, QString::number(f).toStdU16String());
        c.fieldId = f;
        p.columnsA.push_back(c);
    }
    for (int r = 0; r < kRows; ++r) {
        _SYMLISTA s;
        copyText(s.symbol, u"S" + QString::number(r).toStdU16String());
        p.symbolsA.push_back(s);
        std::vector<_QUOTEDATAN_S> cells;
        for (const _FIELDN& c : p.columnsA) {
            _QUOTEDATAN_S cell;
            cell.nFieldID = c.fieldId;
            cell.kind = c.kind;
            cell.decimals = 2;
            cells.push_back(cell);
        }
        p.cellsA.push_back(cells);
    }
    return p;
}

void BM_SheetFollows100x12AtTheDemoRate(benchmark::State& state)
{
    const std::filesystem::path root = benchsupport::useScratchInstallation("bench_dde");
    qputenv("TESSEL_CALC_HEADLESS", "1");
    qputenv("TESSEL_CALC_PROFILE", QByteArray::fromStdString((root / "calc-profile").string()));
    qputenv("TESSEL_CALC_PIPE", "tessel-bench-dde-" + QByteArray::number(QCoreApplication::applicationPid()));
    qputenv("TESSEL_CALC_BRIDGE", (QCoreApplication::applicationDirPath() + "/calc_bridge.py").toLocal8Bit());
    const QString file = QString::fromStdString((root / "DDeFile.xls").string());
    platform::xls::Workbook book;
    book.AddSheet(QStringLiteral("Sheet1"));
    if (!book.Save(file)) {
        state.SkipWithError("the workbook could not be written");
        return;
    }
    TickingDataCentre data;
    DdeLink link(data, nullptr);
    platform::dde::CalcConversation reader;
    std::u16string text;
    // The reader talks to the workbook once Calc has it open (its lock file is there): the two
    // would otherwise race to open it.
    const QString lock = QString::fromStdString((root / ".~lock.DDeFile.xls#").string());
    if (!link.Open(file.toStdU16String(), page()) || !benchsupport::waitFor([&] { return QFile::exists(lock); }, 60000) ||
        reader.open(file.toStdU16String()) != platform::dde::Error::None ||
        reader.connect(u"EXCEL", u"Sheet1") != platform::dde::Error::None ||
        !benchsupport::waitFor([&] { return reader.request(u"R101C12", text) == platform::dde::Error::None && !text.empty(); },
                               60000)) {
        state.SkipWithError("no Calc: install libreoffice-calc-nogui and python3-uno");
        return;
    }
    const std::u16string lastCell = u"R101C12";
    for (auto _ : state) {
        double linkCpu = 0, worst = 0, total = 0;
        int rounds = 0;
        QElapsedTimer wall;
        wall.start();
        for (; rounds < kRate * kSeconds; ++rounds) {
            QElapsedTimer round;
            round.start();
            data.tick = rounds + 1;
            const double cpu = threadCpuMs();
            for (int r = 0; r < kRows; ++r)
                link.ItemChange(r + 1);
            // The writes go out when the event loop turns, as they do in the program.
            QCoreApplication::processEvents();
            linkCpu += threadCpuMs() - cpu;
            data.SetQuote(kRows);
            const std::u16string expected = PriceText(data.GetData(kFields[kColumns - 2]), kFields[kColumns - 2], 2, 0, 0);
            // The window thread's event loop goes on turning meanwhile, as in the program: the
            // link's queued writes go out in one of these turns.
            while (reader.request(lastCell, text) == platform::dde::Error::None && text != expected && round.elapsed() < 5000) {
                const double turn = threadCpuMs();
                QCoreApplication::processEvents();
                linkCpu += threadCpuMs() - turn;
                QThread::msleep(2);
            }
            worst = std::max(worst, double(round.elapsed()));
            total += double(round.elapsed());
            const qint64 next = qint64(1000 / kRate) - round.elapsed();
            if (next > 0)
                QThread::msleep(unsigned(next));
        }
        state.counters["rounds"] = rounds;
        state.counters["worst_visible_ms"] = worst;
        state.counters["mean_visible_ms"] = total / rounds;
        state.counters["window_thread_core_pct"] = 100.0 * linkCpu / double(wall.elapsed());
    }
}
BENCHMARK(BM_SheetFollows100x12AtTheDemoRate)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
