/*
 * Gives a host access to a detail quote panel's engine through numbered methods and properties,
 * and feeds that engine from the quote and tick services. SetSymList opens the registration that
 * the panel's type calls for, so the type has to be set first. Data then comes in through
 * ItemChange for quotes, or SetTickList and AddTick for the lists, and registrations the engine
 * does not hold are ignored. The engine belongs to the attached control and is looked up afresh on
 * each call. One tick driver serves the tick reads, so it must be pointed at the right
 * registration before them.
 */
#include "plotrix/detailquote/detailquoteaux.h"

#include "plotrix/common/address.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/detailquote/detailquote_engine.h"
#include "plotrix/skinedit/def_skin_edit_dlg.h"
#include "quonda/drivers/dispids.h"
#include "quonda/drivers/record_reads.h"
#include "quonda/drivers/registration_calls.h"
#include "quonda/drivers/symbol_row.h"

#include <cmath>

namespace plotrix {

using platform::Variant;

// The timer is only set up here; SetTickList starts it when the reference price is missing.
CDetailQuoteAux::CDetailQuoteAux() : PanelAux(kQuoteAndSymbolAux), ticks_(quonda::TickAuxDriver::create())
{
    retry_.setInterval(kRetryMs);
    QObject::connect(&retry_, &QTimer::timeout, [this] { retryReference(); });
    runEditor = [](Dlg_DefSkinEdit& d) { return d.exec(); };
    bind();
}

CDetailQuoteAux::~CDetailQuoteAux()
{
    retry_.stop();
}

void CDetailQuoteAux::bind()
{
    bindOcxHandle(detailquoteaux::kOcxHandle, true);
    bindMethod(detailquoteaux::kSetSymList, &CDetailQuoteAux::SetSymList);
    bindMethod(detailquoteaux::kItemChange, &CDetailQuoteAux::ItemChange);
    addProperty(detailquoteaux::kIType, [this] { return Variant(GetIType()); }, [this](const Variant& v) {
        bool ok = false;
        const int64_t type = v.toInt64(&ok);
        if (ok)
            PutIType(uint16_t(type));
        return ok;
    });
    bindMethod(detailquoteaux::kSetTickList, &CDetailQuoteAux::SetTickList);
    bindMethod(detailquoteaux::kAddTick, &CDetailQuoteAux::AddTick);
    bindMethod(detailquoteaux::kMovePageUp, &CDetailQuoteAux::MovePageUp);
    bindMethod(detailquoteaux::kMovePageDown, &CDetailQuoteAux::MovePageDown);
    bindMethod(detailquoteaux::kGetRunData, &CDetailQuoteAux::GetRunData);
    addMethod(detailquoteaux::kSetRunData, 3, [](platform::Args) { return Variant(); });
    bindMethod(detailquoteaux::kZoomIn, &CDetailQuoteAux::ZoomIn);
    bindMethod(detailquoteaux::kZoomOut, &CDetailQuoteAux::ZoomOut);
    bindMethod(detailquoteaux::kSaveColFont, &CDetailQuoteAux::SaveColFont);
    bindMethod(detailquoteaux::kLoadColFont, &CDetailQuoteAux::LoadColFont);
    bindMethod(detailquoteaux::kEditSkin, &CDetailQuoteAux::EditSkin);
    // Reading gives the address of this panel's engine; writing that value to another panel runs
    // PutRunData there, so the source engine must still exist at that moment.
    addProperty(detailquoteaux::kRunData, [this] { return Variant(addressOf(engine())); }, [this](const Variant& v) {
        bool ok = false;
        const int64_t address = v.toInt64(&ok);
        if (ok)
            PutRunData(address);
        return ok;
    });
    // The page properties leave the caller's value alone outside the list modes: they read as
    // empty there.
    addProperty(detailquoteaux::kPageCount, [this] {
        DetailQuoteEngine* e = engine();
        return e != nullptr && e->inListMode() ? Variant(int32_t(e->pageCount())) : Variant();
    }, nullptr);
    addProperty(detailquoteaux::kPage, [this] {
        DetailQuoteEngine* e = engine();
        return e != nullptr && e->inListMode() ? Variant(int32_t(e->page())) : Variant();
    }, [this](const Variant& v) {
        bool ok = false;
        const int64_t page = v.toInt64(&ok);
        if (ok)
            PutPage(int32_t(page));
        return ok;
    });
    bindMethod(detailquoteaux::kFindInTime, &CDetailQuoteAux::FindInTime);
    addProperty(detailquoteaux::kLastDataTime, [this] { return Variant(LastDataTime()); }, nullptr);
    addMethod(detailquoteaux::kRegTick, 4, [](platform::Args) { return Variant(); });
    addMethod(detailquoteaux::kItemChangeC, 1, [](platform::Args) { return Variant(); });
    addMethod(detailquoteaux::kAddTickC, 2, [](platform::Args) { return Variant(); });
    addMethod(detailquoteaux::kSetTickListC, 1, [](platform::Args) { return Variant(); });
    bindMethod(detailquoteaux::kGetFirstDataTime, &CDetailQuoteAux::FirstDataTime);
    addProperty(detailquoteaux::kSubType, [this] { return Variant(GetSubType()); }, [this](const Variant& v) {
        bool ok = false;
        const int64_t type = v.toInt64(&ok);
        if (ok)
            PutSubType(int32_t(type));
        return ok;
    });
}

void CDetailQuoteAux::attached()
{
    ticks_.SetOcxHandle(ctrl_->dataCentreHandle());
}

DetailQuoteEngine* CDetailQuoteAux::engine() const
{
    return ctrl_ != nullptr ? ctrl_->detailQuote() : nullptr;
}

void CDetailQuoteAux::readFormat(DetailQuoteEngine& e, int64_t hInfo)
{
    const quonda::PriceFormat f = quonda::readPriceFormat(symbolAux_, hInfo);
    decimals_ = f.decimals;
    fracDenominator_ = f.fractionDenominator;
    fracDigits_ = f.fractionDigits;
    e.SetTickFormat(decimals_, fracDigits_, fracDenominator_);
}

// The list is the address of an array of symbol handles, of which only the first is used. A null
// address or a zero first handle leaves the present symbol and its registrations as they are.
void CDetailQuoteAux::SetSymList(int64_t list, int32_t count)
{
    DetailQuoteEngine* e = engine();
    const int64_t* handles = fromAddress<const int64_t>(list);
    if (e == nullptr || handles == nullptr || handles[0] == 0)
        return;
    const int64_t hInfo = handles[0];
    const quonda::RegistrationCalls calls = ctrl_->registrations();
    if (e->regQuote != 0) {
        calls.CloseSymbol(e->regQuote, quonda::kBothQuoteKinds);
        e->regQuote = 0;
    }
    if (e->regTick != 0) {
        calls.CloseHistoryData(e->regTick);
        e->regTick = 0;
        // The reference price, the running data and the retry timer belong to the symbol being
        // left.
        e->reference = 0;
        e->ClearRunning();
        retry_.stop();
    }
    if (count > 0 && symbolAux_) {
        quonda::SymbolRow row = quonda::ReadSymbolRow(symbolAux_, hInfo);
        e->hInfo = hInfo;
        e->exch = row.mExch;
        e->sExch = row.sExch;
        e->symbol = std::move(row.symbol);
        e->name = std::move(row.name);
    }
    // List types take ticks instead of a quote. SetTickList loads what is already there, reports
    // the page count and asks for the redraw, so this path ends here.
    if (e->inListMode()) {
        e->regTick = calls.RegTick2(hInfo);
        if (symbolAux_)
            readFormat(*e, hInfo);
        SetTickList(e->regTick);
        return;
    }
    e->regQuote = calls.RegSymbol2(hInfo, quonda::kBothQuoteKinds);
    if (e->regQuote != 0)
        ItemChange(e->regQuote);
    ctrl_->Invalidate();
}

// On the market board a change in one slot rereads the whole board; otherwise only the panel's own
// quote counts. A registration of 0 is refused first because slots not yet opened hold 0 and would
// match it.
void CDetailQuoteAux::ItemChange(int64_t registration)
{
    DetailQuoteEngine* e = engine();
    if (e == nullptr || !quoteAux_ || registration == 0)
        return;
    if (e->iType & DetailQuoteEngine::kMarketBoard) {
        for (int64_t slot : e->marketRegs)
            if (slot == registration) {
                readBoard(*e);
                ctrl_->Invalidate();
                return;
            }
        return;
    }
    if (registration != e->regQuote)
        return;
    const quonda::RegistrationFields quote(quoteAux_, registration);
    const double flags = quote.data(38);
    e->marketFlags = std::isnan(flags) ? 0 : uint32_t(int64_t(flags));
    if (symbolAux_)
        readFormat(*e, e->hInfo);
    for (int i = DetailQuoteEngine::kCellCount - 1; i >= 0; --i) {
        _QUOTEDATAN_S& c = e->cells[size_t(i)];
        c.decimals = decimals_;
        c.fracDigits = fracDigits_;
        c.fracDenominator = fracDenominator_;
        const double v = quote.data(int16_t(c.nFieldID));
        // Nothing is redrawn for a cell whose value StoreCell turns down. The reference cell only
        // updates the number that list prices are coloured against; there a missing value becomes
        // 0, which reads as no reference.
        if (!e->StoreCell(i, v))
            continue;
        if (i == DetailQuoteEngine::kReferenceCell)
            e->reference = std::isnan(v) ? 0 : v;
        else
            e->DrawItem(i, true);
    }
}

uint16_t CDetailQuoteAux::GetIType() const
{
    return engine() != nullptr ? engine()->iType : 0;
}

// The old type has to be read before it is overwritten, or leaveBoard would not be called. The new
// one is stored before enterBoard runs, because the ItemChange call in there picks its path by
// iType.
void CDetailQuoteAux::PutIType(uint16_t type)
{
    DetailQuoteEngine* e = engine();
    if (e == nullptr)
        return;
    const bool wasBoard = e->iType & DetailQuoteEngine::kMarketBoard;
    e->iType = type;
    e->SetSize(ctrl_->width(), ctrl_->height());
    if (type & DetailQuoteEngine::kMarketBoard)
        enterBoard(*e);
    else if (wasBoard)
        leaveBoard(*e);
}

void CDetailQuoteAux::enterBoard(DetailQuoteEngine& e)
{
    const quonda::RegistrationCalls calls = ctrl_->registrations();
    if (e.regQuote != 0) {
        calls.CloseSymbol(e.regQuote, quonda::kBothQuoteKinds);
        e.regQuote = 0;
    }
    const auto& symbols = DetailQuoteEngine::MarketBoardSymbols();
    for (size_t slot = 0; slot < symbols.size(); ++slot) {
        // Slots already open are skipped, so setting the board type twice does not register them
        // twice. Without a data centre the slots stay 0 and a later call can fill them.
        if (e.marketRegs[slot] != 0 || ctrl_->dataCentre() == nullptr)
            continue;
        const auto& s = symbols[slot];
        e.marketRegs[slot] = calls.RegSymbol(s.exch, s.sExch, s.code, quonda::kMainQuoteKind);
    }
    ItemChange(e.marketRegs[0]);
}

// Zeroing each slot lets enterBoard open it again later. The quote kind must be the one enterBoard
// registered with.
void CDetailQuoteAux::leaveBoard(DetailQuoteEngine& e)
{
    for (int64_t& slot : e.marketRegs) {
        ctrl_->registrations().CloseSymbol(slot, quonda::kMainQuoteKind);
        slot = 0;
    }
}

void CDetailQuoteAux::readBoard(DetailQuoteEngine& e)
{
    e.ReadMarketCells(
        [this, &e](int slot, int16_t field) {
            return quonda::RegistrationFields(quoteAux_, e.marketRegs[size_t(slot)]).data(field);
        },
        [this, &e](int slot) {
            return quonda::RegistrationFields(quoteAux_, e.marketRegs[size_t(slot)]).decimals();
        });
}

// A registration of 0 means the current one; any other than the current is ignored, so a late
// notice for a symbol already left cannot replace the list.
void CDetailQuoteAux::SetTickList(int64_t registration)
{
    DetailQuoteEngine* e = engine();
    if (e == nullptr)
        return;
    if (registration == 0)
        registration = e->regTick;
    if (registration == 0 || registration != e->regTick)
        return;
    ticks_.SetHandle(registration);
    ticks_.UpDate();
    e->indexFlag = ticks_.Index();
    const double reference = ticks_.GetData(5);
    e->reference = std::isnan(reference) ? 0 : reference;
    // The reference price may be missing when the ticks are loaded. Until it is there, 0 keeps the
    // prices neutral and the timer asks again.
    if (std::isnan(reference))
        retry_.start(); // restarts a running one
    const int32_t count = ticks_.TickCount();
    const auto* records = fromAddress<const _HISDATA>(ticks_.TickPtr());
    // SetTicks ignores a null pointer, which would leave the previous symbol's ticks in place. An
    // empty record with a count of 0 clears them instead.
    static const _HISDATA none{};
    e->SetTicks(records != nullptr ? records : &none, records != nullptr ? count : 0);
    ctrl_->FireOnCommand(1, uint64_t(e->pageCount()));
    ctrl_->Invalidate();
}

void CDetailQuoteAux::retryReference()
{
    DetailQuoteEngine* e = engine();
    if (e == nullptr || e->regTick == 0) {
        retry_.stop();
        return;
    }
    // The driver is shared, and PutRunData may have pointed it at another panel's ticks, so it is
    // set again before the read. While the price is still NaN the timer keeps running.
    ticks_.SetHandle(e->regTick);
    const double reference = ticks_.GetData(5);
    if (std::isnan(reference))
        return;
    e->reference = reference;
    retry_.stop();
    ctrl_->Invalidate();
}

void CDetailQuoteAux::AddTick(int64_t registration, int64_t tick)
{
    DetailQuoteEngine* e = engine();
    const _HISDATA* record = fromAddress<const _HISDATA>(tick);
    if (e == nullptr || record == nullptr || registration == 0 || registration != e->regTick)
        return;
    const int before = e->pageCount();
    e->AppendTick(*record, true);
    if (e->pageCount() != before)
        ctrl_->FireOnCommand(1, uint64_t(e->pageCount()));
    // For a tick list AppendTick has already drawn the new row and shown it; for a price list it
    // changes only the totals, so the panel has to be redrawn.
    if (e->iType & DetailQuoteEngine::kPriceList)
        ctrl_->Invalidate();
    if (e->reference == 0) {
        ticks_.SetHandle(registration);
        const double reference = ticks_.GetData(5);
        if (!std::isnan(reference)) {
            e->reference = reference;
            ctrl_->Invalidate();
        }
    }
}

void CDetailQuoteAux::MovePageUp()
{
    if (DetailQuoteEngine* e = engine(); e != nullptr && e->PageUp())
        ctrl_->Invalidate();
}

void CDetailQuoteAux::MovePageDown()
{
    if (DetailQuoteEngine* e = engine(); e != nullptr && e->PageDown())
        ctrl_->Invalidate();
}

// Hands out a copy held in runData_, so the address outlives this call but holds only until the
// next one refills the buffer. The size is in bytes: 16 colours give 64. Either output may be
// null, and for a type other than 1 both are left untouched.
void CDetailQuoteAux::GetRunData(uint32_t type, uint32_t* size, int64_t* data)
{
    DetailQuoteEngine* e = engine();
    if (e == nullptr || type != 1)
        return;
    runData_.assign(e->colors().begin(), e->colors().end());
    if (size != nullptr)
        *size = uint32_t(runData_.size() * sizeof(uint32_t));
    if (data != nullptr)
        *data = runData_.empty() ? 0 : addressOf(runData_.data());
}

void CDetailQuoteAux::ZoomIn()
{
    if (DetailQuoteEngine* e = engine()) {
        e->ZoomFonts(1);
        ctrl_->Invalidate();
    }
}

void CDetailQuoteAux::ZoomOut()
{
    if (DetailQuoteEngine* e = engine()) {
        e->ZoomFonts(-1);
        ctrl_->Invalidate();
    }
}

bool CDetailQuoteAux::SaveColFont(const platform::Bstr& path)
{
    return engine() != nullptr && engine()->SaveColFont(path);
}

bool CDetailQuoteAux::LoadColFont(const platform::Bstr& path)
{
    DetailQuoteEngine* e = engine();
    if (e == nullptr || !e->LoadColFont(path))
        return false;
    ctrl_->Invalidate();
    return true;
}

void CDetailQuoteAux::EditSkin(int64_t parent)
{
    DetailQuoteEngine* e = engine();
    if (e == nullptr)
        return;
    // The callbacks hold a bare pointer to the engine, so it must outlive the editor round trip.
    SkinAccess access;
    access.colors = e->colors();
    access.fonts = e->logFonts();
    access.apply = [e](const std::vector<platform::COLORREF>& colors, const std::vector<platform::LOGFONTW>& fonts) {
        e->SetSkin(colors, fonts);
    };
    access.save = [e](const std::u16string& file) { return e->SaveColFont(file); };
    access.load = [e](const std::u16string& file) { return e->LoadColFont(file); };
    if (EditSkinRoundTrip(fromAddress<QWidget>(parent), access, runEditor))
        ctrl_->Invalidate();
}

void CDetailQuoteAux::PutRunData(int64_t address)
{
    DetailQuoteEngine* e = engine();
    const DetailQuoteEngine* other = fromAddress<const DetailQuoteEngine>(address);
    if (e == nullptr || other == nullptr || other == e)
        return;
    e->SetSkin(other->colors(), other->logFonts());
    // The driver is only borrowed to learn the symbol behind the other panel's ticks; the tick
    // reads for this panel set the handle again first.
    ticks_.SetHandle(other->regTick);
    int64_t hInfo = other->regTick != 0 ? ticks_.HandleInfo() : 0;
    if (hInfo == 0)
        hInfo = other->hInfo; // a panel without ticks names its symbol directly
    // The address of a local is enough, as SetSymList reads the handle during the call. If it is
    // still 0, only the skin has been taken over and the symbol stays.
    SetSymList(addressOf(&hInfo), 1);
}

void CDetailQuoteAux::PutPage(int32_t page)
{
    if (DetailQuoteEngine* e = engine(); e != nullptr && e->PutPage(page))
        ctrl_->Invalidate();
}

// Moves to the page holding the newest tick at or before the time, for the tick list only. If
// there is no such tick the page stays as it is. The host hears of the new page through command 0;
// page counts go out as command 1.
bool CDetailQuoteAux::FindInTime(int64_t time)
{
    DetailQuoteEngine* e = engine();
    if (e == nullptr || !(e->iType & DetailQuoteEngine::kTickList))
        return false;
    const int page = e->FindPageOfTime(time);
    if (page == 0 || !e->PutPage(page))
        return false;
    ctrl_->FireOnCommand(0, uint64_t(page));
    ctrl_->Invalidate();
    return true;
}

int64_t CDetailQuoteAux::LastDataTime() const
{
    const DetailQuoteEngine* e = engine();
    return e != nullptr && e->inListMode() && !e->ticks().empty() ? e->ticks().back().Time : 0;
}

int64_t CDetailQuoteAux::FirstDataTime() const
{
    const DetailQuoteEngine* e = engine();
    return e != nullptr && e->inListMode() && !e->ticks().empty() ? e->ticks().front().Time : 0;
}

int32_t CDetailQuoteAux::GetSubType() const
{
    return engine() != nullptr ? engine()->subType : 0;
}

// The filter runs when ticks are stored, so the sub type has to be set before SetTickList to hold
// for the whole list.
void CDetailQuoteAux::PutSubType(int32_t type)
{
    if (DetailQuoteEngine* e = engine()) {
        e->subType = type;
        ctrl_->Invalidate();
    }
}

} // namespace plotrix
