#pragma once
// A trading control made in a scratch installation (its own program folder with Config.ini),
// with its events recorded, and stand-ins for the data centre's site and Aux objects.

#include "ordaxis/core/ordaxis_ctrl.h"
#include "quonda/drivers/dispids.h"

#include "platform/classtable.h"
#include "platform/tests/gui_test_app.h"
#include "platform/tests/wait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ordaxistest {

// The program's one application, deleted after the last test (fonts and plugins released before
// leak checking).
inline QApplication& app()
{
    platform::testing::ensureGuiApp();
    return *qApp;
}

using platform::testing::pumpUntil;

// The interface language of the texts the control makes from now on, put back afterwards.
class ScopedUiLanguage {
public:
    explicit ScopedUiLanguage(const char* language)
    {
        if (const char* old = std::getenv("TESSEL_UI_LANGUAGE"))
            saved_ = old;
        setenv("TESSEL_UI_LANGUAGE", language, 1);
    }
    ~ScopedUiLanguage()
    {
        if (saved_)
            setenv("TESSEL_UI_LANGUAGE", saved_->c_str(), 1);
        else
            unsetenv("TESSEL_UI_LANGUAGE");
    }

private:
    std::optional<std::string> saved_;
};

struct FiredEvent {
    platform::DISPID id;
    std::vector<platform::Variant> args;
};

class EventLog : public platform::EventSink {
public:
    void invokeEvent(platform::DISPID id, platform::Args args) override
    {
        events.push_back({id, std::vector<platform::Variant>(args.begin(), args.end())});
    }
    std::vector<FiredEvent> of(platform::DISPID id) const
    {
        std::vector<FiredEvent> found;
        for (const auto& e : events)
            if (e.id == id)
                found.push_back(e);
        return found;
    }
    std::vector<FiredEvent> events;
};

// The data centre as the control sees it: GetHandle and GetHInfo by DISPID. It knows 2330, on
// every sub-market unless a test lists it on one only (then found by that one or by any, 0xFFFF).
class QuoteSiteStandIn : public platform::Dispatch {
public:
    QuoteSiteStandIn()
    {
        addMethod(quonda::quondactrl::kGetHandle, 0, [](platform::Args) { return platform::Variant(std::int64_t{0x5151}); });
        addMethod(quonda::quondactrl::kGetHInfo, 4, [this](platform::Args a) {
            lookups.push_back(a[2].toBstr());
            const std::int64_t sub = a[1].toInt64();
            const bool listed = !subMarket || sub == *subMarket || sub == 0xFFFF;
            return platform::Variant(std::int64_t{a[2].toBstr() == u"2330" && listed ? 0x2330 : 0});
        });
    }
    std::vector<std::u16string> lookups;
    std::optional<std::int64_t> subMarket;
};

// An Aux object of the data centre: records its OcxHandle and Handle, answers the symbol
// properties of the symbol record 0x2330.
class AuxStandIn : public platform::Dispatch {
public:
    AuxStandIn(std::string kind, platform::DispMember ocxHandle)
    {
        ++created()[kind];
        addProperty(ocxHandle, [this] { return platform::Variant(ocx); },
                    [this](const platform::Variant& v) { ocx = v.toInt64(); return true; });
        if (kind == "SymbolAux") {
            addProperty(quonda::symbolaux::kHandle, [this] { return platform::Variant(handle); },
                        [this](const platform::Variant& v) { handle = v.toInt64(); return true; });
            auto text = [this](const char16_t* value) {
                return [this, value] { return platform::Variant(std::u16string(handle == 0x2330 ? value : u"")); };
            };
            auto number = [this](std::int64_t value) {
                return [this, value] { return platform::Variant(handle == 0x2330 ? value : std::int64_t{0}); };
            };
            auto none = [](const platform::Variant&) { return false; };
            addProperty(quonda::symbolaux::kName, text(u"Demo Electronics"), none);
            addProperty(quonda::symbolaux::kComn, text(u"2330"), none);
            addProperty(quonda::symbolaux::kESno, text(u"TW2330"), none);
            addProperty(quonda::symbolaux::kSetm, number(202406), none);
            addProperty(quonda::symbolaux::kDeciamlPoint, number(2), none);
            addProperty(quonda::symbolaux::kFpDeciamlPoint, number(3), none);
            addProperty(quonda::symbolaux::kExch, number(1), none);
            addProperty(quonda::symbolaux::kSExch, number(0), none);
            addProperty(quonda::symbolaux::kSymbol, text(u"2330"), none);
            addProperty(quonda::symbolaux::kUnit, number(1000), none);
        }
    }
    static std::map<std::string, int>& created()
    {
        static std::map<std::string, int> counts;
        return counts;
    }
    std::int64_t ocx = 0;
    std::int64_t handle = 0;
};

