/*
 * Files the latest body of each frame under a text key and carries two key families across
 * restarts. StoreFrame builds the key from the frame's types and body fields and hands the bytes
 * to Store, the common way in for frames and loaded items. index_ maps a key to one position that
 * is valid in both keys_ and records_, so these two grow together. Get, GetField and FindKeys read
 * through index_, while Save and Load use the inherited item list as a temporary buffer. fieldOf
 * and GetField share recordScratch_, so the store is not for concurrent calls.
 */
#include "quonda/orvaledatamanage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quonda {
namespace {

// The class key of the store's file: a short name and a version, 8 bytes.
constexpr char kClassKey[8] = {'O', 'R', 'V', 'D', 'M', '0', '0', '1'};

bool startsWith(const std::string& s, const char* prefix)
{
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

} // namespace

// FindKeys clears keyList_ but keeps its capacity, so listings up to this size need no new
// allocation.
OrvaleDataManage::OrvaleDataManage()
{
    keyList_.reserve(65535);
}

// The body has no terminating NUL, so it is copied to recordScratch_ and closed with one before
// the string searches. A value counts only if a comma follows it: in "hid=42,cnt=3," the field cnt
// gives 3, but without the last comma it is missing. The name is matched as plain text at its
// first occurrence, and a zero byte in the body ends the search.
bool OrvaleDataManage::fieldOf(const uint8_t* body, int length, const char* field, int limit, std::string& out)
{
    const int n = length < kMaxRecord ? length : kMaxRecord;
    std::memcpy(recordScratch_, body, static_cast<size_t>(n));
    recordScratch_[n] = '\0';
    const char* at = std::strstr(recordScratch_, field);
    if (at == nullptr) return false;
    const char* sep = std::strchr(at, '=');
    if (sep == nullptr) return false;
    const char* term = std::strchr(sep + 1, ',');
    if (term == nullptr) return false;
    const size_t valueLength = static_cast<size_t>(term - sep - 1);
    out.assign(sep + 1, valueLength < static_cast<size_t>(limit) ? valueLength : static_cast<size_t>(limit));
    return true;
}

// Results: 0 not stored or not to be announced; 1 a "%03d-%03d" record or the "009-013-end"
// record; for "012-012-end-<hid>" the ranking id hid.
int64_t OrvaleDataManage::StoreFrame(const uint8_t* body, int length, int mainType, int subType)
{
    if (body == nullptr || length < 0 || length > kMaxRecord) return 0;
    // The limits given to fieldOf keep every key inside this buffer. The longest form is
    // "009-013-" with fields of 7, 7 and 15 characters and two dashes, 39 characters and a NUL.
    char key[50];
    std::string a, b, c;
    if (mainType == 9) {
        if (subType != 13) return 0;
        // A cid marks a single record, and its absence together with an xtime marks the end of the
        // update. A record with a cid but no ctype or exc is dropped, since its key could not be
        // built.
        if (fieldOf(body, length, "cid", 15, c)) {
            if (!fieldOf(body, length, "ctype", 7, b) || !fieldOf(body, length, "exc", 7, a)) return 0;
            std::snprintf(key, sizeof key, "009-013-%s-%s-%s", a.c_str(), b.c_str(), c.c_str());
            Store(key, body, length);
            return 0;
        }
        if (!fieldOf(body, length, "xtime", 254, a)) return 0;
        Store("009-013-end", body, length);
        return 1;
    }
    if (mainType == 12) {
        if (subType != 12) return 0;
        // Here xtime is looked for first, because both forms carry a hid and only xtime tells the
        // end of a ranking from one of its rows. Rows are kept apart by cnt and return 0, so a
        // ranking is announced once, when its end arrives.
        if (fieldOf(body, length, "xtime", 254, c)) {
            if (!fieldOf(body, length, "hid", 15, a)) return 0;
            std::snprintf(key, sizeof key, "012-012-end-%s", a.c_str());
            Store(key, body, length);
            return std::atoll(a.c_str());
        }
        if (!fieldOf(body, length, "hid", 15, a) || !fieldOf(body, length, "cnt", 11, b)) return 0;
        std::snprintf(key, sizeof key, "012-012-%s-%s", a.c_str(), b.c_str());
        Store(key, body, length);
        return 0;
    }
    // Any other frame has one record per type pair, which the next frame of that pair replaces.
    // Types 17 and 2 give "017-002", which also falls in a family that Save writes.
    std::snprintf(key, sizeof key, "%.3d-%.3d", mainType, subType);
    Store(key, body, length);
    return 1;
}

void OrvaleDataManage::Store(const char* key, const void* data, int length)
{
    if (key == nullptr || length < 0 || (length > 0 && data == nullptr)) return;
    auto it = index_.find(key);
    if (it != index_.end()) {
        // A known key keeps its position and only its bytes change, so keys_ and index_ need no
        // update.
        records_.SetData(it->second, static_cast<const unsigned char*>(data), length);
        return;
    }
    keys_.AddString(key);
    // The position is read before records_ grows, so it is the index of the record about to be
    // added. The key just added to keys_ has the same index, and Save relies on that to pair them.
    const int position = static_cast<int>(records_.GetCount());
    unsigned char* copy = records_.Add(length);
    if (length > 0) std::memcpy(copy, data, static_cast<size_t>(length));
    index_.emplace(key, position);
}

const uint8_t* OrvaleDataManage::Get(const char* key, int* length) const
{
    if (length != nullptr) *length = 0;
    if (key == nullptr) return nullptr;
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    const int n = records_.GetLength(it->second);
    if (n <= 0) return nullptr;
    if (length != nullptr) *length = n;
    return records_.GetData(it->second);
}

const char* OrvaleDataManage::GetField(const char* key, const char* field, char terminator, char separator)
{
    int length = 0;
    const uint8_t* record = Get(key, &length);
    if (record == nullptr || field == nullptr) return nullptr;
    // Store accepts records longer than kMaxRecord, but only their first 254 bytes are searched
    // here.
    const int n = length < kMaxRecord ? length : kMaxRecord;
    std::memcpy(recordScratch_, record, static_cast<size_t>(n));
    recordScratch_[n] = '\0';
    const char* at = std::strstr(recordScratch_, field);
    if (at == nullptr) return nullptr;
    const char* sep = std::strchr(at, separator);
    if (sep == nullptr) return nullptr;
    const char* term = std::strchr(sep + 1, terminator);
    if (term == nullptr) return nullptr;
    fieldScratch_.assign(sep + 1, term);
    return fieldScratch_.c_str();
}

const char* OrvaleDataManage::FindKeys(const char* beginning, int* length)
{
    keyList_.clear();
    const std::string prefix = beginning != nullptr ? beginning : "";
    // The map is sorted, so the keys sharing a prefix lie next to each other and the walk can stop
    // at the first that differs. A null or empty prefix lists all keys. A single match "007-002"
    // yields a length of 9: seven characters, the line feed and the NUL.
    for (auto it = index_.lower_bound(prefix); it != index_.end() && startsWith(it->first, prefix.c_str()); ++it) {
        keyList_.insert(keyList_.end(), it->first.begin(), it->first.end());
        keyList_.push_back('\n');
    }
    keyList_.push_back('\0');
    if (length != nullptr) *length = static_cast<int>(keyList_.size());
    return keyList_.data();
}

bool OrvaleDataManage::Save(const char16_t* path)
{
    // This empties the inherited item list, not the store. Items left from an earlier use would
    // otherwise be written to the file as well.
    RemoveAll();
    const int count = static_cast<int>(keys_.GetCount());
    std::vector<unsigned char> item;
    for (int i = 0; i < count; ++i) {
        const char* key = keys_.GetData(i);
        if (key == nullptr) continue;
        const std::string k(key);
        if (!startsWith(k, "009-013") && !startsWith(k, "017-")) continue;
        // The key length counts the NUL. For "009-013-end" with a 20-byte record it is 12, and the
        // item takes 4 + 12 + 4 + 20 = 40 bytes.
        const uint32_t keyLength = static_cast<uint32_t>(k.size() + 1);
        const int n = records_.GetLength(i);
        const uint32_t recordLength = static_cast<uint32_t>(n > 0 ? n : 0);
        item.resize(8 + keyLength + recordLength);
        std::memcpy(item.data(), &keyLength, 4);
        std::memcpy(item.data() + 4, k.c_str(), keyLength);
        std::memcpy(item.data() + 4 + keyLength, &recordLength, 4);
        if (recordLength > 0) std::memcpy(item.data() + 8 + keyLength, records_.GetData(i), recordLength);
        AddItem(item.data(), static_cast<int>(item.size()));
    }
    const bool saved = SaveWithKey(path, kClassKey, sizeof kClassKey);
    RemoveAll();
    return saved;
}

bool OrvaleDataManage::Load(const char16_t* path)
{
    // The store is emptied before the file is read, so a failed load returns false and leaves no
    // records behind.
    RemoveAll();
    keys_.RemoveAll();
    records_.RemoveAll();
    index_.clear();
    if (LoadWithKey(path, kClassKey, sizeof kClassKey) != Loaded) {
        RemoveAll();
        return false;
    }
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        unsigned char* item = nullptr;
        const int n = GetItem(&item, i);
        // Each item: u32 key length, key and NUL, u32 record length, record; a damaged item
        // (lengths past its end) is skipped.
        uint32_t keyLength = 0;
        uint32_t recordLength = 0;
        if (n >= 8) std::memcpy(&keyLength, item, 4);
        // The size test comes first so that n - 8 cannot wrap, and the lengths are compared by
        // subtraction so that a huge value cannot overflow a sum. In a 40-byte item the key may
        // take up to 32 bytes; a key of 12 leaves at most 20 for the record.
        if (n >= 8 && keyLength <= static_cast<uint32_t>(n) - 8) {
            std::memcpy(&recordLength, item + 4 + keyLength, 4);
            if (recordLength <= static_cast<uint32_t>(n) - 8 - keyLength && recordLength <= kMaxRecord) {
                const std::string key(reinterpret_cast<const char*>(item) + 4, strnlen(reinterpret_cast<const char*>(item) + 4, keyLength));
                Store(key.c_str(), item + 8 + keyLength, static_cast<int>(recordLength));
            }
        }
        // Skipped items reach this too, so each pass gives back the buffer it got.
        FreeBuffer(item);
    }
    RemoveAll();
    return true;
}

} // namespace quonda
