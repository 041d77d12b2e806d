/*
 * Stands in for live market data by answering dispatch calls from one shared Market, reached
 * through the global market pointer. A test fills a Market, points market at it and calls
 * registerFakes, after which the code under test can create the reader objects by class.
 * Registering with FakeDataCentre yields a handle; a reader given that handle looks up its values
 * under it at the moment of each read. Changes a test makes to the Market therefore show at the
 * next read, with no need to create the readers again.
 */
#pragma once
// A small data centre for the detail quote's tests: its control registers and closes quotes and
// ticks (and records every call), its QuoteAux, SymbolAux and TickAux objects read a table of
// field values per registration, one symbol record and one tick array. The objects are put
// into the process's class table under the data centre's class names.

#include "quonda/history/hisrecords.h"

#include "platform/classtable.h"
#include "platform/dispatch.h"
#include "quonda/drivers/dispids.h"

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
    // Read through operator[], so asking for a registration without an entry adds one with 0
    // decimals.
    std::map<int64_t, uint8_t> decimals;
    std::vector<_HISDATA> ticks;
    bool index = false;
    // The symbols named by RegSymbol ("code exch sexch kind"), and every call's arguments.
    std::vector<std::u16string> named;
    // A registration stores the handle it handed out, while a close stores the handle and kind the
    // caller passed. A test can compare the two lists to see that each registration was closed
    // with its own kind.
    std::vector<std::pair<int64_t, int>> registered, closed; // (handle, kind)
    std::vector<int64_t> tickRegistered, tickClosed;
    // Raised before use, so the first handle is 101. Symbol and tick registrations draw from the
    // same counter, so one number never stands for both.
    int64_t next = 100;
    // The symbol record every handle stands for.
    std::u16string code = u"2330", name = u"Demo";
    uint16_t exch = 2, sExch = 0;

    // Gives NaN when either the registration or the field is missing, which lets a test tell "no
    // value" from a real 0. Uses find instead of operator[], so a read adds nothing to the table.
    double value(int64_t reg, int field) const
    {
        auto r = values.find(reg);
        if (r == values.end())
            return std::nan("");
        auto f = r->second.find(field);
        return f != r->second.end() ? f->second : std::nan("");
    }
};

// The fakes dereference this without a check, so it must point to a live Market before any of them
// is read or called. It is looked up on each call, so a test can switch to a fresh Market while
// the same objects and class table stay in place.
inline Market* market = nullptr;

class FakeQuoteAux : public platform::Dispatch {
public:
    FakeQuoteAux()
    {
        // The handle set here selects the row of Market::values that kGetData reads. Until it is
        // set it is 0, which the data centre never hands out.
        addProperty(quonda::quoteaux::kHandle, [this] { return Variant(handle_); }, [this](const Variant& v) {
            handle_ = v.toInt64();
            return true;
        });
        addProperty(quonda::quoteaux::kOcxHandle, [] { return Variant(int64_t(1)); }, [](const Variant&) { return true; });
        addMethod(quonda::quoteaux::kGetData, 1, [this](platform::Args a) { return Variant(market->value(handle_, int(a[0].toInt64()))); });
        addProperty(quonda::quoteaux::kDeciamlPoint, [this] { return Variant(int32_t(market->decimals[handle_])); }, nullptr);
        // Offset from the handle so that the two numbers cannot be mixed up unnoticed: handle 101
        // gives 5101.
        addProperty(quonda::quoteaux::kHandleInfo, [this] { return Variant(handle_ + 5000); }, nullptr);
    }

private:
    int64_t handle_ = 0;
};

class FakeSymbolAux : public platform::Dispatch {
public:
    FakeSymbolAux()
    {
        addProperty(quonda::symbolaux::kOcxHandle, [] { return Variant(int64_t(1)); }, [](const Variant&) { return true; });
        addProperty(quonda::symbolaux::kHandle, [this] { return Variant(handle_); }, [this](const Variant& v) {
            handle_ = v.toInt64();
            return true;
        });
        // The record's fields ignore handle_, so two registrations describe the same symbol.
        addProperty(quonda::symbolaux::kExch, [] { return Variant(market->exch); }, nullptr);
        addProperty(quonda::symbolaux::kSExch, [] { return Variant(market->sExch); }, nullptr);
        addProperty(quonda::symbolaux::kSymbol, [] { return Variant(market->code); }, nullptr);
        addProperty(quonda::symbolaux::kName, [] { return Variant(market->name); }, nullptr);
        addProperty(quonda::symbolaux::kDeciamlPoint, [] { return Variant(int32_t(2)); }, nullptr);
        addProperty(quonda::symbolaux::kDecp, [] { return Variant(int32_t(10)); }, nullptr);
        addProperty(quonda::symbolaux::kFmtDeciamlPoint, [] { return Variant(int32_t(0)); }, nullptr);
    }

private:
    int64_t handle_ = 0;
};

