#pragma once
// The quote resolver: a quote frame of kind 0 (main type 1) or kind 1 (main type 5), or a
// foreign quote frame in the long field form (main type 19), is decoded with the codec and
// merged into the symbol's registration; then the holders are told with OnQuote.
//
//   compact:   0xFF, L, exchange, code, main type, decimal count d, fields, 2 closing bytes
//   long form: 0xFF, L, exchange, code, 19, sub type, one unread byte, fields, 2 closing bytes
//
// A frame is merged in place when every field id it carries is already known (OnQuote with
// sType 1); a frame that brings a new id rebuilds the table and its index (sType 0).
//
// A frame that fails to decode shows "ResolveRT Err". The box is modal and its loop keeps
// receiving, so at most one is open at a time: failures while it is open are logged and
// counted, not stacked as further boxes.

#include "quonda/quotes/quoteregistry.h"
#include "wardex/wardex.h"

#include <functional>
#include <string_view>

namespace quotes {

class QuoteResolver {
public:
    // hRegQuote's record, mType 1 (kind 0) or 5 (kind 1), sType 0 or 1.
    using QuoteEvent = std::function<void(_REGQUOTE* reg, int16_t mType, int16_t sType)>;

    QuoteResolver(QuoteRegistry& registry, QuoteDecodeFn decode);

    void SetDecoder(QuoteDecodeFn fn) { decode = fn; }
    void OnQuote(QuoteEvent handler) { onQuote = std::move(handler); }
    // Called with a kind-0 registration whose frame should feed its history and ticks.
    void OnFeed(std::function<void(_REGQUOTE*)> handler) { onFeed = std::move(handler); }
    // Shows a decoding failure ("ResolveRT Err"); the message-box helper by default.
    void OnError(std::function<void(std::u16string_view)> handler) { onError = std::move(handler); }
    // Takes the lines about failures that found the box already open; stderr by default.
    void OnLog(std::function<void(std::string_view)> handler) { log = std::move(handler); }

    // frame: the whole frame of `length` bytes; type: its main-type byte. Always 0.
    int ResolveQuote(const uint8_t* frame, const uint8_t* type, int length, int kind, bool foreign);

    uint64_t Resolved() const { return resolved; }
    uint64_t Dropped() const { return dropped; }
    // Decoding failures that came while the error box was open.
    uint64_t ErrorsWhileBoxOpen() const { return errorsWhileOpen; }

private:
    void reportDecodeError(std::string_view code);
    void merge(_REGQUOTE* reg, int position, int kind, const _QTEFIELD* records, int32_t count, int16_t& sType,
               uint8_t& feed);

    QuoteRegistry& registry;
    QuoteDecodeFn decode;
    QuoteEvent onQuote;
    std::function<void(_REGQUOTE*)> onFeed;
    std::function<void(std::u16string_view)> onError;
    std::function<void(std::string_view)> log;
    bool errorBoxOpen = false;
    uint64_t errorsWhileOpen = 0;
    uint64_t resolved = 0;
    uint64_t dropped = 0;
};

} // namespace quotes
