/*
 * Exposes the quote list panel to a host: bind() ties the host's calls and properties to this
 * class, which passes most of them to the engine reached through the control. A symbol list comes
 * in through SetSymList, which rebuilds the rows, registers those on the visible page and may
 * report the selected symbol. Updates then arrive by registration number in ItemChange, which
 * either refreshes a row or, for the underlying awaited by a T-quote, centres the strikes.
 * passRegs_ holds the registrations of the shown rows and pendingReg_ the one for the underlying;
 * both must be closed through the same control that opened them.
 */
#include "plotrix/quotelist/quotelistaux.h"

#include "plotrix/common/address.h"
#include "plotrix/common/cell_source.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/quotelist/field_edit_dlg.h"
#include "plotrix/skinedit/edit_skin_dlg.h"
#include "quonda/drivers/symbol_row.h"

#include <algorithm>
#include <limits>

namespace plotrix {

using platform::Variant;

CQuoteListAux::CQuoteListAux() : PanelAux(kQuoteAndSymbolAux)
{
    // Within each language number the slow mark goes in first and the delayed mark second,
    // matching the indexes 0 and 1 that RefreshRow asks for. Changing the order swaps the marks
    // shown in the rows.
    texts_.AddText(2052, u"(缓)");
    texts_.AddText(2052, u"(延)");
    texts_.AddText(1028, u"(緩)");
    texts_.AddText(1028, u"(延)");
    bind();
}

CQuoteListAux::~CQuoteListAux()
{
    // The awaited underlying is kept outside passRegs_, so it needs its own close. Both steps go
    // through ctrl_ and do nothing when there is no control.
    CloseRegistrations();
    if (pendingReg_ != 0)
        CloseSymbol(pendingReg_);
}

void CQuoteListAux::bind()
{
    bindOcxHandle(quotelistaux::kOcxHandle, true);
    bindMethod(quotelistaux::kSaveReport, &CQuoteListAux::SaveReport);
    bindMethod(quotelistaux::kLoadField, &CQuoteListAux::LoadField);
    bindMethod(quotelistaux::kSaveField, &CQuoteListAux::SaveField);
    addProperty(quotelistaux::kIsTQuote, [this] { return Variant(GetIsTQuote()); },
                [this](const Variant& v) { return PutIsTQuote(v.toBool()), true; });
    bindMethod(quotelistaux::kSetFieldFile, &CQuoteListAux::SetFieldFile);
    bindMethod(quotelistaux::kSetSymList, &CQuoteListAux::SetSymList);
    bindMethod(quotelistaux::kItemChange, &CQuoteListAux::ItemChange);
    bindMethod(quotelistaux::kMovePageUp, &CQuoteListAux::MovePageUp);
    bindMethod(quotelistaux::kMovePageDown, &CQuoteListAux::MovePageDown);
    bindMethod(quotelistaux::kMovePrev, &CQuoteListAux::MovePrev);
    bindMethod(quotelistaux::kMoveNext, &CQuoteListAux::MoveNext);
    bindMethod(quotelistaux::kGetSelItem, &CQuoteListAux::GetSelItem);
    bindMethod(quotelistaux::kSetSelItem, &CQuoteListAux::SetSelItem);
    bindMethod(quotelistaux::kEditField, &CQuoteListAux::EditField);
    bindMethod(quotelistaux::kZoomIn, &CQuoteListAux::ZoomIn);
    bindMethod(quotelistaux::kZoomOut, &CQuoteListAux::ZoomOut);
    bindMethod(quotelistaux::kEditSkin, &CQuoteListAux::EditSkin);
    bindMethod(quotelistaux::kSaveColFont, &CQuoteListAux::SaveColFont);
    bindMethod(quotelistaux::kLoadColFont, &CQuoteListAux::LoadColFont);
    addProperty(quotelistaux::kHotSelSym, [this] { return Variant(HotSelSym()); }, nullptr);
    addProperty(quotelistaux::kHotSelhInfo, [this] { return Variant(HotSelhInfo()); }, nullptr);
    // Builds a property over one boolean switch of the engine. The inner lambdas capture the
    // member pointer by value because they outlive this local helper. Without an engine a read
    // gives false and a write is accepted but dropped. The invalidate flag is set for the two tool
    // bar switches, whose change asks for a repaint at once.
    auto switchProperty = [this](const platform::DispMember& row, bool QuoteListEngine::Switches::*member,
                                 bool invalidate) {
        addProperty(row, [this, member] { return Variant(engine() != nullptr && engine()->sw.*member); },
                    [this, member, invalidate](const Variant& v) {
                        if (engine() == nullptr)
                            return true;
                        engine()->sw.*member = v.toBool();
                        if (invalidate)
                            ctrl_->Invalidate();
                        return true;
                    });
    };
    switchProperty(quotelistaux::kFoChDspLine, &QuoteListEngine::Switches::foChDspLine, false);
    switchProperty(quotelistaux::kFoChNoFlash, &QuoteListEngine::Switches::foChNoFlash, false);
    switchProperty(quotelistaux::kFoChFontCh, &QuoteListEngine::Switches::foChFontCh, false);
    bindMethod(quotelistaux::kSetFontChMP, &CQuoteListAux::SetFontChMP);
    bindMethod(quotelistaux::kGetFontChMP, &CQuoteListAux::GetFontChMP);
    // The setter accepts a write and ignores it, so a host can only read the engine's address
    // here.
    addProperty(quotelistaux::kRunData, [this] { return Variant(addressOf(engine())); }, [](const Variant&) { return true; });
    switchProperty(quotelistaux::kShowToolBar, &QuoteListEngine::Switches::showToolBar, true);
    switchProperty(quotelistaux::kToolBarCmd, &QuoteListEngine::Switches::toolBarCmd, true);
    addMethod(quotelistaux::kRegSymList, 3, [](platform::Args) { return Variant(); });
    addMethod(quotelistaux::kItemChangeC, 1, [](platform::Args) { return Variant(int32_t(0)); });
    addProperty(quotelistaux::kClassName, [this] { return Variant(engine() != nullptr ? engine()->className() : std::u16string()); },
                [this](const Variant& v) {
                    if (engine() != nullptr) {
                        engine()->setClassName(v.toBstr());
                        ctrl_->Invalidate();
                    }
                    return true;
                });
}

// Looks the engine up on each call instead of storing it. A non-null result implies that ctrl_ is
// non-null too, which is why methods that have checked the engine use ctrl_ without a test of
// their own.
QuoteListEngine* CQuoteListAux::engine() const
{
    return ctrl_ != nullptr ? ctrl_->quoteList() : nullptr;
}

void CQuoteListAux::attached()
{
    // The hook is a plain function pointer, so this object travels beside it as an untyped pointer
    // that PaintHook casts back. Through it, scrolling or resizing leads to new registrations
    // without a call from the host.
    if (engine() != nullptr)
        engine()->setPaintHook(&CQuoteListAux::PaintHook, this);
}

int32_t CQuoteListAux::SaveReport(const platform::Bstr& path)
{
    return engine() != nullptr && engine()->SaveReport(path) ? 1 : 0;
}

int32_t CQuoteListAux::LoadField(const platform::Bstr& path)
{
    return engine() != nullptr && engine()->LoadField(path) ? 1 : 0;
}

int32_t CQuoteListAux::SaveField(const platform::Bstr& path)
{
    return engine() != nullptr && engine()->SaveField(path) ? 1 : 0;
}

bool CQuoteListAux::EditField(const platform::Bstr& fieldDb, const platform::Bstr& field, const platform::Bstr& fieldDef,
                              int64_t parent)
{
    if (engine() == nullptr)
        return false;
    FieldEditDlg dlg({fieldDb, field, fieldDef}, windowOf(parent));
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // The row height is reset before painting, so that this paint already measures with the edited
    // columns.
    engine()->setRowHeight(0);
    engine()->Paint(nullptr, false);
    return true;
}

void CQuoteListAux::EditSkin(const platform::Bstr&, int64_t parent, int32_t showSaveAs)
{
    if (engine() == nullptr)
        return;
    EditSkinDlg dlg(windowOf(parent));
    dlg.SetEngine(engine(), showSaveAs == -1);
    if (dlg.exec() == QDialog::Accepted)
        engine()->setRowHeight(0);
    // Runs after Cancel as well; only the row height reset depends on OK.
    ctrl_->Invalidate();
}

int32_t CQuoteListAux::GetIsTQuote() const
{
    return engine() != nullptr && engine()->sw.tLayout ? 1 : 0;
}

// Changes the switch alone: no column file is loaded and no row rebuilt. The next SetSymList
// overwrites it with its own tQuote argument.
void CQuoteListAux::PutIsTQuote(bool on)
{
    if (engine() != nullptr)
        engine()->sw.tLayout = on;
}

// An argument left out keeps the path stored before. The paths are only remembered here;
// SetSymList loads field_ for a plain list and fieldT_ for a T-quote, so a new path takes effect
// with the next list.
void CQuoteListAux::SetFieldFile(const std::optional<platform::Bstr>& field, const std::optional<platform::Bstr>& fieldT)
{
    // Paths have room for 259 characters; a longer one is cut.
    if (field)
        field_ = field->substr(0, 259);
    if (fieldT)
        fieldT_ = fieldT->substr(0, 259);
}

// Gives 0 without a control, the same value callers treat as no registration. The kind passed here
// must match the one in CloseSymbol, since the two calls form a pair.
int64_t CQuoteListAux::RegSymbol2(int64_t hInfo)
{
    return ctrl_ != nullptr ? ctrl_->registrations().RegSymbol2(hInfo, quonda::kMainQuoteKind) : 0;
}

void CQuoteListAux::CloseSymbol(int64_t registration)
{
    if (ctrl_ != nullptr)
        ctrl_->registrations().CloseSymbol(registration, quonda::kMainQuoteKind);
}

// Reads the symbol's details into the record a row keeps. The handle is stored with them because
// rows and registrations are later looked up by hInfo, not by symbol text.
_SYMLISTA CQuoteListAux::symbolRecord(int64_t hInfo)
{
    _SYMLISTA s;
    const quonda::SymbolRow row = quonda::ReadSymbolRow(symbolAux_, hInfo);
    copyText(s.symbol, row.symbol);
    copyText(s.name, row.name);
    s.exch = row.mExch;
    s.sExch = row.sExch;
    s.hInfo = hInfo;
    return s;
}

// Replaces the whole list. The order matters: the old underlying is released before buildTQuote
// can ask for a new one, the column file is loaded before rows are added, and the shown rows are
// registered before the selected symbol's registration is looked up for the symbol change.
void CQuoteListAux::SetSymList(int64_t list, int32_t count, bool tQuote, bool symChange)
{
    QuoteListEngine* e = engine();
    if (e == nullptr || !symbolAux_ || !quoteAux_)
        return;
    pendingPrice_ = std::nan("");
    // Remembered for later: the underlying's price may arrive long after this call, and
    // centreOnUnderlying then needs to know whether it may move the selection.
    centreMoves_ = symChange;
    if (pendingReg_ != 0) {
        CloseSymbol(pendingReg_);
        pendingReg_ = 0;
    }
    e->ClearRows();
    int64_t* handles = fromAddress<int64_t>(list);
    // A null list counts as empty. The old rows are still cleared, and neither the loop below nor
    // buildTQuote reads a handle.
    if (handles == nullptr)
        count = 0;
    if (tQuote) {
        e->sw.tLayout = true;
        e->LoadField(fieldT_);
        buildTQuote(handles, count);
    } else {
        e->sw.tLayout = false;
        e->LoadField(field_);
        for (int32_t i = 0; i < count; ++i) {
            // Zero is an unused slot or a copy cleared by an earlier pass. With 5, 7, 5 the pass
            // at i = 0 turns the list into 5, 7, 0, so two rows are added. The clearing writes
            // into the caller's own array.
            if (handles[i] == 0)
                continue;
            // One row per symbol: later copies in the caller's list are cleared.
            for (int32_t j = i + 1; j < count; ++j)
                if (handles[j] == handles[i])
                    handles[j] = 0;
            const _SYMLISTA record = symbolRecord(handles[i]);
            e->AddRow(&record, nullptr, 0, 0);
        }
    }
    // Forced, because new rows can sit on the same first row and page size as the old ones, and
    // the unforced check would then keep the old symbols registered.
    RegisterShownRows(true);
    ctrl_->Invalidate();
    if (symChange) {
        const _SYMLISTA* s = e->SelectedSymbol();
        const int64_t reg = s != nullptr ? e->RegistrationOf(s->hInfo) : -1;
        // Both -1 and 0 count as no registration, in which case no symbol change is reported.
        if (reg != -1 && reg != 0) {
            ctrl_->FireSymbolChange(quonda::RegistrationFields(quoteAux_, reg).commodity(), true);
        }
    }
}

// Splits the handles into calls and puts, pairs them by strike and adds one row per pair, the call
// on the left and the put on the right. It then finds the underlying and either centres on its
// price at once or leaves pendingReg_ set for ItemChange to finish the work.
void CQuoteListAux::buildTQuote(const int64_t* handles, int32_t count)
{
    QuoteListEngine* e = engine();
    struct Leg {
        _SYMLISTA symbol;
        double strike;
    };
    std::vector<Leg> calls, puts;
    uint8_t strikeDecimals = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (handles[i] == 0)
            continue;
        const _SYMLISTA record = symbolRecord(handles[i]);
        const quonda::OptionTerms terms = quonda::readOptionTerms(symbolAux_, handles[i]);
        // One value serves all rows: the last non-zero handle in the list decides it. Symbols that
        // are neither put nor call are left out of the rows but still count here.
        strikeDecimals = uint8_t(terms.strikeDecimals);
        if (terms.putOrCall == u"P")
            puts.push_back({record, terms.strike});
        else if (terms.putOrCall == u"C")
            calls.push_back({record, terms.strike});
    }
    // Puts by strike, then each call of the same strike beside its put.
    for (size_t f = 0; f < puts.size(); ++f)
        for (size_t g = f + 1; g < puts.size(); ++g)
            if (puts[g].strike < puts[f].strike)
                std::swap(puts[f], puts[g]);
    // Moves the call with an equal strike to the put's index. With puts 100, 105, 110 and calls
    // 110, 100, 105, the first pass swaps 100 to the front and the second swaps 105 into the
    // middle, which leaves 110 last. Strikes are compared exactly, without a tolerance.
    for (size_t f = 0; f < puts.size() && f < calls.size(); ++f)
        for (size_t g = f; g < calls.size(); ++g)
            if (calls[g].strike == puts[f].strike) {
                std::swap(calls[f], calls[g]);
                break;
            }
    // Rows are added only when there are as many calls as puts; otherwise the T-quote stays
    // without rows.
    if (calls.size() == puts.size())
        for (size_t i = 0; i < calls.size(); ++i)
            e->AddRow(&calls[i].symbol, &puts[i].symbol, strikeDecimals, calls[i].strike);

