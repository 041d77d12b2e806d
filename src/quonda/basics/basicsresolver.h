#pragma once
// The basics resolver: the quote server's basics frames (main type 9) gathered batch by batch
// in the incoming tables and merged into the working tables when a batch's closing record
// arrives, with the batch's new update time kept in the xtime table and the host told with a
// notice (9, sub type). Also the requests that ask for an exchange's basics with the stored
// update times, and the full refresh.
//
// The resolver reads the key=value items of a frame with the data centre's item reader (key
// set 1) and reaches the rest of the data centre through a small host: a send queue and the
// notice event. Everything runs on the control's window thread.

#include "quonda/basics/basicstables.h"

#include <cstdint>
#include <functional>

namespace basics {

// Reads one key=value item at *pos (up to end) into out; the key code (key set `keySet`) in
// the low 32 bits, the byte at which the value stopped in the high 32 bits.
using ItemReader = int64_t (*)(char* out, int outSize, const char** pos, const char* end, char separator, int keySet);

struct BasicsHost {
    std::function<void(const uint8_t* frame, int length)> send;
    std::function<void(int32_t mainType, int32_t subType, int64_t handle, int32_t flag)> notice;
};

class BasicsResolver {
public:
    BasicsResolver(BasicsTables& tables, BasicsHost host, ItemReader reader);

    // One whole server frame of main type 9 (type points at its main-type byte, length is the
    // whole frame's). Unknown sub types are ignored. Returns 0.
    int Resolve(const uint8_t* frame, const uint8_t* type, int length);

    // The requests for one exchange's basics, in the order the exchange information asks for
    // them, each with the update time its xtime entry holds.
    void RequestExchangeBasics(uint8_t exch);
    // Every working record is marked for deletion and every basics table asked for again from
    // the beginning; the records the server sends again are marked back.
    void ReUpdateBasicsData();
    // Marks every record of the working basics tables for deletion.
    void MarkBasicsStale();

private:
    void batch(const uint8_t* frame, int subType, const char* body, const char* end);
    void closeBatch(int subType, uint8_t exch, const char* xtime);
    void notice(int mainType, int subType);
    void contracts(const char* body, const char* end);
    void dividends(const uint8_t* frame, const uint8_t* type, const char* body, const char* end);
    void freshRecord(int subType);
    void fillField(int subType, int key, const char* value, const char* rest, const char* end);
    void request(uint8_t exch, uint8_t subType, bool shortForm, uint16_t sexc = 0xFFFF);

    BasicsTables& t_;
    BasicsHost host_;
    ItemReader read_;
};

} // namespace basics
