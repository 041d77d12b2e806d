#pragma once
// Kt_InfoSave<T>: a table of fixed-size records (a ListBase<T>) that writes itself to one file
// and reads itself back in one pass.
//
// The table keeps the file's 48-byte header current while records are added and removed: the
// total size and the text size always describe the file that WriteFile would write now. The
// first `parts` members of every record are buffer slots (the record's variable-length parts);
// the table owns their bytes and frees them when a record goes. For each part the table keeps
// a mirror list of the parts' stored lengths, from which the sizes are kept. Code that changes a
// part's bytes goes through SetPart, or calls SetMirror / RebuildMirrors afterwards.
//
// File layout (little-endian): the header; int32 D; D descriptor bytes; the record images in
// list order (the images of the buffer slots are written as zeros and never read back); then,
// for part k = 0..n-1 and record i = 0..count-1: int32 stored length L and L bytes (the part's
// bytes and its NUL; nothing when L is 0).
//
// WriteFile replaces the file as a whole or not at all (temporary file, then rename). ReadFile
// checks the header and walks the whole text section before it touches the table: a short,
// damaged, foreign or other-version file leaves the table as it was and says why (LastError).
//
// Not thread-safe: the data centre uses its tables on its window thread only.

#include "basic/listbase.h"
#include "quonda/basics/bufslot.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

struct _INFOSAVEHEAD {
    int16_t Type;       // table type number
    uint8_t pad0[6];
    double Version;     // kInfoSaveVersion
    int32_t TotalSize;  // size of the file the table would write now
    uint8_t Changed;    // set when the records change; 0 after a successful read
    uint8_t pad1[3];
    int32_t Parts;      // part count n
    int32_t TextSize;   // D + sum over records and parts of (4 + stored length)
    int32_t Count;      // record count
    uint8_t pad2[4];
    int64_t WriteTime;  // seconds since 1970 of the last write (after a read: the stored one)
};
static_assert(sizeof(_INFOSAVEHEAD) == 48);
static_assert(offsetof(_INFOSAVEHEAD, Version) == 8 && offsetof(_INFOSAVEHEAD, TotalSize) == 16);
static_assert(offsetof(_INFOSAVEHEAD, Changed) == 20 && offsetof(_INFOSAVEHEAD, Parts) == 24);
static_assert(offsetof(_INFOSAVEHEAD, TextSize) == 28 && offsetof(_INFOSAVEHEAD, Count) == 32);
static_assert(offsetof(_INFOSAVEHEAD, WriteTime) == 40);

constexpr double kInfoSaveVersion = 2017.1214;

// The body shared by every record type: header, descriptor, mirrors, reader and writer.
class InfoSaveCore {
public:
    InfoSaveCore(int16_t type, int parts, int recordSize);
    virtual ~InfoSaveCore();
    InfoSaveCore(const InfoSaveCore&) = delete;
    InfoSaveCore& operator=(const InfoSaveCore&) = delete;

    const _INFOSAVEHEAD& Header() const { return head; }
    int16_t Type() const { return head.Type; }
    int PartCount() const { return head.Parts; }
    int RecordSize() const { return recordSize; }
    bool IsChanged() const { return head.Changed != 0; }
    void SetChanged(bool changed = true) { head.Changed = changed ? 1 : 0; }
    const uint8_t* Descriptor() const { return descriptor; }
    int32_t DescriptorLength() const { return descriptorLength; }

    // Replaces the mirror entry of part k of record i (-1: the last record) with a stored
    // length; false when k or i is out of range.
    bool SetMirror(int i, int k, int32_t storedLength);
    // Sets part k of record i (-1: the last) from n bytes of source (n = 0: a NUL-terminated
    // text; a null or empty source leaves the part as it was) and updates its mirror. Returns
    // the part's bytes, or null when nothing was set.
    const uint8_t* SetPart(int i, int k, size_t n, const void* source);
    // Empties part k of record i and updates its mirror.
    void ClearPart(int i, int k);
    // Sets every mirror entry from its record's part.
    void RebuildMirrors();
    // Replaces the descriptor block with a copy of size bytes (none when size is 0).
    void SetDescriptor(int32_t size, const void* bytes);