    // The underlying: the related symbol of greatest weight, centred on once its price is known.
    if (count <= 0)
        return;
    const std::vector<quonda::WeightedMember> related = quonda::ReadWeightedMembers(symbolAux_, handles[0]);
    if (related.empty())
        return;
    // Starts at the first member, which therefore stays chosen when no other has a greater
    // positive weight. Weights 2, 5, 5 choose index 1, since an equal weight does not replace an
    // earlier one.
    size_t best = 0;
    for (size_t i = 0; i < related.size(); ++i)
        if (related[i].weight > 0 && related[i].weight > related[best].weight)
            best = i;
    pendingReg_ = RegSymbol2(related[best].hInfo);
    if (pendingReg_ == 0)
        return;
    // The price may already be known at registration. NaN means it is not, and pendingReg_ then
    // stays open until ItemChange sees a number.
    const double price = quonda::RegistrationFields(quoteAux_, pendingReg_).data(4);
    // Passes false because SetSymList reports the selected symbol itself once the rows are
    // registered.
    if (!std::isnan(price))
        centreOnUnderlying(price, false);
}

// Ends the wait for the underlying: its registration is closed first, so later price changes do
// not centre the list again. fire is false while the list is being built and true when the price
// arrives through ItemChange.
void CQuoteListAux::centreOnUnderlying(double price, bool fire)
{
    QuoteListEngine* e = engine();
    pendingPrice_ = price;
    CloseSymbol(pendingReg_);
    pendingReg_ = 0;
    // The selection is read before CentreOnPrice so that it can be put back below, whatever that
    // call does to it.
    const int keptRow = e->selectedRow();
    const uint8_t keptSide = e->selectedSide();
    const int row = e->CentreOnPrice(price);
    if (row < 0)
        return;
    if (fire && !centreMoves_) {
        // A list put back as it was (a window opened again) keeps the selection it was given
        // since, and the window its commodity: the strikes are only centred on the underlying.
        e->setSelection(keptRow, keptSide);
        return;
    }
    // Reached while building even if centreMoves_ is false, so a new T-quote with a known price
    // starts on the row nearest its underlying as CentreOnPrice picked it.
    e->SelectRow(row, false);
    if (fire)
        if (const _SYMLISTA* s = e->SelectedSymbol(); s != nullptr)
            ctrl_->FireSymbolChange(s->hInfo, true);
}

