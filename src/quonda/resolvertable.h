#pragma once
// Frame dispatch: every whole server frame the control does not handle itself is offered here
// and routed, by main and sub type, to the resolvers of the data centre's tables. Resolvers
// register themselves by kind as their tables come to exist; a frame whose route names a
// resolver that is not registered is still taken (result 1) and goes no further.

#include <cstdint>
#include <functional>

namespace quonda {

class ResolverTable {
public:
    enum Kind {
        Quote,         // quote frames; `form` is the quote kind 0 or 1
        History,
        DailyBinary,   // daily statistics, binary fields
        DailyText,     // daily statistics, text records
        Basics,
        TradingDay,    // `form` is 10 (exchange form) or 18 (commodity form)
        ExchangeInfo,
        ServerMessage,
        Classify,      // `last` is the frame's last byte
        BidAsk,
        kKinds
    };

    struct Frame {
        const uint8_t* frame;
        const uint8_t* type; // the main-type byte, followed by the sub type
        int length;
        int form;
        bool foreign;        // the long field form of foreign quotes
        const uint8_t* last;
    };
    using Resolver = std::function<void(const Frame&)>;

    void set(Kind kind, Resolver resolver) { resolvers_[kind] = std::move(resolver); }

    // 1 when the frame was taken, 0 when the control handles it itself (or drops it).
    int resolve(const uint8_t* frame, const uint8_t* type, int length);

    // The update time the xtime table keeps for a basics table; 0 while none is kept.
    std::function<int64_t(int mainType, int subType, int exchange)> updateTime;

private:
    void call(Kind kind, const Frame& f) const;

    Resolver resolvers_[kKinds];
};

} // namespace quonda
