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

const double kNoValue = std::bit_cast<double>(~uint64_t{0});

} // namespace

void CSymbolAux::symbolGetter(platform::DISPID id, std::u16string name, std::function<Variant(const _SINFO&)> get)
{
    addProperty(id, std::move(name), [this, get] { return info() != nullptr ? get(*info()) : Variant(); }, nullptr);
}

CSymbolAux::CSymbolAux()
{
    bindOcxHandle(1);
    addProperty(2, u"Handle", [this] { return Variant(handle_); }, [this](const Variant& v) {
        bool ok = false;
        const int64_t handle = v.toInt64(&ok);
        if (ok)
            SetHandle(handle);
        return ok;
    });
    bindMethod(3, u"EnumSymbol", &CSymbolAux::EnumSymbol);
    symbolGetter(4, u"Exch", [](const _SINFO& s) { return Variant(s.Exch); });
    symbolGetter(5, u"sExch", [](const _SINFO& s) { return Variant(s.sExch); });
    symbolGetter(6, u"Symbol", [this](const _SINFO& s) { return text(s.Symbol); });
    symbolGetter(7, u"Name", [this](const _SINFO& s) { return text(s.Name); });
    symbolGetter(8, u"Rsts", [this](const _SINFO& s) { return text(s.Rsts); });
    symbolGetter(9, u"Tsts", [this](const _SINFO& s) { return text(s.Tsts); });
    symbolGetter(10, u"Deri", [this](const _SINFO& s) { return text(s.Deri); });
    symbolGetter(11, u"Poc", [this](const _SINFO& s) { return text(s.Poc); });
    symbolGetter(12, u"Setm", [this](const _SINFO&) {
        const auto pairs = setm();
        return Variant(pairs.empty() ? int32_t{0} : pairs.front().Setm);
    });
    symbolGetter(13, u"Wght", [](const _SINFO& s) { return Variant(s.Wght); });
    symbolGetter(14, u"Ldate", [](const _SINFO& s) { return Variant(s.Ldate); });
    symbolGetter(15, u"Unit", [](const _SINFO& s) { return Variant(s.Unit); });
    symbolGetter(16, u"Eprc", [](const _SINFO& s) { return Variant(s.Eprc); });
    symbolGetter(17, u"Comn", [this](const _SINFO& s) { return text(s.Comn); });
    symbolGetter(18, u"Sinf", [this](const _SINFO&) { return info2_ != nullptr ? text(info2_->Sinf) : Variant(); });
    symbolGetter(19, u"Scgp", [this](const _SINFO&) { return info2_ != nullptr ? text(info2_->Scgp) : Variant(); });
    symbolGetter(20, u"Issue", [this](const _SINFO&) { return info2_ != nullptr ? Variant(info2_->Issue) : Variant(); });
    symbolGetter(21, u"Eprc2", [this](const _SINFO&) { return info2_ != nullptr ? Variant(info2_->Eprc2) : Variant(); });
    symbolGetter(22, u"Eratio",
                 [this](const _SINFO&) { return info2_ != nullptr ? Variant(info2_->Eratio) : Variant(); });
    bindMethod(23, u"GetRsno", &CSymbolAux::GetRsno);
    addProperty(24, u"DeciamlPoint", [this] { return info() != nullptr ? Variant(DeciamlPoint()) : Variant(); },
                nullptr);
    bindMethod(25, u"GetFmtprc", &CSymbolAux::GetFmtprc);
    bindMethod(26, u"FindCommodity", &CSymbolAux::FindCommodity);
    bindMethod(27, u"GetHInfo", &CSymbolAux::GetHInfo);
    symbolGetter(28, u"SetmAux", [this](const _SINFO&) {
        const auto pairs = setm();
        return Variant(pairs.empty() ? int32_t{0} : int32_t{pairs.front().SetmAux});
    });
    bindMethod(29, u"GetSetmItem", &CSymbolAux::GetSetmItem);
    bindMethod(30, u"GetSetmAuxItem", &CSymbolAux::GetSetmAuxItem);
    symbolGetter(31, u"SetmCount", [](const _SINFO& s) { return Variant(static_cast<int32_t>(s.Setm.Size() / 8)); });
    symbolGetter(32, u"fpDeciamlPoint", [this](const _SINFO& s) {
        return Variant(static_cast<uint16_t>(stkr_ != nullptr ? s.fpDeciamlPoint & 0xFFFF : 0));
    });
    symbolGetter(33, u"tp", [this](const _SINFO&) { return Variant(stkr_ != nullptr ? stkr_->Tp : uint16_t{65535}); });
    symbolGetter(34, u"Bet", [this](const _SINFO&) { return Variant(stkr_ != nullptr ? stkr_->Bet : kNoValue); });
    symbolGetter(35, u"Cmr", [this](const _SINFO&) { return Variant(stkr_ != nullptr ? stkr_->Cmr : kNoValue); });
    symbolGetter(36, u"Mcmr", [this](const _SINFO&) { return Variant(stkr_ != nullptr ? stkr_->Mcmr : kNoValue); });
    symbolGetter(37, u"Fmr", [this](const _SINFO&) { return Variant(stkr_ != nullptr ? stkr_->Fmr : kNoValue); });
    symbolGetter(38, u"Curr", [this](const _SINFO&) { return stkr_ != nullptr ? text(stkr_->Curr) : Variant::null(); });
    bindMethod(39, u"GetRsno2", &CSymbolAux::GetRsno2);
    symbolGetter(40, u"Name2", [this](const _SINFO&) { return stkr_ != nullptr ? text(stkr_->Name2) : Variant(); });
    symbolGetter(41, u"Decp", [this](const _SINFO&) { return Variant(prctbl_ != nullptr ? prctbl_->Decp : 0); });
    symbolGetter(42, u"ShowDeciamlPoint",
                 [this](const _SINFO&) { return Variant(prctbl_ != nullptr ? prctbl_->ShowDeciamlPoint : 0); });
    symbolGetter(43, u"FmtDeciamlPoint", [this](const _SINFO&) {
        return Variant(static_cast<uint16_t>(prctbl_ != nullptr ? prctbl_->FmtDeciamlPoint : 0));
    });
    symbolGetter(44, u"GetExchangeTime64", [this](const _SINFO&) { return Variant(GetExchangeTime64()); });
    addProperty(45, u"GetServerTime64",
                [this] { return Variant(control() != nullptr ? control()->GetServerTime64() : int64_t{0}); }, nullptr);
    addProperty(46, u"GetGreenwichTime64",
                [this] { return Variant(control() != nullptr ? control()->GetGreenwichTime64() : int64_t{0}); },
                nullptr);
    symbolGetter(47, u"ExcName", [this](const _SINFO&) { return ExcName(); });
    addProperty(48, u"HaveDrdInfo", [this] { return Variant(HaveDrdInfo()); }, nullptr);
    symbolGetter(49, u"ESno", [this](const _SINFO& s) { return text(s.ESno); });
    bindMethod(50, u"GetLastTradeTimes", &CSymbolAux::GetLastTradeTimes);
    bindMethod(51, u"IsInTrading", &CSymbolAux::IsInTrading);
    symbolGetter(52, u"Grp", [](const _SINFO& s) { return Variant(s.Grp); });
    bindMethod(53, u"GetItemData", &CSymbolAux::GetItemData);
    bindMethod(54, u"GetItemData2", &CSymbolAux::GetItemData2);
}

