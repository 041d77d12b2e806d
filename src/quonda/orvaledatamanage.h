#pragma once
// The keyed record store: the latest body of every server frame that no resolver takes, by a
// key built from the frame's main and sub type (and, for update-time and ranking frames, from
// fields of the body). Records of the "009-013" and "017-" families are saved to and loaded
// from a formatted item-list file.

#include "basic/formatfile.h"
#include "basic/ktbytelist.h"
#include "basic/ktstringlist.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quonda {

class OrvaleDataManage : public KtFormatFile {
public:
    static constexpr int kMaxRecord = 254;

    OrvaleDataManage();

    // Stores a frame body; the result tells the control whether to announce it (see .cpp).
    int64_t StoreFrame(const uint8_t* body, int length, int mainType, int subType);
    void Store(const char* key, const void* data, int length);
    // The record and its length; null and 0 when the key is absent or the record empty.
    const uint8_t* Get(const char* key, int* length) const;
    // The value of field in record key, between the separator after the field name and the
    // next terminator; null when the record, the field, the separator or the terminator is
    // missing. Valid until the next lookup.
    const char* GetField(const char* key, const char* field, char terminator = ',', char separator = '=');
    // The keys that begin with `beginning`, each followed by a line feed, in key order, the
    // whole ended by a NUL; *length (when given) counts the NUL.
    const char* FindKeys(const char* beginning, int* length = nullptr);
    bool Save(const char16_t* path);
    bool Load(const char16_t* path);

    int KeyCount() const { return static_cast<int>(index_.size()); }

private:
    // The value of field in a record body (cut to limit characters); false when missing.
    bool fieldOf(const uint8_t* body, int length, const char* field, int limit, std::string& out);

    std::map<std::string, int32_t> index_;
    KtStringListA keys_;
    KtByteList<unsigned char> records_;
    std::vector<char> keyList_;     // FindKeys output
    char recordScratch_[kMaxRecord + 1] = {};
    std::string fieldScratch_;
};

} // namespace quonda
