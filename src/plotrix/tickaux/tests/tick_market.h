#pragma once
// An intraday chart control driven by its facade against a recording market: a data centre
// that hands out tick registrations and records what is closed, and TickAux objects (made
// through the class table, as the panes make theirs) that serve each registration's minutes,
// averages and quote fields. Symbols are set up per test; the exchange clock is the fixture's.

#include "plotrix/control/plotrixctrl.h"
#include "plotrix/control/tests/exchange_clock.h"
#include "plotrix/intraday/drawtick.h"
#include "plotrix/intraday/tests/intraday_chart.h"
#include "plotrix/tickaux/drawtickaux.h"

#include "platform/classtable.h"
#include "platform/timerclock.h"
#include "quonda/drivers/dispids.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tickauxtest {

using plotrix::_HISDATA;
using platform::Args;
using platform::Variant;

// One symbol of the market: its code, its day's minutes and running averages, its fields.
struct Symbol {
    std::u16string code;
    std::vector<_HISDATA> minutes;
    std::vector<double> averages;
    std::map<int, double> fields;
    bool autoExp = false;
};

// The market the stand-ins read: symbols by their handle (hInfo), registrations by number.
struct Market {
    std::map<int64_t, Symbol> symbols;
    std::map<int64_t, int64_t> registrations; // registration -> hInfo
    std::vector<int64_t> closed;
    int64_t next = 100;

    Symbol* ofRegistration(int64_t reg)
    {
        const auto r = registrations.find(reg);
        if (r == registrations.end())
            return nullptr;
        const auto s = symbols.find(r->second);
        return s != symbols.end() ? &s->second : nullptr;
    }
};

inline Market& market()
{
    static Market m;
    return m;
}

// Stands in for a TickAux: the registration's minutes and averages in place, its fields.
class TickAuxStandIn : public platform::Dispatch {
public:
    TickAuxStandIn()
    {
        addProperty(quonda::tickaux::kOcxHandle, [] { return Variant(int64_t(0)); }, [](const Variant&) { return true; });
        addProperty(quonda::tickaux::kHandle, [this] { return Variant(handle_); }, [this](const Variant& v) {
            handle_ = v.toInt64();
            return true;
        });
        addMethod(quonda::tickaux::kUpDate, 0, [](Args) { return Variant(); });
        addMethod(quonda::tickaux::kMakeMinute, 2, [](Args) { return Variant(); });
        addProperty(quonda::tickaux::kMinuteCount, [this] { return Variant(int32_t(sym() ? sym()->minutes.size() : 0)); }, nullptr);
        addProperty(quonda::tickaux::kMinutePtr, [this] {
            return Variant(sym() && !sym()->minutes.empty() ? controltest::addr(sym()->minutes.data()) : int64_t(0));
        }, nullptr);
        addProperty(quonda::tickaux::kAvgPtr, [this] {
            return Variant(sym() && !sym()->averages.empty() ? controltest::addr(sym()->averages.data()) : int64_t(0));
        }, nullptr);
        addProperty(quonda::tickaux::kHandleInfo, [this] {
            const auto r = market().registrations.find(handle_);
            return Variant(r != market().registrations.end() ? r->second : int64_t(0));
        }, nullptr);
        addProperty(quonda::tickaux::kSymbol, [this] { return Variant(std::u16string_view(sym() ? sym()->code : empty_)); }, nullptr);
        addProperty(quonda::tickaux::kName, [] { return Variant(std::u16string_view(u"Demo")); }, nullptr);
        addProperty(quonda::tickaux::kTime, [] { return Variant(controltest::exchangeTime); }, nullptr);
        addMethod(quonda::tickaux::kGetData, 1, [this](Args a) {
            if (!sym())
                return Variant(std::nan(""));
            const auto f = sym()->fields.find(int(a[0].toInt64()));
            return Variant(f != sym()->fields.end() ? f->second : std::nan(""));
        });
        addMethod(quonda::tickaux::kGetAvg, 2, [](Args a) { return Variant(a[0].toDouble()); });
        addProperty(quonda::tickaux::kAutoExp, [this] { return Variant(sym() && sym()->autoExp); }, [this](const Variant& v) {
            if (sym())
                sym()->autoExp = v.toBool();
            return true;
        });
    }

private:
    Symbol* sym() const { return market().ofRegistration(handle_); }
    int64_t handle_ = 0;
    std::u16string empty_;
};

