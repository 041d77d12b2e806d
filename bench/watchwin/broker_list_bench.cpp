// The broker buy/sell window refilled with 1,000 brokers' quotes: one broker update of its
// registration (a quote record of main type 11 on the bus) reads the rows again through the
// data centre's quote reader and rebuilds both lists.
#include "../gui_bench_main.h"

#include "tessel/shell/tessel_app.h"
#include "tessel/watchwin/dlg_dqqtebs.h"

#include "platform/classtable.h"

#include <QTreeWidget>

#include <memory>
#include <string>

namespace {

constexpr int kRows = 1000;
// The registration must be the same in RegSymbol2's answer and in the record sent later, as that
// is how the update names the window's commodity.
constexpr std::int64_t kCommodity = 0x501, kRegistration = 0x9001;

// Answers with constants whatever the arguments, so no server or login is needed and none of their
// cost enters the timing.
class DataCentre : public platform::Dispatch {
public:
    DataCentre()
    {
        addMethod(20, u"CloseSymbol", 2, [](platform::Args) { return platform::Variant(true); });
        addMethod(21, u"RegSymbol2", 2, [](platform::Args) { return platform::Variant(kRegistration); });
        addMethod(24, u"GetHandle", 0, [](platform::Args) { return platform::Variant(std::int64_t(1)); });
    }
};

// The quote reader of a second-board commodity with kRows brokers' quotes, alternately buys and
// sells.
class BrokerRows : public platform::Dispatch {
public:
    BrokerRows()
    {
        addProperty(1, u"Handle", [this] { return platform::Variant(handle_); }, [this](const platform::Variant& v) {
            handle_ = v.toInt64();
            return true;
        });
        addProperty(2, u"OcxHandle", [] { return platform::Variant(std::int64_t(1)); }, [](const platform::Variant&) { return true; });
        addMethod(6, u"GetName", 0, [](platform::Args) { return platform::Variant(std::u16string(u"Board A")); });
        addProperty(11, u"Exch", [] { return platform::Variant(std::uint16_t(1)); }, nullptr);
        addProperty(12, u"sExch", [] { return platform::Variant(std::uint16_t(4)); }, nullptr);
        addMethod(13, u"UpDateDQqtebs", 0, [](platform::Args) { return platform::Variant(); });
        addProperty(14, u"DQqtebsCount", [] { return platform::Variant(std::int32_t(kRows)); }, nullptr);
        // Takes the row index and a column number and computes the cell from the index alone, so
        // each refill reads identical data. Row 999, for instance, gives true for column 1, 32400
        // + 999 = 33399 for column 3 and 1000 + 999 * 37 = 37963 for column 5. A column without a
        // case gets an empty Variant.
        addMethod(15, u"GetDQqtebsData", 2, [](platform::Args a) {
            const std::int64_t i = a[0].toInt64();
            switch (a[1].toInt64()) {
            case 1: return platform::Variant(i % 2 == 1);
            case 3: return platform::Variant(std::int64_t(3600 * 9 + i));
            case 4: return platform::Variant(12.5 + double(i % 100) * 0.05);
            case 5: return platform::Variant(std::uint32_t(1000 + i * 37));
            case 6: return platform::Variant(std::uint16_t(2));
            case 7: return platform::Variant(u"Broker " + std::u16string(1, char16_t(u'A' + i % 26)));
            case 8: return platform::Variant(std::u16string(u"Lee"));
            case 9: return platform::Variant(std::u16string(u"02-2700-1001"));
            default: return platform::Variant();
            }
        });
    }

private:
    std::int64_t handle_ = 0;
};

void BM_BrokerRefill(benchmark::State& state)
{
    benchsupport::useScratchInstallation("bench-broker-list");
    // Registered before the window exists, so that the quote reader it works with is a BrokerRows.
    platform::ClassTable::process().add(
        {u"{A8F28312-6EEE-41EA-BDC9-B949C7813320}", u"QuoteAux", [] { return std::make_unique<BrokerRows>(); }, {}});
    tessel::TesselApp app;
    DataCentre dataCentre;
    QWidget owner;
    // Declared after the app, the data centre and the owner, so it is destroyed first, while the
    // objects it was given still exist.
    tessel::Dlg_DQqtebs window(app, &dataCentre, &owner);
    window.SetSymbol(kCommodity);
    // The rows are split between two lists, so only their sum can be compared with kRows. Without
    // this check a window that stayed empty would give a meaninglessly fast result.
    if (window.buyList()->topLevelItemCount() + window.sellList()->topLevelItemCount() != kRows) {
        state.SkipWithError("the window did not list every row");
        return;
    }
    // Two 32-bit numbers followed by a 64-bit one make 16 bytes without padding; the event carries
    // this size and the record's address.
    struct {
        std::int32_t mainType, subType;
        std::int64_t registration;
    } record{tessel::Dlg_DQqtebs::kBrokerQuote, 0, kRegistration};
    // The event only points at the record, so both stay in this scope for the whole loop and are
    // sent again unchanged.
    platform::BusEvent event{platform::BUS_QUOTE, sizeof record, &record};
    for (auto _ : state)
        app.sendBusEvent(&event, 0, nullptr);
    // Read after the last refill: a count other than 1000 would show that refills add to or lose
    // rows instead of replacing them.
    state.counters["rows"] = window.buyList()->topLevelItemCount() + window.sellList()->topLevelItemCount();
}
BENCHMARK(BM_BrokerRefill)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::runOffscreenBenchmarks(argc, argv);
}