void CSymbolAux::SetHandle(int64_t handle)
{
    if (handle == 0)
        return;
    handle_ = handle;
    info2_ = nullptr;
    stkr_ = nullptr;
    if (control() != nullptr) {
        const basics::BasicsTables& t = control()->basicsTables();
        const _SINFO* s = info();
        info2_ = basics::FindSymbolInfo2(t.sinfo2, s->Symbol.Text(), s->Exch, s->sExch);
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
    decp_ = -1;
    steps_.clear();
    hours_.clear();
    hoursBuilt_ = false;
}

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
    int64_t found = 0;
    const int32_t count =
        control() != nullptr ? control()->FindCommoditySym(symbol, expected, static_cast<int64_t>(reinterpret_cast<intptr_t>(&found)))
                             : 0;
    if (hInfoPtr != nullptr)
        *hInfoPtr = count > 0 ? found : 0;
    return count;
}

int64_t CSymbolAux::GetRsno(int32_t* count)
{
    if (info() == nullptr || info2_ == nullptr || control() == nullptr)
        return 0;
    if (!rsnoBuilt_) {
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
    return rsno_.empty() ? 0 : ToHandle(rsno_.data());
}

int16_t CSymbolAux::DeciamlPoint()
{
    if (decp_ >= 0 || info() == nullptr || control() == nullptr)
        return decp_ < 0 ? 0 : decp_;
    const basics::BasicsTables& t = control()->basicsTables();
    const _SINFO* s = info();
    int64_t date = 0;
    for (int i = 0; i < t.excInfo.GetCount(); ++i)
        if (t.excInfo.GetAt(i)->Exch == s->Exch)
            date = t.excInfo.GetAt(i)->AppDate;
    decp_ = 0;
    steps_.clear();
    for (int i = 0; i < t.prctbl.GetCount(); ++i) {
        const _PRCTBL* p = t.prctbl.GetAt(i);
        if (p->Exch == s->Exch && p->PrcTp == s->PrcTp && p->Sd <= date && p->Ed >= date) {
            prctbl_ = p;
            decp_ = p->Dp;
            steps_.resize(p->FmtPrc.Size() / sizeof(double));
            if (!steps_.empty())
                std::memcpy(steps_.data(), p->FmtPrc.data, steps_.size() * sizeof(double));
            break;
        }
    }
    return decp_;
}

int32_t CSymbolAux::GetFmtprc(int64_t fmtprcPtr)
{
    if (info() == nullptr)
        return 0;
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
    return index >= 0 && index < static_cast<int32_t>(pairs.size()) ? pairs[static_cast<size_t>(index)].Setm : 0;
}

int32_t CSymbolAux::GetSetmAuxItem(int32_t index)
{
    const auto pairs = setm();
    return index >= 0 && index < static_cast<int32_t>(pairs.size()) ? pairs[static_cast<size_t>(index)].SetmAux : 0;
}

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
    const int64_t* handles = rsno2_.empty() ? nullptr : rsno2_.data();
    const double* props = rsno2Props_.empty() ? nullptr : rsno2Props_.data();
    if (hInfoPtr != 0)
        std::memcpy(reinterpret_cast<void*>(static_cast<intptr_t>(hInfoPtr)), &handles, sizeof handles);
    if (propPtr != 0)
        std::memcpy(reinterpret_cast<void*>(static_cast<intptr_t>(propPtr)), &props, sizeof props);
    return static_cast<int32_t>(rsno2_.size());
}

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

Variant CSymbolAux::ExcName()
{
    if (info() == nullptr)
        return Variant();
    if (!excNameFound_ && control() != nullptr) {
        const basics::BasicsTables& t = control()->basicsTables();
        for (int i = 0; i < t.excName.GetCount(); ++i) {
            const _EXCNAME* n = t.excName.GetAt(i);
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
    return !hours.empty() && quotes::InTradingPeriod(hours, GetExchangeTime64());
}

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
    const size_t comma = eq == std::string_view::npos ? eq : text.find(',', eq + 1);
    if (comma == std::string_view::npos)
        return Variant(u"");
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