void CQuoteListAux::PaintHook(int forced, void* self, int)
{
    static_cast<CQuoteListAux*>(self)->RegisterShownRows(forced != 0);
}

// Brings the registrations in line with the visible page. Calls from painting are usually cheap,
// since an unforced pass returns at once while the first row and the page size are unchanged.
void CQuoteListAux::RegisterShownRows(bool forced)
{
    QuoteListEngine* e = engine();
    if (e == nullptr || (!forced && e->firstRow() == lastFirst_ && e->rowsPerPage() == lastRowsPerPage_))
        return;
    lastFirst_ = e->firstRow();
    lastRowsPerPage_ = e->rowsPerPage();
    // The new page is registered before the old one is closed: a symbol shown on both keeps
    // its server registration instead of dropping and asking for it again.
    std::vector<int64_t> old;
    old.swap(passRegs_);
    e->registrations().clear();
    // The last page may be short: with first row 20, 10 rows per page and 25 rows, only rows 20 to
    // 24 are visited.
    for (int row = e->firstRow(); row < e->firstRow() + e->rowsPerPage() && row < e->rowCount(); ++row) {
        const auto [left, right] = e->RowSymbols(row);
        // A T-quote row can carry two symbols and a plain row only the left one, so either pointer
        // may be null.
        for (const _SYMLISTA* s : {left, right}) {
            if (s == nullptr)
                continue;
            const int64_t reg = RegSymbol2(s->hInfo);
            passRegs_.push_back(reg);
            e->registrations()[s->hInfo] = reg;
            // Fills the cells from the values already held for the registration, instead of
            // leaving them blank until the next update.
            if (reg != 0)
                RefreshRow(reg);
        }
    }
    for (int64_t reg : old)
        CloseSymbol(reg);
}

