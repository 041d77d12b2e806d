/*
 * Joins the spreadsheet link to a chart control and a data centre. Calls from the host go in
 * through Open, LoadFile, ItemChange and CloseSym, which do nothing but report failure where they
 * can unless a quote list is attached. The link calls back through the private overrides: it
 * registers symbols, then names a registration with SetQuote and reads that quote's fields one by
 * one. Order rows leave through fireOrder, whose answer tells the link what to do with the row.
 */
#include "plotrix/ddeaux/ddeaux.h"

#include "plotrix/common/address.h"
#include "plotrix/control/plotrixctrl.h"
#include "quonda/drivers/registration_calls.h"
#include "quonda/drivers/symbol_row.h"

#include <algorithm>

namespace plotrix {

using platform::Variant;

namespace {

constexpr int32_t kTrue = -1, kFalse = 0;
// The data centre's registration kind of the link: the main quote fields.
constexpr uint16_t kMainKind = quonda::kMainQuoteKind;

// Cuts a page out of a list, clamped at both ends so that a page reaching past the list is simply
// shorter. With 10 entries, first 8 and count 5, from is 8 and to is min(10, 13) = 10, giving two
// entries. Negative arguments count as 0.
template <class T>
std::vector<T> slice(const std::vector<T>& all, int first, int count)
{
    const size_t from = std::min(all.size(), size_t(std::max(first, 0)));
    const size_t to = std::min(all.size(), from + size_t(std::max(count, 0)));
    return std::vector<T>(all.begin() + std::ptrdiff_t(from), all.begin() + std::ptrdiff_t(to));
}

} // namespace

// The link gets this object as its data centre and fireOrder as its order handler, so both must
// stay usable for as long as the link lives.
CDDEAux::CDDEAux()
    : PanelAux(kQuoteAndSymbolAux), link_(*this, [this](const dde::SheetOrder& order) { return fireOrder(order); })
{
    addProperty(ddeaux::kOcxHandle, [this] { return Variant(GetOcxHandle()); }, [this](const Variant& v) {
        bool ok = false;
        const int64_t address = v.toInt64(&ok);
        // A value that is no integer leaves the present attachment alone and makes the setter
        // report failure.
        if (ok)
            PutOcxHandle(address);
        return ok;
    });
    bindMethod(ddeaux::kOpen, &CDDEAux::Open);
    bindMethod(ddeaux::kItemChange, &CDDEAux::ItemChange);
    bindMethod(ddeaux::kCloseSym, &CDDEAux::CloseSym);
    addProperty(ddeaux::kOcxQuoteHandle, [this] { return Variant(GetOcxQuoteHandle()); }, [this](const Variant& v) {
        bool ok = false;
        const int64_t address = v.toInt64(&ok);
        if (ok)
            PutOcxQuoteHandle(address);
        return ok;
    });
    bindMethod(ddeaux::kLoadFile, &CDDEAux::LoadFile);
}

// link_ is declared last and therefore destroyed first, while the fields its callbacks read still
// exist.
CDDEAux::~CDDEAux() = default;

// Attaching a control also replaces the data centre with the control's own, so a host that wants
// another one must call PutOcxQuoteHandle after this, not before. Address 0 detaches.
void CDDEAux::PutOcxHandle(int64_t control)
{
    PanelAux::PutOcxHandle(control);
    if (control == 0)
        ctrl_ = nullptr;
    // The guarded pointer turns null by itself when the control is destroyed, which is what makes
    // panel() report a closed view.
    control_ = ctrl_;
    dataCentre_ = ctrl_ != nullptr ? ctrl_->dataCentre() : nullptr;
}

int64_t CDDEAux::GetOcxQuoteHandle() const
{
    return addressOf(dataCentre_);
}

void CDDEAux::PutOcxQuoteHandle(int64_t dataCentre)
{
    dataCentre_ = fromAddress<platform::Dispatch>(dataCentre);
    // Quote fields are read through quoteAux_ while symbols are registered through dataCentre_, so
    // the two are moved to the new data centre together.
    if (dataCentre_ != nullptr)
        quoteAux_.put_OcxHandle(quonda::QuoteCtrlGetHandle(dataCentre_));
}

QuoteListEngine* CDDEAux::panel() const
{
    return control_ ? control_->quoteList() : nullptr;
}

// Copies the rows now on display out of the quote list. Requires panel() to be non-null. Side 1 of
// the list fills block A; side 0 and the centre column are filled for the T layout alone. Every
// row list is cut with the same first and count, which keeps symbols, cells and strikes lined up
// by index.
dde::PanelPage CDDEAux::page() const
{
    const QuoteListEngine& e = *panel();
    const int first = e.firstRow(), count = e.rowsPerPage();
    dde::PanelPage p;
    p.tLayout = e.sw.tLayout;
    p.symbolsA = slice(e.symbols(1), first, count);
    p.columnsA = e.columns(1);
    p.cellsA = slice(e.cellRows(1), first, count);
    if (p.tLayout) {
        p.symbolsB = slice(e.symbols(0), first, count);
        p.columnsB = e.columns(0);
        p.cellsB = slice(e.cellRows(0), first, count);
        p.centreColumn = e.centreColumn();
        p.centreCells = slice(e.centreCells(), first, count);
    }
    return p;
}

void CDDEAux::Open(const platform::Bstr& file, int32_t* ok)
{
    // The panel test must stand first: page() dereferences the panel without a check, and the
    // short circuit keeps it from being called when detached.
    const bool opened = panel() != nullptr && link_.Open(file, page());
    if (ok != nullptr)
        *ok = opened ? kTrue : kFalse;
}

void CDDEAux::LoadFile(const platform::Bstr& file, int32_t* ok)
{
    const bool opened = panel() != nullptr && link_.LoadFile(file);
    if (ok != nullptr)
        *ok = opened ? kTrue : kFalse;
}

void CDDEAux::ItemChange(int64_t registration)
{
    if (panel() == nullptr)
        return;
    link_.ItemChange(registration);
}

void CDDEAux::CloseSym()
{
    if (panel() == nullptr)
        return;
    link_.CloseSym();
}

dde::OrderAnswer CDDEAux::fireOrder(const dde::SheetOrder& order)
{
    // A detached link's rows wait for a host that takes them.
    int32_t answer = int32_t(dde::OrderAnswer::Wait);
    if (control_)
        control_->FireDDETrading(uint64_t(order.hInfo), order.exch, order.side, order.type, order.price, order.size,
                                 &answer);
    // An answer outside the enum's range from Wait to NotForTrade is read as Wait, so the row
    // keeps its side and is offered again instead of being treated as settled.
    return answer >= int32_t(dde::OrderAnswer::Wait) && answer <= int32_t(dde::OrderAnswer::NotForTrade)
               ? dde::OrderAnswer(answer)
               : dde::OrderAnswer::Wait;
}

int64_t CDDEAux::RegSymbol(uint16_t exch, uint16_t sExch, std::u16string_view code)
{
    return quonda::RegistrationCalls(dataCentre_).RegSymbol(exch, sExch, code, kMainKind);
}

void CDDEAux::CloseSymbol(int64_t registration)
{
    // Closes under the same kind RegSymbol registered with; the two must change together.
    quonda::RegistrationCalls(dataCentre_).CloseSymbol(registration, kMainKind);
}

int64_t CDDEAux::FindSymbol(std::u16string_view code)
{
    return quonda::RegistrationCalls(dataCentre_).FindFirstCommodity(code);
}

// Without a symbol source the result is a default Symbol, with an empty code. The price format
// comes from a second read and decides how the link writes this symbol's prices.
dde::DdeDataCentre::Symbol CDDEAux::Describe(int64_t hInfo)
{
    Symbol s;
    if (!symbolAux_)
        return s;
    quonda::SymbolRow row = quonda::ReadSymbolRow(symbolAux_, hInfo);
    s.code = std::move(row.symbol);
    s.name = std::move(row.name);
    s.exch = row.mExch;
    s.sExch = row.sExch;
    const quonda::PriceFormat format = quonda::readPriceFormat(symbolAux_, hInfo);
    s.decimals = format.decimals;
    s.fracDenominator = format.fractionDenominator;
    s.fracDigits = format.fractionDigits;
    return s;
}

void CDDEAux::SetQuote(int64_t registration)
{
    if (quoteAux_)
        quote_.emplace(quoteAux_, registration);
}

double CDDEAux::GetData(int32_t field)
{
    // NaN stands for no value, which the cell texts show as "--". Field numbers are narrowed to 16
    // bits here, so they must fit that range.
    return quote_ ? quote_->data(int16_t(field)) : std::numeric_limits<double>::quiet_NaN();
}

std::u16string CDDEAux::GetDataString(int32_t field)
{
    return quote_ ? quote_->text(int16_t(field)) : std::u16string();
}

int64_t CDDEAux::HandleInfo()
{
    return quote_ ? quote_->commodity() : 0;
}

uint16_t CDDEAux::Exch()
{
    return quote_ ? quote_->exch() : 0;
}

} // namespace plotrix
