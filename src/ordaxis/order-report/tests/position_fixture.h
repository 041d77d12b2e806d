/*
 * Runs a real order report window against a small in-memory market, so that tests choose the
 * positions and prices and read the list's cells. The window asks DataCentre for registrations,
 * and SymbolAux and QuoteAux then answer for whatever handle was last put into them. All three
 * look into one shared Market, which SetUp empties. A test adds symbols, accounts and positions,
 * calls open() and then page(). Prices come after a page has been shown, because they reach only
 * registrations that exist, and the page is shown again to use them.
 */
#pragma once
// The order report window's position pages over a data centre of our own: symbols with the
// properties the pages read (sub exchange, unit, decimals, multiplier, currency, last trading
// day), registrations counted and closed, and quote fields set per registration. Quotes reach
// the window as the host relays them, through the trading control.

#include "ordaxis/core/tests/control_fixture.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/order-report/order_report_dlg.h"

#include "basic/ktregistry.h"

#include "platform/messagebox.h"
#include "platform/timerclock.h"
#include "quonda/drivers/dispids.h"
#include "quonda/drivers/quote_event.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QImage>

#include <map>
#include <memory>
#include <set>
#include <string>

// The test library finds PrintTo through the namespace of its argument's type, so it has to stand
// where QString is declared. With it a failed comparison prints the text in quotes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace positiontest {

// Tests fill it by position, as in {1, 0, u"2330", u"Demo Electronics", u"", 1000, 2}, so the
// order of the fields must not change. Those left out keep the defaults given here.
struct Symbol {
    std::uint16_t mExch = 1, sExch = 0;
    std::u16string code = {}, name = {}, currency = {};
    std::int64_t unit = 1000;
    std::int64_t decimals = 2;
    double bet = 0;
    std::int64_t lastDay = 0;   // seconds since 1970
    std::u16string poc = {};    // call or put of an option
};

// The market the stand-ins answer from; one per process, reset by each test.
struct Market {
    std::map<std::int64_t, Symbol> symbols;              // by symbol handle
    // The handle is fixed when the registration is made. A code the market did not know gets 0 and
    // stays at 0 even if the symbol is added later.
    std::map<std::int64_t, std::int64_t> registrations;  // registration -> symbol handle
    std::map<std::int64_t, std::map<int, double>> quotes; // registration -> field -> value
    // A closed registration is noted here but not erased from the maps, so tests can still count
    // it.
    std::set<std::int64_t> closed;
    // Registrations count from 0x7000 and symbol handles from 0x100, so in a test's few symbols
    // the two cannot be confused: looking up one kind in the other's map finds nothing.
    std::int64_t nextRegistration = 0x7000;
    std::int64_t serverTime = 0;

    void reset() { *this = Market(); }
    std::int64_t add(const Symbol& s)
    {
        // The handle comes from the number of symbols, 0x100, 0x101 and so on. It stays unique
        // because symbols are never removed singly, only all at once by reset().
        const std::int64_t handle = 0x100 + static_cast<std::int64_t>(symbols.size());
        symbols[handle] = s;
        return handle;
    }
    // Gives 0 for an unknown code, which no symbol has as its handle. Of two symbols with the same
    // code the earlier one wins, as the map runs in handle order.
    std::int64_t handleOf(const std::u16string& code) const
    {
        for (const auto& [h, s] : symbols)
            if (s.code == code)
                return h;
        return 0;
    }
    // Sets a quote field of every registration of the symbol.
    void price(const std::u16string& code, int field, double value)
    {
        const std::int64_t h = handleOf(code);
        for (const auto& [reg, symbol] : registrations)
            if (symbol == h)
                quotes[reg][field] = value;
    }
    // The oldest registration of the symbol that is still open, or 0 if there is none. A test
    // passes it to quote().
    std::int64_t registrationOf(const std::u16string& code) const
    {
        const std::int64_t h = handleOf(code);
        for (const auto& [reg, symbol] : registrations)
            if (symbol == h && !closed.count(reg))
                return reg;
        return 0;
    }
};

inline Market& market()
{
    static Market m;
    return m;
}

