// A running trading script's cost per quote: the host's call of an empty ALGO_OnQuote (with its
// watchdog); an ALGO_OnQuote that reads three fields through OVQuote.GetData and compares them,
// in VBScript and in JavaScript, each beside its engine's empty callback in the same run; and the
// script window's whole path for one BUS_QUOTE record (the entry-function check, the bus delivery,
// the hand-over to the script's thread and its answers). Items are quotes. And a VBScript text built by concatenation at two lengths.
#include "../gui_bench_main.h"

#include "platform/message_bus.h"
#include "quonda/drivers/ovquote_fields.h"
#include "quonda/drivers/ovquote_ids.h"
#include "quonda/drivers/quote_event.h"
#include "tessel/frame/bus_records.h"
#include "tessel/scripts/dlg_run_script.h"
#include "tessel/scripts/script_host.h"
#include "tessel/shell/tessel_app.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QString>

#include <cstdint>
#include <ctime>
#include <optional>
#include <span>

namespace {

// The quote object as a script and the host see it: GetData gives a price for each field of a
// registration, FieldValues all of a registration's 40 fields at once by code and FieldNumber
// one, as the data centre's OVQuote does.
class QuoteFields : public platform::Dispatch, public quonda::OVQuoteFields {
public:
    static constexpr int kFields = 40;
    static double price(std::int64_t field) { return 100.0 + static_cast<double>(field) * 0.5; }
    QuoteFields()
    {
        addMethod(quonda::ovquote::kGetData, 2, [](platform::Args a) { return platform::Variant(price(a[1].toInt64())); });
    }
    bool FieldValues(std::int64_t, std::span<double> values, std::span<std::uint8_t>) override
    {
        for (std::size_t field = 1; field <= kFields && field < values.size(); ++field)
            values[field] = price(static_cast<std::int64_t>(field));
        return true;
    }
    std::optional<Number> FieldNumber(std::int64_t, std::int64_t code) override
    {
        return Number{price(code), false};
    }
};

struct Script {
    const char16_t* language;
    const char16_t* code;
};

const Script kThreeFields[] = {
    {u"VBScript",
     u"Dim h, n\nh = 7\n"
     u"Function ALGO_OnQuote(hSym, Tag)\n"
     u"  If hSym = h Then\n"
     u"    p = OVQuote.GetData(hSym, 6)\n"
     u"    b = OVQuote.GetData(hSym, 4)\n"
     u"    a = OVQuote.GetData(hSym, 5)\n"
     u"    If p > b And p > a Then n = n + 1\n"
     u"  End If\n"
     u"End Function\n"},
    {u"JavaScript",
     u"var h = 7, n = 0;\n"
     u"function ALGO_OnQuote(hSym, Tag) {\n"
     u"  if (hSym == h) {\n"
     u"    var p = OVQuote.GetData(hSym, 6);\n"
     u"    var b = OVQuote.GetData(hSym, 4);\n"
     u"    var a = OVQuote.GetData(hSym, 5);\n"
     u"    if (p > b && p > a) n++;\n"
     u"  }\n"
     u"}\n"},
};

const Script kEmpty[] = {
    {u"VBScript", u"Function ALGO_OnQuote(hSym, Tag)\nEnd Function\n"},
    {u"JavaScript", u"function ALGO_OnQuote(hSym, Tag) {}"},
};

// A host running one script, with OVQuote.
struct RunningScript {
    QuoteFields quote;
    tessel::ScriptHost host;
    bool ok = false;
    explicit RunningScript(const Script& script)
    {
        host.SetLanguage(script.language);
        host.AddObject(u"OVQuote", &quote, {u"GetData"},
                       {u"GetData",
                        [this](std::int64_t hSym, std::span<double> values) {
                            return quonda::FieldsOf(&quote)->FieldValues(hSym, values, {});
                        },
                        quonda::FieldsOf(&quote)});
        ok = host.AddCode(script.code);
    }
};

double threadMicroseconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

// Arg 0: VBScript, 1: JavaScript. The three-field callback beside its floor, the engine's empty
// callback, called in turns of 100 calls each: on a shared machine both see the same moments.
// Counters: each one's microseconds per call (processor time of this thread) and their ratio.
void BM_OnQuoteReadsThreeFields(benchmark::State& state)
{
    RunningScript three(kThreeFields[state.range(0)]);
    RunningScript empty(kEmpty[state.range(0)]);
    if (!three.ok || !empty.ok) {
        state.SkipWithError("no code");
        return;
    }
    state.SetLabel(QString::fromStdU16String(kThreeFields[state.range(0)].language).toStdString());
    constexpr int kTurn = 100;
    double threeUs = 0, emptyUs = 0;
    for (auto _ : state) {
        double start = threadMicroseconds();
        for (int i = 0; i < kTurn; ++i)
            benchmark::DoNotOptimize(three.host.RunOnQuote(7, 1));
        const double middle = threadMicroseconds();
        for (int i = 0; i < kTurn; ++i)
            benchmark::DoNotOptimize(empty.host.RunOnQuote(7, 1));
        threeUs += middle - start;
        emptyUs += threadMicroseconds() - middle;
    }
    const double calls = static_cast<double>(state.iterations()) * kTurn;
    state.counters["us/call"] = threeUs / calls;
    state.counters["floor us/call"] = emptyUs / calls;
    state.counters["x floor"] = threeUs / emptyUs;
    state.SetItemsProcessed(state.iterations() * kTurn * 2);
}
BENCHMARK(BM_OnQuoteReadsThreeFields)->Arg(0)->Arg(1);

void BM_EmptyOnQuote(benchmark::State& state)
{
    tessel::ScriptHost host;
    host.SetLanguage(u"JavaScript");
    if (!host.AddCode(u"function ALGO_OnQuote(hSym, Tag) {}")) {
        state.SkipWithError("no code");
        return;
    }
    std::int64_t h = 0x00007F0012345678LL;
    for (auto _ : state)
        benchmark::DoNotOptimize(host.RunOnQuote(h++, 1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmptyOnQuote);

// A VBScript text built by `s = s & "x"`, Arg passes: a pass should cost the same whatever the
// length of s, so 200,000 passes take about ten times 20,000.
void BM_VBScriptConcatenation(benchmark::State& state)
{
    tessel::ScriptHost host;
    host.SetLanguage(u"VBScript");
    const std::u16string code = u"Function Build()\n  Dim s, i\n  For i = 1 To " +
                                QString::number(state.range(0)).toStdU16String() +
                                u"\n    s = s & \"x\"\n  Next\n  Build = Len(s)\nEnd Function\n";
    if (!host.AddCode(code)) {
        state.SkipWithError("no code");
        return;
    }
    for (auto _ : state)
        if (!host.ExecuteStatement(u"n = Build()")) {
            state.SkipWithError("the loop failed");
            break;
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VBScriptConcatenation)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_WindowQuoteRecord(benchmark::State& state)
{
    benchsupport::useScratchInstallation("bench_scripts");
    tessel::TesselApp app;
    tessel::Dlg_RunScript window(app, nullptr);
    window.OnCommand(tessel::Dlg_RunScript::ID_JAVASCRIPT);
    window.setScriptText(u"function ALGO_Init() {}\nfunction ALGO_OnQuote(hSym, Tag) {}\nfunction ALGO_Stop() {}");
    // The script answers Run on its own thread.
    QEventLoop started;
    QObject::connect(&window.runner(), &tessel::ScriptRunner::settled, &started, &QEventLoop::quit);
    window.OnCommand(tessel::Dlg_RunScript::ID_RUN);
    started.exec();
    if (!window.running()) {
        state.SkipWithError("the script does not run");
        return;
    }
    // 64 registrations in turn; the window hears the script's answers between records.
    constexpr std::int64_t kBase = 0x00007F0012345678LL;
    quonda::QuoteEvent r{1, 0, kBase};
    platform::BusEvent e{platform::BUS_QUOTE, sizeof r, &r};
    std::int64_t k = 0;
    for (auto _ : state) {
        r.hRegQuote = kBase + (k++ % 64);
        app.sendBusEvent(&e, 0, nullptr);
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
    window.OnCommand(tessel::Dlg_RunScript::ID_STOP);
}
BENCHMARK(BM_WindowQuoteRecord);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