void CQuoteListAux::CloseRegistrations()
{
    for (int64_t reg : passRegs_)
        CloseSymbol(reg);
    passRegs_.clear();
    if (QuoteListEngine* e = engine())
        e->registrations().clear();
}

// Copies the registration's current values into the cells of its row. An update for a symbol that
// is no longer in the list ends at the FindRow test. That call must stay ahead of
// UpdateCurrentRow, which is given no row of its own.
void CQuoteListAux::RefreshRow(int64_t registration)
{
    QuoteListEngine* e = engine();
    // One value for the row: the registration's fields, its commodity and how its prices read.
    const quonda::RegistrationFields row(quoteAux_, registration);
    const int64_t hInfo = row.commodity();
    if (hInfo == 0 || e->FindRow(hInfo) == nullptr)
        return;
    QuoteAuxSource source(row);
    source.setFormat(quonda::readPriceFormat(symbolAux_, hInfo));
    const char16_t* slow = texts_.GetText(0);
    const char16_t* delayed = texts_.GetText(1);
    // A text that is not found becomes an empty mark, so the source is not handed a null pointer.
    source.slowMark = slow != nullptr ? slow : u"";
    source.delayedMark = delayed != nullptr ? delayed : u"";
    e->UpdateCurrentRow(source);
}

