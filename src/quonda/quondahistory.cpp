// The control's history and tick registrations, its history resolver and the live feed of
// history from the quote resolver.
#include "quonda/quondactrl.h"

namespace quonda {

using platform::Variant;
using quotes::FromHandle;
using quotes::ToHandle;

// Links the host's history methods to the control, frame types to their resolvers, and the
// resolvers to one another through callbacks. A finished table goes to dailyHistoryComplete, while
// a live quote goes from quoteResolver_ into history_, which reports records back through OnData.
void CQuondaCtrl::bindHistory()
{
    bindMethod(quondactrl::kRegHistoryData, &CQuondaCtrl::RegHistoryData);
    bindMethod(quondactrl::kRegHistoryData2, &CQuondaCtrl::RegHistoryData2);
    bindMethod(quondactrl::kRegTick, &CQuondaCtrl::RegTick);
    bindMethod(quondactrl::kRegTick2, &CQuondaCtrl::RegTick2);
    bindMethod(quondactrl::kCloseHistoryData, &CQuondaCtrl::CloseHistoryData);
    bindMethod(quondactrl::kSetTickBuffer, &CQuondaCtrl::SetTickBuffer);
    bindMethod(quondactrl::kSetHisUpDateMode, &CQuondaCtrl::SetHisUpDateMode);
    bindMethod(quondactrl::kGetHisUpDateMode, &CQuondaCtrl::GetHisUpDateMode);

    // The decoder is read from codec_ for each frame rather than once at binding, so a codec set
    // or replaced later takes effect with the next frame.
    resolvers_.set(ResolverTable::History, [this](const ResolverTable::Frame& f) {
        historyResolver_.SetDecoder(codec_.quoteDecode);
        historyResolver_.ResolveHistory(f.frame, f.type, f.length, f.foreign);
    });
    resolvers_.set(ResolverTable::DailyBinary, [this](const ResolverTable::Frame& f) {
        daily_.SetDecoder(codec_.quoteDecode);
        daily_.ResolveDailyStatsBinary(f.frame, f.type, f.length);
    });
    resolvers_.set(ResolverTable::DailyText, [this](const ResolverTable::Frame& f) {
        daily_.ResolveDailyStatsText(f.frame, f.type, f.length);
    });
    resolvers_.set(ResolverTable::BidAsk, [this](const ResolverTable::Frame& f) {
        std::string code;
        int exchange = -1;
        // exchange starts at -1, and while it is negative the lookup is skipped; cast to uint16_t
        // it would search exchange 65535.
        daily_.ResolveBidAskRows(f.frame, f.type, f.length, &code, &exchange);
        _REGQUOTE* reg = exchange < 0 ? nullptr
                                      : quotes_.FindQuoteReg(static_cast<uint16_t>(exchange), 0, code.c_str());
        if (reg == nullptr) return;
        // Only the host's event depends on firing(); the JSON push runs either way.
        if (firing())
            fireEvent(quondactrl::kOnQuote, {Variant(ToHandle(reg)), Variant(int16_t{11}), Variant(int16_t{0})});
        if (json_) json_->PushQuote(ToHandle(reg));   // the symbol's JSON clients hear of the new rows too
    });
    // Tables are passed on unfiltered; dailyHistoryComplete picks out its own by the registration
    // handle.
    historyResolver_.OnComplete([this](_REGHIS* reg, const HisTable& table) {
        dailyHistoryComplete(reg, table);
    });
    // A string_view need not end in a zero, so its length goes along with the pointer.
    historyResolver_.OnLog([this](std::string_view line) { WriteLog("%.*s", static_cast<int>(line.size()), line.data()); });
    quoteResolver_.OnFeed([this](_REGQUOTE* reg) { history_.FeedFromQuote(reg); });
    history_.OnData([this](_REGHIS* reg, const _HISDATA* record) {
        if (firing())
            fireEvent(reg->IsTick() ? quondactrl::kOnTick : quondactrl::kOnHistory,
                      {Variant(ToHandle(reg)), Variant(ToHandle(const_cast<_HISDATA*>(record)))});
    });
}

int64_t CQuondaCtrl::RegHistoryData(const Bstr& symbol, int16_t mExc, int16_t sExc, int16_t period, int16_t gap,
                                    int16_t rType)
{
    // The symbol is turned into its _SINFO handle first, so both ways of registering share one
    // path. The signed exchange numbers are reinterpreted as unsigned: -1 becomes 65535.
    const int64_t hInfo = GetHInfo(static_cast<uint16_t>(mExc), static_cast<uint16_t>(sExc), symbol, nullptr);
    return RegHistoryData2(hInfo, period, gap, rType);
}

int64_t CQuondaCtrl::RegHistoryData2(int64_t hInfo, int16_t period, int16_t gap, int16_t rType)
{
    return ToHandle(history_.RegHistoryData2(FromHandle<_SINFO>(hInfo), period, gap, rType));
}

int64_t CQuondaCtrl::RegTick(const Bstr& symbol, int16_t mExc, int16_t sExc)
{
    return RegTick2(GetHInfo(static_cast<uint16_t>(mExc), static_cast<uint16_t>(sExc), symbol, nullptr));
}

int64_t CQuondaCtrl::RegTick2(int64_t hInfo)
{
    return ToHandle(history_.RegTick2(FromHandle<_SINFO>(hInfo)));
}

void CQuondaCtrl::CloseHistoryData(int64_t hRegHis)
{
    // The handle goes through history_.Find instead of FromHandle, so this method does not itself
    // turn the host's number into a pointer.
    history_.CloseHistoryData(history_.Find(hRegHis));
}

} // namespace quonda
