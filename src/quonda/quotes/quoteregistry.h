#pragma once
// The quote registrations of the data centre: one _REGQUOTE per symbol and exchange pair in a
// table sorted by code, with the number of holders of each quote kind. The first holder of a
// kind sends the registration frame, the last close the closing frame; the holders between
// send nothing. A registration stays in the table (its handle valid) while the data centre
// runs, whatever its counts, and is reused by the next registration of its symbol.
//
// Handles are the records' addresses carried as 64-bit integers; 0 is none.
//
// Used on the control's window thread only.

#include "quonda/basics/basicstables.h"
#include "quonda/basics/infosave.h"
#include "quonda/basics/slotarena.h"
#include "quonda/quotes/regquote.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quotes {

constexpr uint16_t kBothKinds = 0xFFFF;

template <typename T>
int64_t ToHandle(T* record)
{
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(record));
}
template <typename T>
T* FromHandle(int64_t handle)
{
    return reinterpret_cast<T*>(static_cast<intptr_t>(handle));
}

// The registration table. Every record is made by Add, each in a block of its own with the
// rooms of its field tables (regquote.h), never in a pool of records side by side.
class RegistrationTable final : public Kt_InfoSave<_REGQUOTE> {
protected:
    void reserveRecords(int) override {}
};

class QuoteRegistry {
public:
    // Where a frame queues: registrations of a batch (RegSymbolS: a panel's or the alerts'
    // thousands of members) go after every other frame waiting, so that what a window shows is
    // registered first.
    enum class FrameOrder { Now, Later };
    // Queues one client frame on the link's send queue.
    using Sender = std::function<void(const uint8_t* frame, int length, FrameOrder order)>;
    // Told of the registration frame of quotes that are already held, when one more holder
    // (not a batch) registers them: a frame of them still waiting behind others may go ahead.
    using Hastener = std::function<void(const uint8_t* frame, int length)>;

    QuoteRegistry(basics::BasicsTables& tables, Sender send, Hastener hasten = {});
    ~QuoteRegistry();
    QuoteRegistry(const QuoteRegistry&) = delete;
    QuoteRegistry& operator=(const QuoteRegistry&) = delete;

    Kt_InfoSave<_REGQUOTE>& Table() { return table; }
    basics::BasicsTables& Basics() { return tables; }

    // The symbol record of a code (8-bit text in the system code page) and exchange pair;
    // a sub exchange of 0xFFFF matches any. Index receives the record's position.
    _SINFO* GetHInfo(uint16_t mExc, uint16_t sExc, std::u16string_view symbol, int32_t* index = nullptr) const;
    _REGQUOTE* RegSymbol(uint16_t mExc, uint16_t sExc, std::u16string_view symbol, uint16_t rType);
    // rType 0 or 1 registers that kind, 0xFFFF both; null for a null symbol record.
    _REGQUOTE* RegSymbol2(_SINFO* info, uint16_t rType);
    // Registers count symbol records at once (null entries give null); returns the number of
    // registrations whose frame step ran.
    int32_t RegSymbolS(_SINFO* const* infos, int32_t count, uint16_t rType, _REGQUOTE** out);
    // Whether a handle is one of the registrations in the table: what a handle from outside (a
    // script's number) must be before it is read as a record. A script asks it at each read of
    // a field, so it is a hash lookup, not a walk of the table.
    bool IsRegistration(int64_t handle) const;
    // Drops one holder of a kind; true when this call queued a closing frame.
    bool CloseSymbol(_REGQUOTE* reg, uint16_t rType);
    // Closes every registration's kinds that have holders (at shut-down); returns the number of
    // closings that reported true.
    int32_t CloseSymbolAll();
    // Sends the registrations of an exchange (-1: all) again, after a reconnect or a new
    // trading day, without counting holders: those a window registered on its own first, those
    // only batches hold after them.
    void ReRegisterExchange(int exchange);
    // Empties the values of the registrations of an exchange (sub exchange -1: any; commodity
    // empty: any) in their field tables and last-frame records, for a new trading day, and
    // returns those registrations.
    std::vector<_REGQUOTE*> ClearValues(int exchange, int subExchange, std::string_view commodity);