// The data source that the control is given. The code is read from the third argument; the other
// arguments of the lookups are ignored, so an exchange passed there does not narrow the search.
class DataCentre : public platform::Dispatch {
public:
    DataCentre()
    {
        addMethod(quonda::quondactrl::kGetHandle, 0, [](platform::Args) { return platform::Variant(std::int64_t{0x5151}); });
        addMethod(quonda::quondactrl::kGetHInfo, 4, [](platform::Args a) {
            return platform::Variant(market().handleOf(a[2].toBstr()));
        });
        // A symbol the market does not know yet is registered too, waiting for it.
        addMethod(quonda::quondactrl::kRegSymbol, 4, [](platform::Args a) {
            const std::int64_t h = market().handleOf(a[2].toBstr());
            // Each call gets a new number, also for a code that is already registered. One symbol
            // can thus have several registrations, which is why Market::price walks through them
            // all.
            const std::int64_t reg = market().nextRegistration++;
            market().registrations[reg] = h;
            return platform::Variant(reg);
        });
        addMethod(quonda::quondactrl::kCloseSymbol, 2, [](platform::Args a) {
            // A set takes the same number twice without complaint, and the answer is true for any
            // number, so a double close does not show here.
            market().closed.insert(a[0].toInt64());
            return platform::Variant(true);
        });
    }
};

class SymbolAux : public platform::Dispatch {
public:
    SymbolAux()
    {
        // Makes a setter that writes into a member of this object. It holds a reference to the
        // member, which is good as long as the object that owns the property lives.
        auto keep = [](std::int64_t& into) {
            return [&into](const platform::Variant& v) { into = v.toInt64(); return true; };
        };
        addProperty(quonda::symbolaux::kOcxHandle, [this] { return platform::Variant(ocx_); }, keep(ocx_));
        addProperty(quonda::symbolaux::kHandle, [this] { return platform::Variant(handle_); }, keep(handle_));
        // The symbol is looked up at each read, so putting in another handle switches all the
        // fields at once. A handle without a symbol reads as an empty variant. The null setter
        // leaves the field without a way to write it.
        auto field = [this](const platform::DispMember& member, std::function<platform::Variant(const Symbol&)> get) {
            addProperty(member, [this, get] {
                const auto it = market().symbols.find(handle_);
                return it == market().symbols.end() ? platform::Variant() : get(it->second);
            }, nullptr);
        };
        using V = platform::Variant;
        field(quonda::symbolaux::kExch, [](const Symbol& s) { return V(std::int64_t{s.mExch}); });
        field(quonda::symbolaux::kSExch, [](const Symbol& s) { return V(std::int64_t{s.sExch}); });
        field(quonda::symbolaux::kSymbol, [](const Symbol& s) { return V(s.code); });
        field(quonda::symbolaux::kName, [](const Symbol& s) { return V(s.name); });
        field(quonda::symbolaux::kPoc, [](const Symbol& s) { return V(s.poc); });
        field(quonda::symbolaux::kLdate, [](const Symbol& s) { return V(s.lastDay); });
        field(quonda::symbolaux::kUnit, [](const Symbol& s) { return V(s.unit); });
        field(quonda::symbolaux::kDeciamlPoint, [](const Symbol& s) { return V(s.decimals); });
        field(quonda::symbolaux::kBet, [](const Symbol& s) { return V(s.bet); });
        field(quonda::symbolaux::kCurr, [](const Symbol& s) { return V(s.currency); });
        // Comes from the market and not from the symbol, so it can be read before a handle is set.
        addProperty(quonda::symbolaux::kGetServerTime64, [] { return platform::Variant(market().serverTime); }, nullptr);
    }

private:
    using DISPID = platform::DISPID;
    std::int64_t ocx_ = 0, handle_ = 0;
};

