// The control's side of the local JSON service: opening and closing it, the quote callback that
// registers and closes symbols for its clients, and running their requests on the window thread.
#include "quonda/quondactrl.h"

#include "quonda/quotes/fieldvalue.h"

#include "basic/ktregistry.h"
#include "platform/codepage.h"

#include <cstdlib>

namespace quonda {

using quotes::FromHandle;
using quotes::ToHandle;

namespace {

constexpr std::u16string_view kJsonKey = u"QuondaOCX\\JsonService";

// Has the signature of a plain callback, so the control travels as the untyped argument and must
// be passed as a CQuondaCtrl pointer.
void RunJsonPending(void* argument)
{
    auto* ctrl = static_cast<CQuondaCtrl*>(argument);
    ctrl->jsonService().RunPending();
}

} // namespace

// Must run before OpenJsonService, CloseJsonService or JsonQuoteCallback can be used, since the
// first two use json_ without testing it. The callbacks in source are filled in first because
// source is moved into the service.
void CQuondaCtrl::bindJson()
{
    jsonsvc::QuoteSource source;
    source.Register = [this](int exc, int sExc, const std::string& symbol, int type) {
        return JsonQuoteCallback(exc, sExc, symbol, type != 0);
    };
    // This is the control's own GetFieldValue, so JSON clients also get the option fields 2006 to
    // 2016, and asking for one may start the analytics for that option.
    source.FieldValue = [this](int64_t handle, int fieldId, bool* isInteger) {
        uint8_t integer = 0;
        const double v = GetFieldValue(FromHandle<_REGQUOTE>(handle), static_cast<uint16_t>(fieldId), &integer);
        *isInteger = integer != 0;
        return v;
    };
    // Joins exchange, sub-exchange and code: 5, 0 and ABC give 5-0-ABC. A null code leaves the
    // part after the second dash empty.
    source.QuoteName = [](int64_t handle) {
        const _REGQUOTE* reg = FromHandle<_REGQUOTE>(handle);
        const char* code = reg->Code();
        return std::to_string(reg->Exch) + "-" + std::to_string(reg->sExch) + "-" + (code ? code : "");
    };
    source.Wake = [this] {
        // One wake-up waits at a time; the window runs every request parsed until then.
        if (jsonWakePosted_.exchange(true)) return;
        auto* record = static_cast<CallbackRecord*>(std::malloc(sizeof(CallbackRecord)));
        record->Function = [](void* argument) {
            // The flag is cleared before the requests run, so one that arrives during the run
            // posts a new wake-up instead of waiting for a later one.
            static_cast<CQuondaCtrl*>(argument)->jsonWakePosted_ = false;
            RunJsonPending(argument);
        };
        record->Argument = this;
        const auto discard = [](platform::UINT, platform::WPARAM, platform::LPARAM lParam) {
            std::free(reinterpret_cast<void*>(static_cast<intptr_t>(lParam)));
        };
        // A failed post leaves the record with this function. The flag must be cleared too, or
        // each later Wake would return early and no request would run.
        if (!window().postMessage(KT_MSG_CALLBACK, 0, static_cast<platform::LPARAM>(reinterpret_cast<intptr_t>(record)), discard)) {
            std::free(record);
            jsonWakePosted_ = false;
        }
    };
    json_ = std::make_unique<jsonsvc::JsonIOService>(std::move(source));

    bindMethod(quondactrl::kOpenJsonService, &CQuondaCtrl::OpenJsonService);
    bindMethod(quondactrl::kCloseJsonService, &CQuondaCtrl::CloseJsonService);
}

bool CQuondaCtrl::OpenJsonService(int32_t port)
{
    // The range is checked before the cast to 16 bits, which would turn 65536 into 0.
    if (port < 0 || port > 0xFFFF) return false;
    std::string address;
    KtRegistry reg;
    // The settings are optional: without the key the address stays empty, the client limit is left
    // alone, and the service is still opened. A limit of zero or less is ignored.
    if (reg.Open(kJsonKey)) {
        char16_t text[64] = {};
        if (reg.ReadString(u"Address", text, 64)) address = platform::toNarrow(text, platform::CP_UTF8);
        int32_t maxClients = 0;
        if (reg.ReadInt(u"MaxClients", maxClients) && maxClients > 0) json_->SetMaxClients(maxClients);
    }
    return json_->Open(static_cast<uint16_t>(port), address);
}

bool CQuondaCtrl::CloseJsonService()
{
    json_->Close();
    return true;
}

int64_t CQuondaCtrl::JsonQuoteCallback(int exc, int sExc, const std::string& symbol, bool subscribe)
{
    const std::u16string code = platform::toWide(symbol, platform::CP_UTF8);
    if (subscribe) return RegSymbol(static_cast<uint16_t>(exc), static_cast<uint16_t>(sExc), code, quotes::kBothKinds);
    // Closing searches with the exchange numbers and text of the _SINFO found, not with the
    // client's own spelling. An unknown or unregistered symbol is simply ignored.
    const _SINFO* info = quotes_.GetHInfo(static_cast<uint16_t>(exc), static_cast<uint16_t>(sExc), code);
    if (info == nullptr) return 0;
    _REGQUOTE* reg = quotes_.FindQuoteReg(info->Exch, info->sExch, info->Symbol.Text(), nullptr, true);
    // The control's CloseSymbol is used rather than the registry's, because it also lets go of the
    // holds kept by the option analytics.
    if (reg != nullptr) CloseSymbol(ToHandle(reg), quotes::kBothKinds);
    return 0;
}

} // namespace quonda
