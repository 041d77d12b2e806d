#pragma once
// TopReqKeyList: the catalogue of the server's ready-made rankings (top requests) that the
// data centre keeps in its keyed record store under keys beginning "009-013". Each record is a
// text of name=value pairs, each ended by ','. Only offered rankings are kept (seq set,
// enable "1", ctype 1, 3 or 5), ordered by seq compared as an unsigned number, so that a
// ranking's index in the list is the same for every reader until the next load.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quonda {
class CDQuonda;
}

namespace tessel {


// The data centre's keyed records as the catalogue reads them.
class KeyedRecords {
public:
    virtual ~KeyedRecords() = default;
    // Every key beginning with prefix, each followed by '\n'.
    virtual std::u16string FindKey(const std::u16string& prefix) = 0;
    // The value of a field of the record under key; empty when key, field or its ',' is missing.
    virtual std::u16string Field(const std::u16string& key, const std::u16string& field) = 0;
};

// The records of the data-centre control.
class QuondaRecords : public KeyedRecords {
public:
    explicit QuondaRecords(quonda::CDQuonda& quonda) : quonda_(quonda) {}
    std::u16string FindKey(const std::u16string& prefix) override;
    std::u16string Field(const std::u16string& key, const std::u16string& field) override;

private:
    quonda::CDQuonda& quonda_;
};

#pragma pack(push, 1)
struct _STOPREQ {
    char16_t Key[50] = {};   // the catalogue key, cut to 49 units and terminated
    std::int32_t Seq = 0;

    std::u16string key() const;
};
#pragma pack(pop)
static_assert(sizeof(_STOPREQ) == 104);

class TopReqKeyList {
public:
    explicit TopReqKeyList(KeyedRecords* records = nullptr) : records_(records) {}
    void setRecords(KeyedRecords* records) { records_ = records; }

    // Rebuilds the catalogue from the data centre; true when it differs from the one before.
    bool LoadKeys();

    int GetCount() const { return static_cast<int>(list_.size()); }
    const _STOPREQ& GetAt(int i) const { return list_.at(static_cast<std::size_t>(i)); }
    // A field of entry i's record; empty for an index out of range.
    std::u16string Field(int i, const std::u16string& field) const;
    // The index of the entry with this key, or -1.
    int Find(std::u16string_view key) const;

private:
    KeyedRecords* records_;
    std::vector<_STOPREQ> list_;
};

} // namespace tessel