// The handle here is a registration, not a symbol handle as in SymbolAux.
class QuoteAux : public platform::Dispatch {
public:
    QuoteAux()
    {
        addProperty(quonda::quoteaux::kOcxHandle, [this] { return platform::Variant(ocx_); },
                    [this](const platform::Variant& v) { ocx_ = v.toInt64(); return true; });
        addProperty(quonda::quoteaux::kHandle, [this] { return platform::Variant(handle_); },
                    [this](const platform::Variant& v) { handle_ = v.toInt64(); return true; });
        // A field that was never set gives an empty variant and not 0, so the pages can tell a
        // missing price from a price of zero. After price(u"2330", 4, 590.5), field 4 reads 590.5
        // and field 5 is empty.
        addMethod(quonda::quoteaux::kGetData, 1, [this](platform::Args a) {
            const auto q = market().quotes.find(handle_);
            if (q == market().quotes.end())
                return platform::Variant();
            const auto f = q->second.find(static_cast<int>(a[0].toInt64()));
            return f == q->second.end() ? platform::Variant() : platform::Variant(f->second);
        });
    }

private:
    std::int64_t ocx_ = 0, handle_ = 0;
};

inline void registerStandIns()
{
    // The class table belongs to the process and outlives a test, while SetUp runs for each one.
    // The flag keeps the classes from being added again.
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& table = platform::ClassTable::process();
    table.add({quonda::quoteaux::kClsid, u"QuoteAux", [] { return std::make_unique<QuoteAux>(); }});
    table.add({quonda::symbolaux::kClsid, u"SymbolAux", [] { return std::make_unique<SymbolAux>(); }});
}

// The cell of a header record as drawn: the band it starts in counted from the bottom, the number
// of bands and its columns.
struct DrawnCell {
    int firstColumn, lastColumn, band, bands;
};

// Turns a header record's rectangle back into columns and bands. A column whose edge matches no
// item stays -1. The number of bands must not exceed the header's height in pixels, or the band
// height becomes 0.
inline DrawnCell drawn(basic::KtListCtrl& list, const basic::_WNHITEM& record, int bands)
{
    basic::KtHeaderCtrl& header = list.header();
    const QRect r = header.RecordRect(record);
    const int bandHeight = header.height() / bands;
    DrawnCell d{-1, -1, 0, 0};
    for (int c = 0; c < header.GetItemCount(); ++c) {
        const QRect item = header.GetItemRect(c);
        if (item.left() == r.left())
            d.firstColumn = c;
        if (item.right() == r.right())
            d.lastColumn = c;
    }
    // Half a band is added so that the division rounds to the nearest band. With a header of 60
    // pixels and 3 bands, a band is 20 high and a record 40 high gives (40 + 10) / 20 = 2.
    d.bands = (r.height() + bandHeight / 2) / bandHeight;
    // QRect's bottom is the last row inside it, hence the - 1. In the same header a bottom of 59
    // gives (0 + 10) / 20 = 0, the lowest band, and a bottom of 39 gives (20 + 10) / 20 = 1.
    d.band = (header.height() - 1 - r.bottom() + bandHeight / 2) / bandHeight;
    return d;
}