    // Writes the table when its changed flag is set (the header's time is set to now either
    // way). True when the file was written or nothing needed writing.
    bool WriteFile(const std::string& path);
    // Reads the table from path, replacing every record; false leaves the table unchanged.
    bool ReadFile(const std::string& path) { return read(path, false); }
    // With descriptorOnly: reads only the descriptor (false when there is none); else ReadFile.
    bool ReadDescriptor(const std::string& path, bool descriptorOnly) { return read(path, descriptorOnly); }
    // Why the last read or write failed.
    const std::string& LastError() const { return lastError; }

    // The whole file image WriteFile would write.
    std::vector<uint8_t> BuildImage();

protected:
    virtual int recordCount() const = 0;
    virtual uint8_t* recordBytes(int i) const = 0;
    virtual uint8_t* addRecord() = 0;
    virtual void clearRecords() = 0;
    virtual void reserveRecords(int n) = 0;

    _BUFSLOT* partSlots(int i) const { return reinterpret_cast<_BUFSLOT*>(recordBytes(i)); }
    // Frees the parts of record i and leaves its slots zero.
    void freeParts(int i) const;

    // Size bookkeeping of the list operations.
    void afterAdd(bool gotRecord);
    void afterRemoveAll();
    void beforeRemoveAt(int i);
    void moveLastMirrorTo(int i);

    virtual int64_t now() const;

private:
    bool read(const std::string& path, bool descriptorOnly);
    bool fail(std::string why);
    void adjust(int64_t delta);

    _INFOSAVEHEAD head{};
    int recordSize;
    uint8_t* descriptor = nullptr;
    int32_t descriptorLength = 0;
    std::vector<std::vector<int32_t>> mirrors; // [part][record] stored lengths
    std::string lastError;
};

template <typename T>
class Kt_InfoSave : public ListBase<T>, public InfoSaveCore {
    using Base = ListBase<T>;

public:
    Kt_InfoSave(int16_t type, int parts) : InfoSaveCore(type, parts, static_cast<int>(sizeof(T))) {}
    Kt_InfoSave() requires requires { T::kType; T::kParts; } : Kt_InfoSave(T::kType, T::kParts) {}
    ~Kt_InfoSave() override { RemoveAll(true); }

    void RemoveAll(bool deleteItems) override
    {
        for (int i = 0; i < Base::GetCount(); ++i)
            freeParts(i);
        Base::RemoveAll(deleteItems);
        afterRemoveAll();
    }

    bool RemoveAt(int i) override
    {
        if (Base::GetAt(i) == nullptr)
            return false;
        beforeRemoveAt(i);
        return Base::RemoveAt(i);
    }

    T* Add() override
    {
        T* record = Base::Add();
        if (record != nullptr)
            std::memset(static_cast<void*>(record), 0, sizeof(T));
        afterAdd(record != nullptr);
        return record;
    }

    T* InsertAt(int i) override
    {
        const int n = Base::GetCount();
        T* record = Base::InsertAt(i);
        if (record != nullptr && i < n)
            moveLastMirrorTo(i < 0 ? 0 : i);
        return record;
    }

    // Sorts the records with a comparison (<0 when a goes first) and rebuilds the mirrors.
    void Sort(const std::function<int(const T&, const T&)>& compare)
    {
        T** entries = this->Entries();
        std::sort(entries, entries + Base::GetCount(),
                  [&compare](const T* a, const T* b) { return compare(*a, *b) < 0; });
        RebuildMirrors();
    }
    // Moves the last record to position i, the records from i on one place back; the mirrors
    // follow. A record added to a table sorted by code goes to its place this way without a sort.
    void MoveLastTo(int i)
    {
        const int n = Base::GetCount();
        if (i < 0 || i >= n - 1)
            return;
        T** entries = this->Entries();
        std::rotate(entries + i, entries + n - 1, entries + n);
        moveLastMirrorTo(i);
    }
    // Sorts by the text of part 0 (byte-wise, as strcmp).
    void SortByCode()
    {
        Sort([](const T& a, const T& b) {
            return std::strcmp(reinterpret_cast<const _BUFSLOT&>(a).Text(), reinterpret_cast<const _BUFSLOT&>(b).Text());
        });
    }

protected:
    int recordCount() const override { return Base::GetCount(); }
    uint8_t* recordBytes(int i) const override { return reinterpret_cast<uint8_t*>(Base::GetAt(i)); }
    uint8_t* addRecord() override { return reinterpret_cast<uint8_t*>(Add()); }
    void clearRecords() override { RemoveAll(true); }
    void reserveRecords(int n) override { Base::Reserve(n); }
};
