// The control's symbol lookup and quote registration methods, and its quote resolver: quote
// frames are merged into the registrations and announced with OnQuote.
#include "quonda/quondactrl.h"

#include "platform/codepage.h"

namespace quonda {

using platform::Variant;
using quotes::FromHandle;
using quotes::ToHandle;

void CQuondaCtrl::bindQuotes()
{
    bindMethod(quondactrl::kGetBasicsData, &CQuondaCtrl::GetBasicsData);
    bindMethod(quondactrl::kGetHInfo, &CQuondaCtrl::GetHInfo);
    bindMethod(quondactrl::kRegSymbol, &CQuondaCtrl::RegSymbol);
    bindMethod(quondactrl::kCloseSymbol, &CQuondaCtrl::CloseSymbol);
    bindMethod(quondactrl::kRegSymbol2, &CQuondaCtrl::RegSymbol2);
    bindMethod(quondactrl::kCloseSymbolAll, &CQuondaCtrl::CloseSymbolAll);
    bindMethod(quondactrl::kRegSymbolS, &CQuondaCtrl::RegSymbolS);

    resolvers_.set(ResolverTable::Quote, [this](const ResolverTable::Frame& f) {
        // Quote frames come only after a login, which needs the codec; without it they are dropped.
        quoteResolver_.SetDecoder(codec_.quoteDecode);
        quoteResolver_.ResolveQuote(f.frame, f.type, f.length, f.form, f.foreign);
    });
    quoteResolver_.OnQuote([this](_REGQUOTE* reg, int16_t mType, int16_t sType) {
        if (mType == 1) recomputeOptions(reg);
        if (firing())
            fireEvent(quondactrl::kOnQuote, {Variant(ToHandle(reg)), Variant(mType), Variant(sType)});
        if (json_) json_->PushQuote(ToHandle(reg));
    });
    basics_.AttachHive({[this](const std::string& path) { return hiv_.Load(platform::toWide(path, platform::CP_UTF8)); },
                        [this](const std::string& path) { return hiv_.Save(platform::toWide(path, platform::CP_UTF8)); },
                        nullptr});
    basics_.AttachRegistrations({[this](const std::string& path) { return quotes_.Load(path); },
                                 [this](const std::string& path) { return quotes_.Save(path); },
                                 [this] { quotes_.Commit(); }});
}

void CQuondaCtrl::LookAhead(const FrameSpan* frames, int count)
{
    quotes::QuoteRegistry::QuoteKey keys[FrameReassembler::kBatch];
    int quoteFrames = 0;
    for (int i = 0; i < count && quoteFrames < FrameReassembler::kBatch; ++i) {
        const uint8_t* frame = frames[i].data;
        const int length = frames[i].length;
        const int type = mainTypeOffset(frame, length);
        if (type < 4 || type + 1 >= length - 1) continue;
        // The quote frames as the resolver table routes them: main type 1 and 5, and the long
        // form 19 with sub type 1 or 5.
        const int mainType = frame[type] == 19 ? frame[type + 1] : frame[type];
        if (mainType != 1 && mainType != 5) continue;
        keys[quoteFrames++] = {frame[2], {reinterpret_cast<const char*>(frame + 3), static_cast<size_t>(type - 3)},
                               mainType == 1 ? 0 : 1};
    }
    if (quoteFrames > 0) quotes_.FetchAhead(keys, quoteFrames);
}

int64_t CQuondaCtrl::GetBasicsData(int32_t dataId, int32_t index)
{
    return quotes_.GetBasicsData(dataId, index);
}

int64_t CQuondaCtrl::GetHInfo(uint16_t mExc, uint16_t sExc, const Bstr& symbol, int32_t* index)
{
    return ToHandle(quotes_.GetHInfo(mExc, sExc, symbol, index));
}

int64_t CQuondaCtrl::RegSymbol(uint16_t mExc, uint16_t sExc, const Bstr& symbol, uint16_t rType)
{
    return ToHandle(quotes_.RegSymbol(mExc, sExc, symbol, rType));
}

int64_t CQuondaCtrl::RegSymbol2(int64_t hInfo, uint16_t rType)
{
    return ToHandle(quotes_.RegSymbol2(FromHandle<_SINFO>(hInfo), rType));
}

int32_t CQuondaCtrl::RegSymbolS(int64_t hInfoPtr, int32_t count, uint16_t rType, int64_t hSymPtr)
{
    auto* infos = FromHandle<_SINFO*>(hInfoPtr);
    auto* out = FromHandle<_REGQUOTE*>(hSymPtr);
    return quotes_.RegSymbolS(infos, count, rType, out);
}

bool CQuondaCtrl::CloseSymbol(int64_t hSym, uint16_t rType)
{
    _REGQUOTE* reg = FromHandle<_REGQUOTE>(hSym);
    bool closed = quotes_.CloseSymbol(reg, rType);
    if (reg == nullptr || (rType != 0 && rType != quotes::kBothKinds)) return closed;
    // The option analytics hold an option and its underlying once each: when only that hold is
    // left, both go, and the option leaves the lists.
    if (reg->Holders0 == 1) {
        if (_REGQUOTE* underlying = options_.FindUnderlying(reg)) {
            quotes_.CloseSymbol(underlying, 0);
            closed = quotes_.CloseSymbol(reg, 0);
            options_.RemoveOption(reg);
        }
    } else if (reg->Holders0 == 0) {
        options_.RemoveOption(reg);
    }
    return closed;
}

int32_t CQuondaCtrl::CloseSymbolAll()
{
    const int32_t closed = quotes_.CloseSymbolAll();
    history_.FlushAllTicks();
    return closed;
}

} // namespace quonda