int32_t CQuoteListAux::ItemChange(uint64_t registration)
{
    QuoteListEngine* e = engine();
    if (e == nullptr || !quoteAux_)
        return 0;
    const int64_t reg = int64_t(registration);
    // The underlying of a T-quote is not a row: its first price centres the strikes.
    if (pendingReg_ != 0 && reg == pendingReg_) {
        const double price = quonda::RegistrationFields(quoteAux_, reg).data(4);
        if (!std::isnan(price)) {
            centreOnUnderlying(price, true);
            ctrl_->Invalidate();
        }
        return 0;
    }
    RefreshRow(reg);
    if (e->currentItem().row < 0)
        return 0;
    e->QueueCurrentRow();
    ctrl_->StartFlashTimer();
    return 0;
}

void CQuoteListAux::MovePageUp()
{
    if (QuoteListEngine* e = engine()) {
        e->MoveToPage(e->currentPage() - 1, false, true);
        ctrl_->Invalidate();
    }
}

void CQuoteListAux::MovePageDown()
{
    if (QuoteListEngine* e = engine()) {
        e->MoveToPage(e->currentPage() + 1, false, true);
        ctrl_->Invalidate();
    }
}

void CQuoteListAux::MovePrev()
{
    if (QuoteListEngine* e = engine())
        e->SelectRow(e->selectedRow() - 1, true);
}

