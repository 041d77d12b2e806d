// The control's basics: the tables loaded from their cache at construction and saved at
// shut-down, the basics and exchange-information resolvers bound to the frame dispatch, and
// the dispatch methods of this area.
#include "quonda/quondactrl.h"

#include "quonda/basics/xtime.h"
#include "quonda/textrecord.h"

#include "platform/codepage.h"
#include "platform/language.h"

namespace quonda {

// The order matters: the folder is set before anything is loaded, and basicsResolver_ must exist
// before exchangeInfo_, which is built from it. The resolvers_ handlers use these objects through
// this, so they must stay alive as long as frames are dispatched. Loading comes last, when every
// object and callback is in place.
void CQuondaCtrl::initBasics()
{
    basics_.SetFolder(paths_.dataRoot + "Quote/Basics/");
    // The view need not end in a NUL, so its length is passed along, and "%.*s" keeps percent
    // signs in the line from being read as formats.
    basics_.SetLog([this](std::string_view line) { WriteLog("%.*s", static_cast<int>(line.size()), line.data()); });
    basicsResolver_ = std::make_unique<basics::BasicsResolver>(
        basics_,
        basics::BasicsHost{[this](const uint8_t* frame, int length) { SendCmd(frame, static_cast<int16_t>(length)); },
                           [this](int32_t m, int32_t s, int64_t h, int32_t f) { fireNotice(m, s, h, f); }},
        &NextKeyValue);
    exchangeInfo_ = std::make_unique<basics::ExchangeInfo>(basics_, *basicsResolver_, &NextKeyValue);
    exchangeInfo_->SetDataRoot(paths_.dataRoot);
    exchangeInfo_->reRegister = [this](int exchange) {
        quotes_.ReRegisterExchange(exchange);
        history_.ReRequestExchange(exchange);
    };
    // ClearValues returns the registrations it concerns, and history and options then reset what
    // they hold for each, so that the three areas stay in step.
    exchangeInfo_->clearRegistrations = [this](int exch, int sexc, const std::string& commodity) {
        for (_REGQUOTE* reg : quotes_.ClearValues(exch, sexc, commodity)) {
            history_.ResetUsers(reg);
            options_.ResetBuffer(reg);
        }
    };
    classify_ = std::make_unique<basics::Classify>(
        basics_,
        basics::BasicsHost{[this](const uint8_t* frame, int length) { SendCmd(frame, static_cast<int16_t>(length)); },
                           [this](int32_t m, int32_t s, int64_t h, int32_t f) { fireNotice(m, s, h, f); }},
        &NextKeyValue);

    resolvers_.set(ResolverTable::Basics, [this](const ResolverTable::Frame& f) {
        basicsResolver_->Resolve(f.frame, f.type, f.length);
    });
    resolvers_.set(ResolverTable::ExchangeInfo, [this](const ResolverTable::Frame& f) {
        exchangeInfo_->ResolveExchangeInfo(f.frame, f.type, f.length);
    });
    resolvers_.set(ResolverTable::TradingDay, [this](const ResolverTable::Frame& f) {
        exchangeInfo_->ResolveTradingDay(f.frame, f.type, f.length);
        // A known exchange's trading date moved: the views drop what belongs to the day before.
        if (f.type[0] == 10 && (f.type[1] == 1 || f.type[1] == 2) && exchangeInfo_->Find(f.frame[2]))
            fireNotice(10, f.type[1], 0, f.frame[2]);
    });
    resolvers_.set(ResolverTable::Classify, [this](const ResolverTable::Frame& f) {
        classify_->ResolveClassify(f.frame, f.type, f.length);
    });
    resolvers_.set(ResolverTable::ServerMessage, [this](const ResolverTable::Frame& f) {
        classify_->ResolveServerMessage(f.frame, f.type, f.length);
    });
    resolvers_.updateTime = [this](int mainType, int subType, int exchange) {
        return basics::FindXTime(basics_.xtime, mainType, subType, exchange)->XTime;
    };

    basics_.LoadBasics();
    // The names are built from the symbol table, so this has to follow LoadBasics.
    basics_.names.Build(basics_.sinfo, platform::userUiLanguage());
}

void CQuondaCtrl::saveBasics()
{
    basics_.SaveBasics();
}

void CQuondaCtrl::ReUpdateBasicsData()
{
    basicsResolver_->ReUpdateBasicsData();
}

void CQuondaCtrl::SaveDataToTXT(int16_t, int16_t, const Bstr&)
{
    // Kept for the interface: it accepts its arguments and does nothing.
}

int64_t CQuondaCtrl::RegClassify(int64_t hClassify)
{
    return classify_->RegClassify(hClassify);
}

// The exchange-information record of a symbol's main exchange, or null.
static const _EXCINFODATE* exchangeOf(basics::ExchangeInfo& info, int64_t hInfo)
{
    // The handle is the address of a _SINFO carried as an integer. Zero means no symbol; any other
    // value is dereferenced, so it must point to a live record.
    if (hInfo == 0)
        return nullptr;
    return info.Find(reinterpret_cast<const _SINFO*>(hInfo)->Exch);
}

// The result is 0 both for a zero handle and for an exchange without a record, so callers cannot
// tell the two apart.
int64_t CQuondaCtrl::GetAppDate(int64_t hInfo)
{
    const _EXCINFODATE* r = exchangeOf(*exchangeInfo_, hInfo);
    return r != nullptr ? r->AppDate : 0;
}

// Works like GetAppDate, with the same 0 when there is no record, but reads LastDate.
int64_t CQuondaCtrl::GetLastDate(int64_t hInfo)
{
    const _EXCINFODATE* r = exchangeOf(*exchangeInfo_, hInfo);
    return r != nullptr ? r->LastDate : 0;
}

} // namespace quonda
