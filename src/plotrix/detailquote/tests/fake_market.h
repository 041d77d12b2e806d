#pragma once
// A small data centre for the detail quote's tests: its control registers and closes quotes and
// ticks (and records every call), its QuoteAux, SymbolAux and TickAux objects read a table of
// field values per registration, one symbol record and one tick array. The objects are put
// into the process's class table under the data centre's class names.

#include "quonda/history/hisrecords.h"

#include "platform/classtable.h"
#include "platform/dispatch.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace detailtest {

using platform::Variant;

struct Market {
    // Field values by registration, then by field code.
    std::map<int64_t, std::map<int, double>> values;
    std::map<int64_t, uint8_t> decimals;
    std::vector<_HISDATA> ticks;
    bool index = false;
    // The symbols named by RegSymbol ("code exch sexch kind"), and every call's arguments.
    std::vector<std::u16string> named;
    std::vector<std::pair<int64_t, int>> registered, closed; // (handle, kind)
    std::vector<int64_t> tickRegistered, tickClosed;
    int64_t next = 100;
    // The symbol record every handle stands for.
    std::u16string code = u"2330", name = u"Demo";
    uint16_t exch = 2, sExch = 0;

    double value(int64_t reg, int field) const
    {
        auto r = values.find(reg);
        if (r == values.end())
            return std::nan("");
        auto f = r->second.find(field);
        return f != r->second.end() ? f->second : std::nan("");
    }
};

inline Market* market = nullptr;

class FakeQuoteAux : public platform::Dispatch {
public:
    FakeQuoteAux()
    {
        addProperty(1, u"Handle", [this] { return Variant(handle_); }, [this](const Variant& v) {
            handle_ = v.toInt64();
            return true;
        });
        addProperty(2, u"OcxHandle", [] { return Variant(int64_t(1)); }, [](const Variant&) { return true; });
        addMethod(3, u"GetData", 1, [this](platform::Args a) { return Variant(market->value(handle_, int(a[0].toInt64()))); });
        addProperty(7, u"DeciamlPoint", [this] { return Variant(int32_t(market->decimals[handle_])); }, nullptr);
        addProperty(10, u"HandleInfo", [this] { return Variant(handle_ + 5000); }, nullptr);
    }

private:
    int64_t handle_ = 0;
};

class FakeSymbolAux : public platform::Dispatch {
public:
    FakeSymbolAux()
    {
        addProperty(1, u"OcxHandle", [] { return Variant(int64_t(1)); }, [](const Variant&) { return true; });
        addProperty(2, u"Handle", [this] { return Variant(handle_); }, [this](const Variant& v) {
            handle_ = v.toInt64();
            return true;
        });
        addProperty(4, u"Exch", [] { return Variant(market->exch); }, nullptr);
        addProperty(5, u"sExch", [] { return Variant(market->sExch); }, nullptr);
        addProperty(6, u"Symbol", [] { return Variant(market->code); }, nullptr);
        addProperty(7, u"Name", [] { return Variant(market->name); }, nullptr);
        addProperty(24, u"DeciamlPoint", [] { return Variant(int32_t(2)); }, nullptr);
        addProperty(41, u"Decp", [] { return Variant(int32_t(10)); }, nullptr);
        addProperty(43, u"FmtDeciamlPoint", [] { return Variant(int32_t(0)); }, nullptr);
    }

private:
    int64_t handle_ = 0;
};

class FakeTickAux : public platform::Dispatch {
public:
    FakeTickAux()
    {
        addProperty(1, u"OcxHandle", [] { return Variant(int64_t(1)); }, [](const Variant&) { return true; });
        addProperty(2, u"Handle", [this] { return Variant(handle_); }, [this](const Variant& v) {
            handle_ = v.toInt64();
            return true;
        });
        addProperty(3, u"TickCount", [] { return Variant(int32_t(market->ticks.size())); }, nullptr);
        addProperty(4, u"TickPtr", [] { return Variant(int64_t(reinterpret_cast<intptr_t>(market->ticks.data()))); }, nullptr);
        addMethod(6, u"UpDate", 0, [](platform::Args) { return Variant(); });
        addProperty(10, u"HandleInfo", [this] { return Variant(handle_ + 5000); }, nullptr);
        addMethod(16, u"GetData", 1, [this](platform::Args a) { return Variant(market->value(handle_, int(a[0].toInt64()))); });
        addProperty(19, u"Index", [] { return Variant(market->index); }, nullptr);
    }

private:
    int64_t handle_ = 0;
};

class FakeDataCentre : public platform::Dispatch {
public:
    FakeDataCentre()
    {
        addMethod(24, u"GetHandle", 0, [](platform::Args) { return Variant(int64_t(1)); });
        addMethod(19, u"RegSymbol", 4, [](platform::Args a) {
            market->named.push_back(a[2].toBstr());
            market->registered.push_back({++market->next, int(a[3].toInt64())});
            return Variant(market->next);
        });
        addMethod(21, u"RegSymbol2", 2, [](platform::Args a) {
            market->registered.push_back({++market->next, int(a[1].toInt64())});
            return Variant(market->next);
        });
        addMethod(20, u"CloseSymbol", 2, [](platform::Args a) {
            market->closed.push_back({a[0].toInt64(), int(a[1].toInt64())});
            return Variant();
        });
        addMethod(28, u"RegTick2", 1, [](platform::Args) {
            market->tickRegistered.push_back(++market->next);
            return Variant(market->next);
        });
        addMethod(29, u"CloseHistoryData", 1, [](platform::Args a) {
            market->tickClosed.push_back(a[0].toInt64());
            return Variant();
        });
    }
    int64_t address() { return int64_t(reinterpret_cast<intptr_t>(static_cast<platform::Dispatch*>(this))); }
};

// Puts the fake reader objects into the process's class table (once).
inline void registerFakes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    platform::ClassTable& t = platform::ClassTable::process();
    t.add({u"{A8F28312-6EEE-41EA-BDC9-B949C7813320}", u"Quonda.QuoteAux.1", [] { return std::make_unique<FakeQuoteAux>(); }, {}});
    t.add({u"{EB00441B-1A52-4E66-818C-4EB33D2F5697}", u"Quonda.SymbolAux.1", [] { return std::make_unique<FakeSymbolAux>(); }, {}});
    t.add({u"{CB7589F5-1741-4162-9847-0D6993D6E6E8}", u"Quonda.TickAux.1", [] { return std::make_unique<FakeTickAux>(); }, {}});
}

// A tick record: time, bid, ask, price, own volume, running volume, flags.
inline _HISDATA tick(int64_t time, double price, uint32_t volume, uint32_t running, uint8_t flags = 0)
{
    _HISDATA t{};
    t.Time = time;
    t.F6 = price - 0.5;
    t.F7 = price + 0.5;
    t.Close = price;
    t.TickVol = volume;
    t.Volume = running;
    t.Flags = flags;
    return t;
}

} // namespace detailtest