void CQuoteListAux::MoveNext()
{
    if (QuoteListEngine* e = engine())
        e->SelectRow(e->selectedRow() + 1, true);
}

// Side 1 is the call, the left half of a row. Without an engine the answer is -1 and isCall is not
// written.
int32_t CQuoteListAux::GetSelItem(int32_t* isCall)
{
    QuoteListEngine* e = engine();
    if (e == nullptr)
        return -1;
    if (isCall != nullptr)
        *isCall = e->selectedSide() == 1 ? 1 : 0;
    return e->selectedRow();
}

// The side is set before SelectRow, so that SelectedSymbol gives the call or the put that was
// asked for. An index outside 0 to rowCount - 1 is still passed to the engine, but no symbol
// change is reported for it.
void CQuoteListAux::SetSelItem(int32_t index, bool isCall)
{
    QuoteListEngine* e = engine();
    if (e == nullptr)
        return;
    e->setSelection(index, isCall ? 1 : 0);
    e->SelectRow(index, true);
    if (index >= 0 && index < e->rowCount())
        if (const _SYMLISTA* s = e->SelectedSymbol(); s != nullptr)
            ctrl_->FireSymbolChange(s->hInfo, true);
}

void CQuoteListAux::ZoomIn()
{
    if (QuoteListEngine* e = engine()) {
        e->ZoomFonts(1);
        e->Paint(nullptr, true);
    }
}

void CQuoteListAux::ZoomOut()
{
    if (QuoteListEngine* e = engine()) {
        e->ZoomFonts(-1);
        e->Paint(nullptr, true);
    }
}

bool CQuoteListAux::SaveColFont(const platform::Bstr& path)
{
    return engine() != nullptr && engine()->SaveColFont(path);
}

bool CQuoteListAux::LoadColFont(const platform::Bstr& path)
{
    QuoteListEngine* e = engine();
    if (e == nullptr)
        return false;
    const bool loaded = e->LoadColFont(path);
    // Painted whether or not the file loaded; the caller learns the outcome from the result.
    e->Paint(nullptr, true);
    return loaded;
}

// Gives the handle of the symbol in the engine's hot item, taking the left symbol for side 1 and
// the right one otherwise. A half row without a symbol gives 0.
int64_t CQuoteListAux::HotSelSym() const
{
    QuoteListEngine* e = engine();
    if (e == nullptr)
        return 0;
    const auto [left, right] = e->RowSymbols(e->hotItem().row);
    const _SYMLISTA* s = e->hotItem().side == 1 ? left : right;
    return s != nullptr ? s->hInfo : 0;
}

// Goes from the hot symbol to its registration and reads the commodity from there, so a symbol
// that has no registration gives 0 even when HotSelSym finds it.
int64_t CQuoteListAux::HotSelhInfo()
{
    QuoteListEngine* e = engine();
    const int64_t symbol = HotSelSym();
    if (e == nullptr || symbol == 0)
        return 0;
    const int64_t reg = e->RegistrationOf(symbol);
    if (reg == -1 || reg == 0)
        return 0;
    return quonda::RegistrationFields(quoteAux_, reg).commodity();
}

void CQuoteListAux::SetFontChMP(float height, float width, float weight)
{
    if (QuoteListEngine* e = engine()) {
        e->fontFactors[0] = height;
        e->fontFactors[1] = width;
        e->fontFactors[2] = weight;
        // A zoom by 0 steps applies the new factors, so they must be stored before this call.
        e->ZoomFonts(0);
        ctrl_->Invalidate();
    }
}

// Each pointer may be null when that factor is not wanted. Without an engine none of them is
// written.
void CQuoteListAux::GetFontChMP(float* height, float* width, float* weight) const
{
    if (QuoteListEngine* e = engine()) {
        if (height != nullptr)
            *height = e->fontFactors[0];
        if (width != nullptr)
            *width = e->fontFactors[1];
        if (weight != nullptr)
            *weight = e->fontFactors[2];
    }
}

} // namespace plotrix