// Records the bus as an order window sees it: every code, and for the report codes what the
// record said at that moment.
class BusWindow : public platform::Wnd {
public:
    struct Seen {
        std::int32_t code;
        const void* data;
        std::string statustext;
        std::int32_t reporttype;
        char valid;
    };
    std::vector<std::int32_t> codes;
    std::vector<Seen> seen;
    void clear()
    {
        codes.clear();
        seen.clear();
    }

protected:
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM, platform::LPARAM lParam) override
    {
        if (msg != platform::WM_BUSEVENT)
            return 0;
        const auto* record = reinterpret_cast<platform::BusEvent*>(lParam);
        codes.push_back(record->Type);
        Seen s{record->Type, record->Data, {}, 0, 0};
        if (record->Type >= ordaxis::BUS_ORD_DEALSPECIAL && record->Type != ordaxis::BUS_ORD_RISK &&
            record->Size == sizeof(ordaxis::tagORDERREPORT)) {
            const auto* r = static_cast<const ordaxis::tagORDERREPORT*>(record->Data);
            s.statustext = std::string(r->statustext.view());
            s.reporttype = r->reporttype;
            s.valid = r->valid;
        }
        seen.push_back(s);
        return 0;
    }
};

inline void registerAuxStandIns()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& table = platform::ClassTable::process();
    table.add({quonda::qtegrpaux::kClsid, u"QtegrpAux", [] { return std::make_unique<AuxStandIn>("QtegrpAux", quonda::qtegrpaux::kOcxHandle); }});
    table.add({quonda::quoteaux::kClsid, u"QuoteAux", [] { return std::make_unique<AuxStandIn>("QuoteAux", quonda::quoteaux::kOcxHandle); }});
    table.add({quonda::symbolaux::kClsid, u"SymbolAux", [] { return std::make_unique<AuxStandIn>("SymbolAux", quonda::symbolaux::kOcxHandle); }});
}

// A scratch program folder with the given edition in Config.ini.
inline void useEdition(const std::string& edition)
{
    const char* scratch = std::getenv("TESSEL_TEST_SCRATCH");
    const std::string folder = std::string(scratch ? scratch : "/tmp/ordaxis-tests") + "/program";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/Config.ini") << "[MenuInfo]\nType=" << edition << "\n";
    setenv("TESSEL_PROGRAM_DIR", folder.c_str(), 1);
}

class ControlTest : public ::testing::Test {
protected:
    void makeControl(const std::string& edition = "")
    {
        app();
        useEdition(edition);
        control = std::make_unique<ordaxis::COrdaxisCtrl>();
        // Each test starts without the files an earlier one (or an earlier run) saved.
        std::filesystem::remove_all(control->dataRoot() + "Order/QuickSym");
        cookie = control->advise(&log);
    }
    void TearDown() override
    {
        if (control)
            control->unadvise(cookie);
        control.reset();
    }
    EventLog log;
    std::unique_ptr<ordaxis::COrdaxisCtrl> control;
    std::uint32_t cookie = 0;
};

} // namespace ordaxistest
