#pragma once
// KtHivData: one record per underlying with its historical volatility, the time of the newest
// daily bar it was computed from and the daily-history request still waiting, if any. Kept
// sorted by the 24-byte key (code, main and sub exchange) in byte order and saved as Hiv.dat,
// a formatted item-list file of 48-byte items.
//
// Used on the control's window thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct _HIVDATA {
    char Symbol[20];   // NUL-padded
    int16_t Exch;
    int16_t sExch;
    int64_t Time;      // newest daily bar used
    double Hiv;        // NaN when none
    int64_t hRegHis;   // daily-history request waiting for its answer, 0 when none
};
#pragma pack(pop)
static_assert(sizeof(_HIVDATA) == 48);
static_assert(offsetof(_HIVDATA, Exch) == 20 && offsetof(_HIVDATA, Time) == 24);
static_assert(offsetof(_HIVDATA, Hiv) == 32 && offsetof(_HIVDATA, hRegHis) == 40);

class KtHivData {
public:
    static constexpr size_t kKeySize = 24;

    // Stores a copy (its code cut at its NUL and zero-padded), replacing the record of the same
    // key; false only for a null record.
    bool Set(const _HIVDATA* record);
    // Copies the stored record of record's key over it; false when there is none.
    bool Get(_HIVDATA* record) const;
    // A key record: code (cut to 19 bytes), exchanges, no volatility, no request.
    static _HIVDATA KeyOf(const char* code, int16_t exch, int16_t sExch);

    // Writes the file (temporary file, then rename); true when it was written.
    bool Save(const std::u16string& path) const;
    // Reads the file; true when it was read and every item had 48 bytes. Anything else leaves
    // the records as they were.
    bool Load(const std::u16string& path);

    int Count() const { return static_cast<int>(records.size()); }
    const _HIVDATA& At(int i) const { return records[static_cast<size_t>(i)]; }

private:
    std::vector<_HIVDATA> records;
};
