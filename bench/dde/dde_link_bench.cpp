// The spreadsheet link against a real headless LibreOffice Calc, as a trader's sheet uses it: a
// sheet of 100 rows x 9 columns (CODE, PRICE, BID, ASK, TIME and the four order columns) loaded
// with Load Excel-DDE File, every value changing at the demo quote server's rate (4 rounds of
// updates a second). Reported: how long after a round of updates its last value can be read back
// from the sheet through a second conversation (the worst and the mean), and the window thread's
// longest turn in the link (an update, or a turn of the event loop that sends the writes and
// reads the bridge's answers). Run it beside busy processes to see a loaded machine. Needs soffice
// and python3-uno (`scripts/setup-deps --tests`).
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
#include <functional>

namespace {

using namespace plotrix;
using namespace plotrix::dde;

constexpr int kRows = 100, kRate = 4, kSeconds = 10;
// The sheet's captions; the ASK of the last row is the round's last value.
constexpr const char* kCaptions[] = {"CODE", "PRICE", "BID", "ASK", "TIME", "S/B", "ORDER VOL.", "ORDER PRC", "ORDER TYPE"};
constexpr int kAskColumn = 4, kAskField = 7;

QString code(int row)
{
    return QStringLiteral("S%1").arg(row);
}

// 100 symbols "S0".."S99" (registration and symbol r + 1); every field of symbol s is s + the
// tick's hundredths.
class TickingDataCentre : public DdeDataCentre {
public:
    int tick = 0;
    int64_t RegSymbol(uint16_t, uint16_t, std::u16string_view code) override { return FindSymbol(code); }
    void CloseSymbol(int64_t) override {}
    int64_t FindSymbol(std::u16string_view code) override
    {
        return code.size() > 1 && code[0] == u'S' ? 1 + QString::fromStdU16String(std::u16string(code.substr(1))).toLongLong() : 0;
    }
    Symbol Describe(int64_t hInfo) override
    {
        Symbol s;
        s.code = code(int(hInfo - 1)).toStdU16String();
        s.name = s.code;
        s.exch = 1;
        s.decimals = 2;
        return s;
    }
    void SetQuote(int64_t registration) override { current_ = registration; }
    double GetData(int32_t field) override { return double(current_) + field + tick * 0.01; }
    std::u16string GetDataString(int32_t) override { return u"S" + QString::number(current_ - 1).toStdU16String(); }
    int64_t HandleInfo() override { return current_; }
    uint16_t Exch() override { return 1; }

private:
    int64_t current_ = 0;
};

void BM_SheetWithOrderColumnsFollows100RowsAtTheDemoRate(benchmark::State& state)
{
    const std::filesystem::path root = benchsupport::useScratchInstallation("bench_dde");
    qputenv("TESSEL_CALC_HEADLESS", "1");
    qputenv("TESSEL_CALC_PROFILE", QByteArray::fromStdString((root / "calc-profile").string()));
    qputenv("TESSEL_CALC_PIPE", "tessel-bench-dde-" + QByteArray::number(QCoreApplication::applicationPid()));
    qputenv("TESSEL_CALC_BRIDGE", (QCoreApplication::applicationDirPath() + "/calc_bridge.py").toLocal8Bit());
    const QString file = QString::fromStdString((root / "orders.xls").string());
    platform::xls::Workbook book;
    platform::xls::Sheet& sheet = book.AddSheet(QStringLiteral("Sheet1"));
    for (int c = 0; c < int(std::size(kCaptions)); ++c)
        sheet.Label(0, c, QString::fromLatin1(kCaptions[c]));
    for (int r = 0; r < kRows; ++r)
        sheet.Label(r + 1, 0, code(r));
    if (!book.Save(file)) {
        state.SkipWithError("the workbook could not be written");
        return;
    }
    TickingDataCentre data;
    DdeLink link(data, nullptr);
    platform::dde::CalcConversation reader;
    std::u16string text;
    const std::u16string lastCell = platform::dde::itemName(kRows + 1, kAskColumn);
    // The reader talks to the workbook once Calc has it open (its lock file is there): the two
    // would otherwise race to open it.
    const QString lock = QString::fromStdString((root / ".~lock.orders.xls#").string());
    if (!link.LoadFile(file.toStdU16String()) || !benchsupport::waitFor([&] { return QFile::exists(lock); }, 60000) ||
        reader.open(file.toStdU16String()) != platform::dde::Error::None ||
        reader.connect(u"EXCEL", u"Sheet1") != platform::dde::Error::None ||
        !benchsupport::waitFor([&] { return reader.request(lastCell, text) == platform::dde::Error::None && !text.empty(); },
                               60000)) {
        state.SkipWithError("no Calc: install libreoffice-calc-nogui and python3-uno");
        return;
    }
    for (auto _ : state) {
        double worst = 0, total = 0, longestTurn = 0;
        int rounds = 0;
        const auto turn = [&](const std::function<void()>& f) {
            QElapsedTimer t;
            t.start();
            f();
            longestTurn = std::max(longestTurn, double(t.nsecsElapsed()) / 1e6);
        };
        for (; rounds < kRate * kSeconds; ++rounds) {
            QElapsedTimer round;
            round.start();
            data.tick = rounds + 1;
            // Each update is a turn of its own in the program: it comes as a quote event.
            for (int r = 0; r < kRows; ++r)
                turn([&] { link.ItemChange(r + 1); });
            data.SetQuote(kRows);
            const std::u16string expected = PriceText(data.GetData(kAskField), kAskField, 2, 0, 0);
            // The window thread's event loop goes on turning meanwhile, as in the program: the
            // link's queued writes go out in one of these turns.
            do {
                turn([] { QCoreApplication::processEvents(); });
                QThread::msleep(2);
            } while (reader.request(lastCell, text) == platform::dde::Error::None && text != expected &&
                     round.elapsed() < 10000);
            worst = std::max(worst, double(round.elapsed()));
            total += double(round.elapsed());
            const qint64 next = qint64(1000 / kRate) - round.elapsed();
            if (next > 0)
                QThread::msleep(unsigned(next));
        }
        state.counters["rounds"] = rounds;
        state.counters["worst_last_value_ms"] = worst;
        state.counters["mean_last_value_ms"] = total / rounds;
        state.counters["longest_window_turn_ms"] = longestTurn;
    }
}
BENCHMARK(BM_SheetWithOrderColumnsFollows100RowsAtTheDemoRate)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
