// A user's trading script against the objects it is given: scripts made from a small grammar of
// the named objects' members (OVQuote, OVDebug, OVTrade), called with and without their object's
// name, with hostile arguments (NaN, infinities, numbers beyond any integer, texts, objects,
// handles that are not registrations, the low half or a neighbour of one that is). Each call
// runs in its own try block: whatever a call does, the next one runs, and the terminal stays up.
// OVTrade is the script's order gate without a trading object: it refuses every order.
#include "fuzz_support.h"
#include "fuzz_target.h"

#include "platform/timerclock.h"
#include "quonda/auxobjects/ovdebug.h"
#include "quonda/auxobjects/ovquote.h"
#include "quonda/quondactrl.h"
#include "tessel/scripts/order_throttle.h"
#include "tessel/scripts/script_host.h"
#include "tessel/scripts/script_trade_gate.h"

#include <QString>

#include <string>

namespace {

// Arguments a careless or hostile script passes where a number or a handle is expected.
const char* const kValues[] = {
    "NaN", "Infinity", "-Infinity", "1e300", "-1e300", "0", "-1", "1", "4", "8", "331", "65535", "65536",
    "2147483647", "2147483648", "-2147483649", "4294967296", "9007199254740993", "9223372036854775807",
    "-9223372036854775808", "18446744073709551616", "0.5", "-0.5", "\"nan\"", "\"inf\"", "\"1e400\"", "\"-1e400\"",
    "\"12abc\"", "\"\"", "\"2330\"", "\"2317\"", "null", "undefined", "true", "{}", "[]", "[1,2]",
    "function(){}", "new Date()", "h[0]", "h[1]", "h[0]+1", "h[0]-8", "h[0]*2", "h[0]&0xffffffff", "-h[1]",
    "h[0]/3", "\"\"+h[0]",
};
constexpr int kValueCount = sizeof kValues / sizeof kValues[0];

struct Member {
    const char* object;   // with its name, or bare (the members are global too)
    const char* name;
    int params;
};
const Member kMembers[] = {
    {"OVQuote", "RegSymbol", 3}, {"OVQuote", "GetData", 2},  {"OVQuote", "CloseSymbol", 1},
    {"OVDebug", "ShowLog", 2},   {"OVDebug", "SaveLog", 3},  {"OVDebug", "ClearLog", 0},
    {"OVTrade", "SendOrder", 19}, {"OVTrade", "SendStockOrder", 12}, {"OVTrade", "SendFutureOrder", 19},
};
constexpr int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// The script: registrations of two known symbols kept in h, then calls from the input.
std::string makeScript(fuzz::Input& in)
{
    std::string s = "var h = [OVQuote.RegSymbol(1, 0, \"2330\"), RegSymbol(\"1\", 65535.0, \"2317\")];\n"
                    "var r = [];\n";
    for (int line = 0; line < 48 && !in.empty(); ++line) {
        const auto pick = in.take<std::uint8_t>();
        const Member& m = kMembers[pick % kMemberCount];
        // An argument count off by one now and then: the host's own error.
        int count = m.params;
        if ((pick & 0x80) != 0)
            count += (pick & 0x40) != 0 ? 1 : -1;
        std::string call = (pick & 0x20) != 0 ? std::string(m.name) : std::string(m.object) + "." + m.name;
        call += "(";
        for (int a = 0; a < count; ++a) {
            if (a > 0)
                call += ", ";
            call += kValues[in.take<std::uint8_t>() % kValueCount];
        }
        call += ")";
        // Now and then keep the result as a handle, or a loop over calls of one member.
        if ((pick & 0x10) != 0)
            s += "try { h.push(" + call + "); } catch (e) { r.push(String(e)); }\n";
        else if ((pick & 0x08) != 0)
            s += "for (var i = 0; i < 4; ++i) try { r.push(" + call + "); } catch (e) { r.push(String(e)); }\n";
        else
            s += "try { r.push(" + call + "); } catch (e) { r.push(String(e)); }\n";
    }
    s += "function ALGO_OnQuote(hSym, tag) { r.push(OVQuote.GetData(hSym, 4)); OVQuote.CloseSymbol(hSym); }\n";
    return s;
}

void addSymbols(quonda::CQuondaCtrl& ctrl)
{
    basics::BasicsTables& t = ctrl.basicsTables();
    const struct {
        const char* code;
        const char* name;
    } symbols[] = {{"2317", "HonHai"}, {"2330", "TSMC"}};
    for (const auto& s : symbols) {
        _SINFO* info = t.sinfo.Add();
        t.sinfo.SetPart(-1, 0, 0, s.code);
        t.sinfo.SetPart(-1, 1, 0, s.name);
        info->Exch = 1;
        info->sExch = 0;
        info->PrcTp = 1;
    }
    t.sinfo.SortByCode();
}

} // namespace

TESSEL_FUZZ_TARGET(script_host)
{
    fuzz::setUp();
    // Everything is each input's own: the registrations a script makes go with their data
    // centre, and the engine's heap with the host.
    platform::ManualClock clock;
    quonda::CQuondaCtrl ctrl(&clock);
    addSymbols(ctrl);
    quonda::COVDebug debug;
    quonda::COVQuote quote;
    tessel::ScriptTradeGate trade(nullptr, tessel::OrderThrottle(1000000), nullptr);
    tessel::ScriptHost host;

    fuzz::Input in(data, size);
    const auto quoteHandle = in.take<std::int64_t>();
    host.AddObject(u"OVDebug", &debug, {u"ShowLog", u"SaveLog", u"ClearLog"});
    host.AddObject(u"OVQuote", &quote, {u"RegSymbol", u"CloseSymbol", u"GetData"});
    host.AddObject(u"OVTrade", &trade, {u"SendOrder", u"SendStockOrder", u"SendFutureOrder"});
    const std::string script = makeScript(in);
    if (host.AddCode(QString::fromStdString(script).toStdU16String())) {
        // Quote records of the whole program arrive, with any handle.
        host.RunOnQuote(quoteHandle, 1);
        host.RunOnQuote(static_cast<std::int32_t>(quoteHandle), 5);
    }
    host.ErrorText();
    return 0;
}