    // The registration of a code: main exchange equal and, with bothExchanges, sub exchange
    // equal too. Position receives its index.
    _REGQUOTE* FindQuoteReg(uint16_t mExch, uint16_t sExch, const char* code, int* position = nullptr,
                            bool bothExchanges = false) const;
    // The registration that quote frames of a main exchange and code are for: the one
    // FindQuoteReg(exchange, any, code) gives, found through an index by exchange and code
    // instead of a search of the code order. Position receives its index in the table.
    _REGQUOTE* FindForQuote(uint16_t mExch, std::string_view code, int* position = nullptr);
    // A quote frame about to be resolved: its main exchange, code and quote kind (0 or 1).
    struct QuoteKey {
        uint16_t exch;
        std::string_view code;
        int kind;
    };
    // Starts fetching what resolving these frames will read: their index slots, then their
    // registrations and the field tables of their kinds. With thousands of registrations each
    // is a cache miss that depends on the one before; for a batch they overlap. Changes nothing.
    void FetchAhead(const QuoteKey* keys, int count);
    // Counts a holder and sends the frame of the first; with repeat, sends without counting.
    _REGQUOTE* SendRegisterFrame(_REGQUOTE* reg, uint16_t kind, bool repeat);

    // A record of a basics table by table number (1 exchange information, 2 exchange names,
    // 3 quote groups, 4 xtime, 5 symbols, 6 second symbols), or with index -1 its count.
    int64_t GetBasicsData(int32_t dataId, int32_t index) const;

    // The registration table's cache file, for the basics cache: loaded registrations get a
    // new history-users list and their symbol records looked up again; the commit drops those
    // that were not registered again since the load.
    bool Load(const std::string& path);
    bool Save(const std::string& path);
    void Commit();

    // Every frame sent, for the monitor and for tests; FramesSentOf counts those of one code of
    // a main exchange (both kinds, registrations and closings), whatever else was sent.
    int FramesSent() const { return framesSent; }
    int FramesSentOf(uint16_t mExch, std::string_view code) const;

private:
    _REGQUOTE* addRegistration(_SINFO* info);
    void stampRegistration(_REGQUOTE* reg, const _SINFO* info) const;
    void sendFrame(_REGQUOTE* reg, int kind, bool closing);
    bool closeKind(_REGQUOTE* reg, int kind);
    void markLoaded();
    void bindRecords(_REGQUOTE* reg) const;
    // Marks the quote index out of date: records were added, removed or reordered.
    void tableChanged() { indexStale = true; }
    void rebuildIndex();

    // One slot of the quote index (open addressing, linear probing). Short codes are kept in
    // the slot, so a lookup reads one slot and compares in place. Two slots share a cache line
    // and none crosses one: with thousands of symbols the index stays small enough to keep its
    // place in the cache beside the registrations that every frame reads.
    struct IndexSlot {
        static constexpr size_t kInline = 13;
        _REGQUOTE* reg = nullptr; // null: an empty slot
        uint32_t hash = 0;        // the high half of the code's hash (its low bits chose the slot)
        int32_t position = 0;
        uint16_t exch = 0;
        uint8_t length = 0;       // code bytes; codes longer than kInline compare with the record's
        char code[kInline] = {};
    };
    static_assert(sizeof(IndexSlot) == 32);
    const IndexSlot* findSlot(uint16_t mExch, std::string_view code, uint64_t hash) const;
    // The slot FetchAhead found for this frame's code (same bytes, same index), when it is one
    // of the frames it was shown; a slot found is checked against the key once more.
    bool foundAhead(uint16_t mExch, std::string_view code, const IndexSlot*& slot);

    basics::BasicsTables& tables;
    Sender send;
    Hastener hasten;
    // The registrations being sent go after every other frame: a batch's (RegSymbolS), or, at a
    // re-registration, those only batches hold.
    bool sendingLater = false;
    // Registrations that a call other than a batch counted a holder of since they last had
    // none: what windows show.
    std::unordered_set<const _REGQUOTE*> heldAlone;
    RegistrationTable table;
    // The handle of every record in the table (records are added, loaded and dropped here only).
    std::unordered_set<int64_t> handles;
    int framesSent = 0;
    // Main exchange and code -> frames sent of them (see frameKey).
    std::unordered_map<std::string, int> framesByCode;
    static std::string frameKey(uint16_t mExch, std::string_view code);
    // Main exchange and code -> the first registration in the code order; a power of two of
    // slots, at most half full.
    std::vector<IndexSlot, slotarena::TableAllocator<IndexSlot>> quoteIndex;
    bool indexStale = true;
    int indexedCount = -1;
    uint64_t indexGeneration = 0; // counts rebuilds: slots found before one are void after it
    // What FetchAhead found for the frames it was shown, by the address of each frame's code.
    static constexpr int kAhead = 32;
    struct Ahead {
        struct Found {
            const char* code;
            const IndexSlot* slot;
        };
        Found found[kAhead];
        int count = 0;
        int next = 0;
        uint64_t generation = ~0ull;
    } ahead;
};

} // namespace quotes