// Stands in for the data centre: tick registrations handed out and closed.
class DataCentreStandIn : public platform::Dispatch {
public:
    DataCentreStandIn()
    {
        addMethod(quonda::quondactrl::kGetHandle, 0, [this](Args) { return Variant(controltest::addr(this)); });
        addMethod(quonda::quondactrl::kRegTick2, 1, [](Args a) {
            const int64_t reg = ++market().next;
            market().registrations[reg] = a[0].toInt64();
            return Variant(reg);
        });
        addMethod(quonda::quondactrl::kCloseHistoryData, 1, [](Args a) {
            market().closed.push_back(a[0].toInt64());
            return Variant();
        });
    }
};

inline void registerStandIns()
{
    controltest::registerExchangeClock();
    platform::ClassTable::process().add(
        {quonda::tickaux::kClsid, quonda::tickaux::kProgId, [] { return std::make_unique<TickAuxStandIn>(); }, {}});
}

// A symbol with `count` minutes from 09:00 local time, traded up to minute `traded` - 1, with
// running averages and its last and reference prices.
inline Symbol daySymbol(std::u16string code, int count, int traded, double base = 10.0, int64_t open = 0)
{
    Symbol s;
    s.code = std::move(code);
    s.minutes = intradaytest::minutes(count, traded, base, open != 0 ? open : intradaytest::localOpen(9, 0));
    s.averages.assign(size_t(count), std::nan(""));
    double sum = 0, volume = 0;
    for (int i = 0; i < traded; ++i) {
        sum += s.minutes[size_t(i)].Close * s.minutes[size_t(i)].Volume;
        volume += s.minutes[size_t(i)].Volume;
        s.averages[size_t(i)] = sum / volume;
    }
    const double last = traded > 0 ? s.minutes[size_t(traded - 1)].Close : std::nan("");
    s.fields = {{4, last}, {5, base * 1.005}, {8, 1234567}, {18, -0.05}, {19, -0.5}, {43, base * 1.1}, {44, base * 0.9}};
    return s;
}

// An intraday control (every intraday pane) with its facade attached. The program makes its
// application first.
struct TickChart {
    platform::ManualClock clock; // outlives the control's and the facade's timers
    DataCentreStandIn centre;
    std::unique_ptr<plotrix::CPlotrixCtrl> ctrl;
    std::unique_ptr<plotrix::CDrawTickAux> aux;

    explicit TickChart(QSize size = QSize(960, 540), int32_t appType = 0xFFC08)
    {
        registerStandIns();
        ctrl = std::make_unique<plotrix::CPlotrixCtrl>();
        ctrl->timerWindow().setClock(&clock);
        ctrl->resize(size);
        ctrl->SetAppType(appType);
        ctrl->SetQuoteOcxHandle(controltest::addr(static_cast<platform::Dispatch*>(&centre)));
        aux = std::make_unique<plotrix::CDrawTickAux>();
        aux->PutOcxHandle(ctrl->GetHandle());
    }

    plotrix::DrawTick& main() { return *ctrl->charts().tick(); }
    template <class Pane>
    Pane& pane(int32_t bit) { return *static_cast<Pane*>(ctrl->charts().pane(bit)); }

    // Binds the chart to the symbol with handle hInfo (added to the market first).
    void bind(int64_t hInfo, Symbol s)
    {
        market().symbols[hInfo] = std::move(s);
        aux->SetSymList(controltest::addr(&hInfo), 1);
    }
    void bindReference(int64_t hInfo, Symbol s)
    {
        market().symbols[hInfo] = std::move(s);
        aux->SetMaketSymList(controltest::addr(&hInfo), 1);
    }
    // A trade of the registration at `time` for `price` (`volume` shares).
    void trade(int64_t reg, int64_t time, double price, uint32_t volume = 100, uint8_t flags = 0)
    {
        _HISDATA t{};
        t.Time = time;
        t.Open = t.High = t.Low = std::nan(""); // the day's values: not the minute's
        t.Close = price;
        t.TickVol = volume;
        t.Flags = flags;
        aux->TickChange(reg, controltest::addr(&t));
    }
    QImage screen() { return ctrl->grab().toImage(); }
};

} // namespace tickauxtest