class FakeTickAux : public platform::Dispatch {
public:
    FakeTickAux()
    {
        addProperty(quonda::tickaux::kOcxHandle, [] { return Variant(int64_t(1)); }, [](const Variant&) { return true; });
        addProperty(quonda::tickaux::kHandle, [this] { return Variant(handle_); }, [this](const Variant& v) {
            handle_ = v.toInt64();
            return true;
        });
        addProperty(quonda::tickaux::kTickCount, [] { return Variant(int32_t(market->ticks.size())); }, nullptr);
        // The address of the vector's own storage, passed as an integer. Adding to ticks may move
        // that storage, so a reader must fetch pointer and count again after a change.
        addProperty(quonda::tickaux::kTickPtr, [] { return Variant(int64_t(reinterpret_cast<intptr_t>(market->ticks.data()))); }, nullptr);
        // Has nothing to do, since count and pointer are read from the Market on each access.
        addMethod(quonda::tickaux::kUpDate, 0, [](platform::Args) { return Variant(); });
        addProperty(quonda::tickaux::kHandleInfo, [this] { return Variant(handle_ + 5000); }, nullptr);
        addMethod(quonda::tickaux::kGetData, 1, [this](platform::Args a) { return Variant(market->value(handle_, int(a[0].toInt64()))); });
        addProperty(quonda::tickaux::kIndex, [] { return Variant(market->index); }, nullptr);
    }

private:
    int64_t handle_ = 0;
};

class FakeDataCentre : public platform::Dispatch {
public:
    FakeDataCentre()
    {
        addMethod(quonda::quondactrl::kGetHandle, 0, [](platform::Args) { return Variant(int64_t(1)); });
        // Keeps the third argument as the symbol's text and the fourth as the kind, then returns
        // the new handle.
        addMethod(quonda::quondactrl::kRegSymbol, 4, [](platform::Args a) {
            market->named.push_back(a[2].toBstr());
            market->registered.push_back({++market->next, int(a[3].toInt64())});
            return Variant(market->next);
        });
        // Takes the kind from its second argument and leaves named alone, so named can be shorter
        // than registered.
        addMethod(quonda::quondactrl::kRegSymbol2, 2, [](platform::Args a) {
            market->registered.push_back({++market->next, int(a[1].toInt64())});
            return Variant(market->next);
        });
        addMethod(quonda::quondactrl::kCloseSymbol, 2, [](platform::Args a) {
            market->closed.push_back({a[0].toInt64(), int(a[1].toInt64())});
            return Variant();
        });
        addMethod(quonda::quondactrl::kRegTick2, 1, [](platform::Args) {
            market->tickRegistered.push_back(++market->next);
            return Variant(market->next);
        });
        addMethod(quonda::quondactrl::kCloseHistoryData, 1, [](platform::Args a) {
            market->tickClosed.push_back(a[0].toInt64());
            return Variant();
        });
    }
    // Converts to the Dispatch base before taking the number, because whoever turns the integer
    // back into a pointer must get the base object's address. The number is valid only while this
    // object lives.
    int64_t address() { return int64_t(reinterpret_cast<intptr_t>(static_cast<platform::Dispatch*>(this))); }
};

// Puts the fake reader objects into the process's class table (once).
inline void registerFakes()
{
    // The class table belongs to the whole process, so each test may call this while the classes
    // are added just once.
    static bool done = false;
    if (done)
        return;
    done = true;
    platform::ClassTable& t = platform::ClassTable::process();
    t.add({quonda::quoteaux::kClsid, quonda::quoteaux::kProgId, [] { return std::make_unique<FakeQuoteAux>(); }, {}});
    t.add({quonda::symbolaux::kClsid, quonda::symbolaux::kProgId, [] { return std::make_unique<FakeSymbolAux>(); }, {}});
    t.add({u"{CB7589F5-1741-4162-9847-0D6993D6E6E8}", quonda::tickaux::kProgId, [] { return std::make_unique<FakeTickAux>(); }, {}});
}

// A tick record: time, bid, ask, price, own volume, running volume, flags.
inline _HISDATA tick(int64_t time, double price, uint32_t volume, uint32_t running, uint8_t flags = 0)
{
    // Zeroed first, so fields not set below read as 0. Bid and ask lie half a point either side of
    // the price: 100 gives 99.5 and 100.5.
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
