/*
 * Serves property and method calls about one symbol record, whose address the Handle property
 * carries as a number. The constructor ties each member id to a lambda or a method, and the
 * getters made by symbolGetter give an empty value while no record is set. SetHandle finds the two
 * companion records at once and empties the caches; the other methods fill those on first use from
 * the control's basics tables. OcxHandle therefore has to be put before Handle. Several methods
 * return addresses of this object's own arrays, which hold only until Handle changes.
 */
#include "quonda/auxobjects/symbolaux.h"

#include "quonda/basics/lookups.h"
#include "quonda/quotes/relatedsymbols.h"
#include "quonda/quotes/tradingperiods.h"

#include "platform/codepage.h"

#include <bit>
#include <cstring>

namespace quonda {

using platform::Variant;
using quotes::ToHandle;

namespace {

// All 64 bits set make a NaN, which compares unequal even to itself, so a caller has to test for
// it with isnan and not with ==.
const double kNoValue = std::bit_cast<double>(~uint64_t{0});

} // namespace

// The lambda reads info() at each call and not at binding time, so getters bound in the
// constructor, while handle_ is still 0, follow every later Handle. The record passed to `get` is
// never null.
void CSymbolAux::symbolGetter(const platform::DispMember& member, std::function<Variant(const _SINFO&)> get)
{
    addProperty(member, [this, get] { return info() != nullptr ? get(*info()) : Variant(); }, nullptr);
}

CSymbolAux::CSymbolAux()
{
    bindOcxHandle(symbolaux::kOcxHandle);
    addProperty(symbolaux::kHandle, [this] { return Variant(handle_); }, [this](const Variant& v) {
        // A value that does not convert to an integer is refused with false and the old symbol
        // stays. A 0 does convert, so the put succeeds although SetHandle ignores it.
        bool ok = false;
        const int64_t handle = v.toInt64(&ok);
        if (ok)
            SetHandle(handle);
        return ok;
    });
    bindMethod(symbolaux::kEnumSymbol, &CSymbolAux::EnumSymbol);
    symbolGetter(symbolaux::kExch, [](const _SINFO& s) { return Variant(s.Exch); });
    symbolGetter(symbolaux::kSExch, [](const _SINFO& s) { return Variant(s.sExch); });
    symbolGetter(symbolaux::kSymbol, [this](const _SINFO& s) { return text(s.Symbol); });
    symbolGetter(symbolaux::kName, [this](const _SINFO& s) { return text(s.Name); });
    symbolGetter(symbolaux::kRsts, [this](const _SINFO& s) { return text(s.Rsts); });
    symbolGetter(symbolaux::kTsts, [this](const _SINFO& s) { return text(s.Tsts); });
    symbolGetter(symbolaux::kDeri, [this](const _SINFO& s) { return text(s.Deri); });
    symbolGetter(symbolaux::kPoc, [this](const _SINFO& s) { return text(s.Poc); });
    // Gives the first pair's number only, or 0 for an empty list; the other pairs are reached
    // through GetSetmItem.
    symbolGetter(symbolaux::kSetm, [this](const _SINFO&) {
        const auto pairs = setm();
        return Variant(pairs.empty() ? int32_t{0} : pairs.front().Setm);
    });
    symbolGetter(symbolaux::kWght, [](const _SINFO& s) { return Variant(s.Wght); });
    symbolGetter(symbolaux::kLdate, [](const _SINFO& s) { return Variant(s.Ldate); });
    symbolGetter(symbolaux::kUnit, [](const _SINFO& s) { return Variant(s.Unit); });
    symbolGetter(symbolaux::kEprc, [](const _SINFO& s) { return Variant(s.Eprc); });
    symbolGetter(symbolaux::kComn, [this](const _SINFO& s) { return text(s.Comn); });
    // The getters that read info2_ give an empty value when the symbol has no second record, so a
    // caller can tell that from a stored 0.
    symbolGetter(symbolaux::kSinf, [this](const _SINFO&) { return info2_ != nullptr ? text(info2_->Sinf) : Variant(); });
    symbolGetter(symbolaux::kScgp, [this](const _SINFO&) { return info2_ != nullptr ? text(info2_->Scgp) : Variant(); });
    symbolGetter(symbolaux::kIssue, [this](const _SINFO&) { return info2_ != nullptr ? Variant(info2_->Issue) : Variant(); });
    symbolGetter(symbolaux::kEprc2, [this](const _SINFO&) { return info2_ != nullptr ? Variant(info2_->Eprc2) : Variant(); });
    symbolGetter(symbolaux::kEratio, [this](const _SINFO&) { return info2_ != nullptr ? Variant(info2_->Eratio) : Variant(); });
    bindMethod(symbolaux::kGetRsno, &CSymbolAux::GetRsno);
    addProperty(symbolaux::kDeciamlPoint, [this] { return info() != nullptr ? Variant(DeciamlPoint()) : Variant(); },
                nullptr);
    bindMethod(symbolaux::kGetFmtprc, &CSymbolAux::GetFmtprc);
    bindMethod(symbolaux::kFindCommodity, &CSymbolAux::FindCommodity);
    bindMethod(symbolaux::kGetHInfo, &CSymbolAux::GetHInfo);
    symbolGetter(symbolaux::kSetmAux, [this](const _SINFO&) {
        const auto pairs = setm();
        return Variant(pairs.empty() ? int32_t{0} : int32_t{pairs.front().SetmAux});
    });
    bindMethod(symbolaux::kGetSetmItem, &CSymbolAux::GetSetmItem);
    bindMethod(symbolaux::kGetSetmAuxItem, &CSymbolAux::GetSetmAuxItem);
    // The list's size is in bytes and a pair takes 8, so 24 bytes count as 3. The 8 has to agree
    // with sizeof(_KTSETM), by which setm() divides.
    symbolGetter(symbolaux::kSetmCount, [](const _SINFO& s) { return Variant(static_cast<int32_t>(s.Setm.Size() / 8)); });
    // The value sits in the symbol record, yet it is given only when a contract was found; only
    // its low 16 bits are passed on.
    symbolGetter(symbolaux::kFpDeciamlPoint, [this](const _SINFO& s) {
        return Variant(static_cast<uint16_t>(stkr_ != nullptr ? s.fpDeciamlPoint & 0xFFFF : 0));
    });
    symbolGetter(symbolaux::kTp, [this](const _SINFO&) { return Variant(stkr_ != nullptr ? stkr_->Tp : uint16_t{65535}); });
    symbolGetter(symbolaux::kBet, [this](const _SINFO&) { return Variant(stkr_ != nullptr ? stkr_->Bet : kNoValue); });
    symbolGetter(symbolaux::kCmr, [this](const _SINFO&) { return Variant(stkr_ != nullptr ? stkr_->Cmr : kNoValue); });
    symbolGetter(symbolaux::kMcmr, [this](const _SINFO&) { return Variant(stkr_ != nullptr ? stkr_->Mcmr : kNoValue); });
    symbolGetter(symbolaux::kFmr, [this](const _SINFO&) { return Variant(stkr_ != nullptr ? stkr_->Fmr : kNoValue); });
    symbolGetter(symbolaux::kCurr, [this](const _SINFO&) { return stkr_ != nullptr ? text(stkr_->Curr) : Variant::null(); });
    bindMethod(symbolaux::kGetRsno2, &CSymbolAux::GetRsno2);
    symbolGetter(symbolaux::kName2, [this](const _SINFO&) { return stkr_ != nullptr ? text(stkr_->Name2) : Variant(); });
    // The three getters on prctbl_ do not search for it themselves: they read 0 until DeciamlPoint
    // or GetFmtprc has found the table for the current Handle.
    symbolGetter(symbolaux::kDecp, [this](const _SINFO&) { return Variant(prctbl_ != nullptr ? prctbl_->Decp : 0); });
    symbolGetter(symbolaux::kShowDeciamlPoint, [this](const _SINFO&) { return Variant(prctbl_ != nullptr ? prctbl_->ShowDeciamlPoint : 0); });
    symbolGetter(symbolaux::kFmtDeciamlPoint, [this](const _SINFO&) {
        return Variant(static_cast<uint16_t>(prctbl_ != nullptr ? prctbl_->FmtDeciamlPoint : 0));
    });
    symbolGetter(symbolaux::kGetExchangeTime64, [this](const _SINFO&) { return Variant(GetExchangeTime64()); });
    // The two clock getters bypass symbolGetter because they need the control alone, so they also
    // work before any Handle is put.
    addProperty(symbolaux::kGetServerTime64, [this] { return Variant(control() != nullptr ? control()->GetServerTime64() : int64_t{0}); }, nullptr);
    addProperty(symbolaux::kGetGreenwichTime64, [this] { return Variant(control() != nullptr ? control()->GetGreenwichTime64() : int64_t{0}); },
                nullptr);
    symbolGetter(symbolaux::kExcName, [this](const _SINFO&) { return ExcName(); });
    addProperty(symbolaux::kHaveDrdInfo, [this] { return Variant(HaveDrdInfo()); }, nullptr);
    symbolGetter(symbolaux::kESno, [this](const _SINFO& s) { return text(s.ESno); });
    bindMethod(symbolaux::kGetLastTradeTimes, &CSymbolAux::GetLastTradeTimes);
    bindMethod(symbolaux::kIsInTrading, &CSymbolAux::IsInTrading);
    symbolGetter(symbolaux::kGrp, [](const _SINFO& s) { return Variant(s.Grp); });
    bindMethod(symbolaux::kGetItemData, &CSymbolAux::GetItemData);
    bindMethod(symbolaux::kGetItemData2, &CSymbolAux::GetItemData2);
}

void CSymbolAux::SetHandle(int64_t handle)
{
    if (handle == 0)
        return;
    // Has to come before the lookups, because info() is computed from handle_.
    handle_ = handle;
    info2_ = nullptr;
    stkr_ = nullptr;
    // The two companion records are looked up nowhere else. If the control is bound after the
    // symbol, they stay null until Handle is put again.
    if (control() != nullptr) {
        const basics::BasicsTables& t = control()->basicsTables();
        const _SINFO* s = info();
        info2_ = basics::FindSymbolInfo2(t.sinfo2, s->Symbol.Text(), s->Exch, s->sExch);
        // The contract is looked up by Comn, not by the symbol's own code as above, so symbols
        // with the same Comn and exchange codes get the same contract.
        stkr_ = t.FindStockRecord(s->Comn.Text(), s->Exch, s->sExch);
    }
    prctbl_ = nullptr;
    excDate_ = nullptr;
    excName_ = nullptr;
    excNameFound_ = false;
    rsno_.clear();
    rsnoBuilt_ = false;
    rsno2_.clear();
    rsno2Props_.clear();
    rsno2Built_ = false;
    // -1 means not looked up yet; 0 cannot serve for that because it is a valid number of
    // decimals.
    decp_ = -1;
    steps_.clear();
    hours_.clear();
    // cursor_ is left alone, so a caller can put each symbol found by EnumSymbol into Handle and
    // still go on with the walk.
    hoursBuilt_ = false;
}

// Walks the symbol table one match per call. A call with moveFirst only rewinds and gives 0; the
// first symbol comes with the next call. 65535 matches any code. With records of exchanges 1, 2, 1
// and a filter of 1, the calls give the first record, the third, then 0 until the next rewind.
void CSymbolAux::EnumSymbol(uint16_t exch, uint16_t sExch, bool moveFirst, int64_t* hInfo)
{
    if (moveFirst) {
        cursor_ = 0;
        if (hInfo != nullptr)
            *hInfo = 0;
        return;
    }
    if (control() == nullptr)
        return;
    const Kt_InfoSave<_SINFO>& table = control()->basicsTables().sinfo;
    int64_t found = 0;
    while (cursor_ < table.GetCount()) {
        // The cursor moves on before the test, so the next call starts behind the match and does
        // not find it again.
        _SINFO* s = table.GetAt(cursor_++);
        if ((exch == 65535 || s->Exch == exch) && (sExch == 65535 || s->sExch == sExch)) {
            found = ToHandle(s);
            break;
        }
    }
    if (hInfo != nullptr)
        *hInfo = found;
}

int32_t CSymbolAux::FindCommodity(const platform::Bstr& symbol, int32_t expected, int64_t* hInfoPtr)
{
    // The control writes to this local through its address, so the caller may pass a null pointer
    // and receives 0 when nothing was found.
    int64_t found = 0;
    const int32_t count =
        control() != nullptr ? control()->FindCommoditySym(symbol, expected, static_cast<int64_t>(reinterpret_cast<intptr_t>(&found)))
                             : 0;
    if (hInfoPtr != nullptr)
        *hInfoPtr = count > 0 ? found : 0;
    return count;
}

// Turns the colon-separated codes of the second record into symbol handles, once per Handle. Each
// code must end with a colon: "2330:2317:" gives two codes, and text behind the last colon is not
// read. Codes missing from the symbol table are skipped, so the count can be lower than the number
// of codes. The result is the address of the object's array.
int64_t CSymbolAux::GetRsno(int32_t* count)
{
    if (info() == nullptr || info2_ == nullptr || control() == nullptr)
        return 0;
    if (!rsnoBuilt_) {
        // Set before the loop so that an empty result is remembered too and not searched again.
        rsnoBuilt_ = true;
        const basics::BasicsTables& t = control()->basicsTables();
        std::string_view rest(info2_->Rsno.Text());
        for (size_t colon; (colon = rest.find(':')) != std::string_view::npos; rest.remove_prefix(colon + 1)) {
            const std::string code(rest.substr(0, colon));
            if (_SINFO* s = t.FindSymbolInfo(code.c_str(), info2_->Exch, info2_->sExch))
                rsno_.push_back(ToHandle(s));
        }
    }
    if (count != nullptr)
        *count = static_cast<int32_t>(rsno_.size());
    // An empty vector's data() need not be null, so 0 is returned explicitly.
    return rsno_.empty() ? 0 : ToHandle(rsno_.data());
}

// Finds the price table row that matches the symbol's exchange and PrcTp and whose range Sd to Ed,
// both ends included, holds the exchange's AppDate. The first such row wins. Besides the returned
// number it sets prctbl_ and steps_, on which GetFmtprc and the price table getters rely.
int16_t CSymbolAux::DeciamlPoint()
{
    // Without a symbol or control the 0 is not cached, so a later call still does the search.
    if (decp_ >= 0 || info() == nullptr || control() == nullptr)
        return decp_ < 0 ? 0 : decp_;
    const basics::BasicsTables& t = control()->basicsTables();
    const _SINFO* s = info();
    int64_t date = 0;
    // There is no break, so with several records of one exchange the last one's date counts; with
    // none the date stays 0.
    for (int i = 0; i < t.excInfo.GetCount(); ++i)
        if (t.excInfo.GetAt(i)->Exch == s->Exch)
            date = t.excInfo.GetAt(i)->AppDate;
    // Set before the search, so that a search without a match is cached as 0 and not repeated.
    decp_ = 0;
    steps_.clear();
    for (int i = 0; i < t.prctbl.GetCount(); ++i) {
        const _PRCTBL* p = t.prctbl.GetAt(i);
        if (p->Exch == s->Exch && p->PrcTp == s->PrcTp && p->Sd <= date && p->Ed >= date) {
            prctbl_ = p;
            decp_ = p->Dp;
            // The size is in bytes: 24 bytes give 3 steps, and a rest shorter than a double is
            // dropped. Copying with memcpy asks no alignment of the record's bytes.
            steps_.resize(p->FmtPrc.Size() / sizeof(double));
            if (!steps_.empty())
                std::memcpy(steps_.data(), p->FmtPrc.data, steps_.size() * sizeof(double));
            break;
        }
    }
    return decp_;
}

// `fmtprcPtr` is the address of a pointer variable in the caller, which receives the address of
// steps_, or null when there are no steps. Without a symbol the variable is not written, so the
// caller should go by the returned count.
int32_t CSymbolAux::GetFmtprc(int64_t fmtprcPtr)
{
    if (info() == nullptr)
        return 0;
    // Called for its side effect of filling steps_; the number itself is not needed here.
    DeciamlPoint();
    if (fmtprcPtr != 0) {
        const double* steps = steps_.empty() ? nullptr : steps_.data();
        std::memcpy(reinterpret_cast<void*>(static_cast<intptr_t>(fmtprcPtr)), &steps, sizeof steps);
    }
    return static_cast<int32_t>(steps_.size());
}

int64_t CSymbolAux::GetHInfo(uint16_t mExc, uint16_t sExc, const platform::Bstr& symbol, int32_t* index)
{
    return control() != nullptr ? control()->GetHInfo(mExc, sExc, symbol, index) : 0;
}

// Copies the pairs out of the record's bytes at each call, so the result stays valid when Handle
// changes.
std::vector<_KTSETM> CSymbolAux::setm() const
{
    std::vector<_KTSETM> pairs;
    if (info() == nullptr)
        return pairs;
    pairs.resize(info()->Setm.Size() / sizeof(_KTSETM));
    if (!pairs.empty())
        std::memcpy(pairs.data(), info()->Setm.data, pairs.size() * sizeof(_KTSETM));
    return pairs;
}

int32_t CSymbolAux::GetSetmItem(int32_t index)
{
    const auto pairs = setm();
    // An index out of range gives 0, which a stored pair may hold as well; SetmCount tells the
    // valid range.
    return index >= 0 && index < static_cast<int32_t>(pairs.size()) ? pairs[static_cast<size_t>(index)].Setm : 0;
}

int32_t CSymbolAux::GetSetmAuxItem(int32_t index)
{
    const auto pairs = setm();
    return index >= 0 && index < static_cast<int32_t>(pairs.size()) ? pairs[static_cast<size_t>(index)].SetmAux : 0;
}

// Gives two parallel arrays, the related symbols' handles and their weights, where equal indexes
// belong together. Both arguments are addresses of pointer variables and either may be 0. The
// arrays are built once per Handle and stay owned by this object.
int32_t CSymbolAux::GetRsno2(int64_t hInfoPtr, int64_t propPtr)
{
    if (info() == nullptr || control() == nullptr)
        return 0;
    if (!rsno2Built_) {
        rsno2Built_ = true;
        for (const auto& [symbol, weight] : quotes::GetRelatedSymbols(control()->basicsTables(), stkr_, info())) {
            rsno2_.push_back(ToHandle(symbol));
            rsno2Props_.push_back(weight);
        }
    }
    // Taken only after the arrays are filled, since push_back can move their memory.
    const int64_t* handles = rsno2_.empty() ? nullptr : rsno2_.data();
    const double* props = rsno2Props_.empty() ? nullptr : rsno2Props_.data();
    if (hInfoPtr != 0)
        std::memcpy(reinterpret_cast<void*>(static_cast<intptr_t>(hInfoPtr)), &handles, sizeof handles);
    if (propPtr != 0)
        std::memcpy(reinterpret_cast<void*>(static_cast<intptr_t>(propPtr)), &props, sizeof props);
    return static_cast<int32_t>(rsno2_.size());
}

// Shifts the server's time by the whole hours between the two time zones: Tz 9 against a server
// zone of 8 adds 3600 seconds. A Tz of 127 leaves the time unshifted. The exchange's record is
// cached, the time is read anew at each call.
int64_t CSymbolAux::GetExchangeTime64()
{
    if (info() == nullptr || control() == nullptr)
        return 0;
    if (excDate_ == nullptr) {
        const basics::BasicsTables& t = control()->basicsTables();
        for (int i = 0; i < t.excInfo.GetCount() && excDate_ == nullptr; ++i)
            if (t.excInfo.GetAt(i)->Exch == info()->Exch)
                excDate_ = t.excInfo.GetAt(i);
        if (excDate_ == nullptr)
            return 0;
    }
    int64_t t = control()->GetServerTime64();
    if (excDate_->Tz != 127)
        t += static_cast<int64_t>(excDate_->Tz - control()->GetServerTmZone()) * 3600;
    return t;
}

// A name record fits when the exchange is equal and the sub-exchange is equal or 65535 on either
// side. A miss is not cached, so the search runs again until a name turns up.
Variant CSymbolAux::ExcName()
{
    if (info() == nullptr)
        return Variant();
    if (!excNameFound_ && control() != nullptr) {
        const basics::BasicsTables& t = control()->basicsTables();
        for (int i = 0; i < t.excName.GetCount(); ++i) {
            const _EXCNAME* n = t.excName.GetAt(i);
            // The cast makes a stored -1 compare as 65535, the value that matches any
            // sub-exchange.
            const auto sub = static_cast<uint16_t>(n->SExch);
            if (static_cast<uint16_t>(n->Exch) == info()->Exch &&
                (sub == info()->sExch || sub == 65535 || info()->sExch == 65535))
                excName_ = n;
        }
        excNameFound_ = excName_ != nullptr;
    }
    return excName_ != nullptr ? text(excName_->Name) : Variant(u"Undefined");
}

bool CSymbolAux::HaveDrdInfo() const
{
    if (info() == nullptr || control() == nullptr)
        return false;
    return control()->basicsTables().FindDrd(info()->Symbol.Text(), static_cast<int16_t>(info()->Exch), 0) != nullptr;
}

const std::vector<int64_t>& CSymbolAux::TradingHours()
{
    if (!hoursBuilt_ && info() != nullptr && control() != nullptr) {
        // Set even if no periods are found; the empty list is then kept until Handle is put again.
        hoursBuilt_ = true;
        hours_ = quotes::GetTradingPeriods(control()->basicsTables(), info()->Exch, info()->PrcTp);
    }
    return hours_;
}

Variant CSymbolAux::GetLastTradeTimes()
{
    const std::vector<int64_t>& hours = TradingHours();
    if (hours.empty())
        return Variant::null();
    std::vector<double> dates;
    dates.reserve(hours.size());
    for (const int64_t t : hours)
        dates.push_back(platform::toOleDate(t));
    return Variant::dateArray(std::move(dates));
}

bool CSymbolAux::IsInTrading()
{
    const std::vector<int64_t>& hours = TradingHours();
    // The periods are compared with the exchange's own time, not the server's, which may be hours
    // apart.
    return !hours.empty() && quotes::InTradingPeriod(hours, GetExchangeTime64());
}

// Looks up "tag=value," in a record's text: with "Ab=12,Cd=7," the tag "Cd" gives "7". The tag is
// searched as plain text and its first place counts; the value runs from the next equals sign to
// the next comma. A missing tag, an empty tag or a value without a closing comma gives an empty
// string, not an empty Variant.
Variant CSymbolAux::itemData(const _BUFSLOT& record, const platform::Bstr& tag) const
{
    std::string key = platform::toNarrow(tag);
    if (key.size() > 49)
        key.resize(49);
    const std::string_view text(record.Text());
    const size_t at = key.empty() ? std::string_view::npos : text.find(key);
    if (at == std::string_view::npos)
        return Variant(u"");
    const size_t eq = text.find('=', at);
    // npos is passed on as it is, because npos + 1 would wrap to 0 and search from the start of
    // the text.
    const size_t comma = eq == std::string_view::npos ? eq : text.find(',', eq + 1);
    if (comma == std::string_view::npos)
        return Variant(u"");
    // `this->` is needed since the local `text` hides the member function of that name.
    return this->text(std::string(text.substr(eq + 1, comma - eq - 1)).c_str());
}

Variant CSymbolAux::GetItemData(const platform::Bstr& tag)
{
    return info() != nullptr ? itemData(info()->Cnt, tag) : Variant(u"");
}

Variant CSymbolAux::GetItemData2(const platform::Bstr& tag)
{
    return info() != nullptr && info2_ != nullptr ? itemData(info2_->Cnt, tag) : Variant(u"");
}

} // namespace quonda