class PositionTest : public ordaxistest::ControlTest {
protected:
    // The classes are registered and the market emptied before the control is made, so nothing it
    // asks for comes from an earlier test. A derived fixture adds its symbols after this call.
    void SetUp() override
    {
        ordaxistest::app();
        registerStandIns();
        market().reset();
        makeControl();
        // The control gets the address of site as a number and takes no ownership, so the fixture
        // has to keep the object alive.
        control->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&site)));
        // Settings stored by an earlier test would carry over into the window, so both keys go
        // before open() makes it.
        KtRegistry(u"Order").DeleteKey(u"Order\\NineDlgConfig");
        KtRegistry(u"Order").DeleteKey(u"Order\\Link");
        control->module().loggedIn = true;
    }
    void TearDown() override
    {
        // The window was built on a reference to the control, so it has to go first.
        window.reset();
        control->module().loggedIn = false;
        ControlTest::TearDown();
    }
    // The window is made here and not in SetUp, so that a test can set up symbols and positions
    // first. The fixed size keeps the layout the same from run to run.
    void open()
    {
        window = std::make_unique<ordaxis::COrderReportDlg>(*control, nullptr, &clock);
        window->resize(1400, 520);
    }
    ordaxis::tagSETACCOUNTEVENT& account(char type, const char* branch, const char* number)
    {
        ordaxis::tagSETACCOUNTEVENT* a = control->kernel().AccountList.Add();
        a->AccountType = type;
        a->BranchNo.Assign(branch);
        a->Account.Assign(number);
        a->Id.Assign("A123456789");
        return *a;
    }
    // The record goes into the list of positions, and its address into the order list. Both
    // entries are needed together. Branch and number default to the account that the stock tests
    // use. Quantities are left for the test to set through the returned reference.
    ordaxis::tagSETOPENINTERESTEVENTSTOCK& stock(const char* symbol, const char* branch = "9A95",
                                                 const char* number = "0012345")
    {
        ordaxis::tagSETOPENINTERESTEVENTSTOCK* r = control->kernel().StockPositions.Add();
        *control->kernel().StockPositionOrder.Add() = r;
        r->BranchNo.Assign(branch);
        r->Account.Assign(number);
        r->Symbol.Assign(symbol);
        r->Name.Assign("--");
        r->mExch = 1;
        r->kind = 2;
        r->AccountType = 'T';
        return *r;
    }
    ordaxis::tagSETOPENINTERESTEVENTOPTION& futures(const char* symbol, const char* branch = "F001",
                                                    const char* number = "7654321")
    {
        ordaxis::tagSETOPENINTERESTEVENTOPTION* r = control->kernel().FuturesPositions.Add();
        *control->kernel().FuturesPositionOrder.Add() = r;
        r->BranchNo.Assign(branch);
        r->Account.Assign(number);
        r->Symbol.Assign(symbol);
        r->Name.Assign("--");
        r->mExch = 2;
        r->kind = 3;
        r->AccountType = 'F';
        r->serno = -1;
        // 0xFF does not fit a signed char, so the cast makes the conversion explicit.
        r->mttype = static_cast<char>(0xFF);
        return *r;
    }
    // A quote of the registration as the host relays it through the control.
    void quote(std::int64_t registration)
    {
        // The quote and the event that points to it live on the stack. That is enough because
        // sendMessage returns only after the message is handled; a posted message would find them
        // gone.
        quonda::QuoteEvent r{1, 4, registration};
        platform::BusEvent e{platform::BUS_QUOTE, sizeof r, &r};
        control->sendMessage(platform::WM_BUSEVENT, 0, static_cast<platform::LPARAM>(reinterpret_cast<std::intptr_t>(&e)));
    }
    void page(int id)
    {
        // Clicks the button itself, so the page changes by the same path as for a user. The cast
        // is unchecked: the id must name a button of the window.
        static_cast<QAbstractButton*>(window->control(id))->click();
    }
    basic::KtListCtrl& list() { return window->positionList(); }
    QString cell(int row, int column) { return list().GetItemText(row, column); }
    int flags(int row, int column)
    {
        const basic::_KTLCITEMTYPE* c = list().GetCellInfo(row, column, false);
        // A missing cell counts as one without flags, so a test for a button fails on it and does
        // not crash. textColour does the same with CLR_NONE.
        return c ? c->flags : 0;
    }
    platform::COLORREF textColour(int row, int column)
    {
        const basic::_KTLCITEMTYPE* c = list().GetCellInfo(row, column, false);
        return c ? c->textColor : platform::CLR_NONE;
    }
    // Saves the picture for a person to look at and also returns it, so a test can check pixels
    // without reading the file back.
    QImage shot(const char* name)
    {
        window->show();
        QImage image = window->grab().toImage();
        image.save(qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/" + name, "PNG");
        return image;
    }

    // Declared first and so destroyed last among these members: the language holds while the
    // others are made and taken down.
    ordaxistest::ScopedUiLanguage traditional{"1028"};
    DataCentre site;
    platform::ManualClock clock;
    // Answers each message box with Yes and keeps its text, so no test waits for a user.
    platform::MessageBoxRecorder boxes{platform::IDYES};
    std::unique_ptr<ordaxis::COrderReportDlg> window;
};

} // namespace positiontest
