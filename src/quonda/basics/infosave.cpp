/*
 * Keeps the sizes in a table's header up to date and turns the table into a file image and back.
 * Records begin with head.Parts slots; mirrors holds the stored length of each slot, so that a
 * change of text adjusts the header by the difference. The image is the header, the descriptor
 * length, the descriptor, the records with blanked slots, and then the texts, part by part. Code
 * that adds or removes records must call the matching after or before method, or mirrors and
 * records drift apart. read checks the whole image before it replaces anything.
 */
#include "quonda/basics/infosave.h"

#include "basic/ktfile.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

namespace {
constexpr int32_t kHeadSize = static_cast<int32_t>(sizeof(_INFOSAVEHEAD));
constexpr int32_t kFixedSize = kHeadSize + 4; // header and the descriptor length

// Copied bytewise because p need not be aligned within the file.
int32_t readInt32(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void appendInt32(std::vector<uint8_t>& out, int32_t v)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}
} // namespace

InfoSaveCore::InfoSaveCore(int16_t type, int parts, int size) : recordSize(size)
{
    head.Type = type;
    head.Version = kInfoSaveVersion;
    head.Parts = parts;
    head.TotalSize = kFixedSize;
    mirrors.resize(static_cast<size_t>(parts > 0 ? parts : 0));
}

InfoSaveCore::~InfoSaveCore()
{
    std::free(descriptor);
}

// Texts are part of the whole file, so both sizes move together.
void InfoSaveCore::adjust(int64_t delta)
{
    head.TextSize = static_cast<int32_t>(head.TextSize + delta);
    head.TotalSize = static_cast<int32_t>(head.TotalSize + delta);
}

void InfoSaveCore::afterAdd(bool gotRecord)
{
    for (auto& m : mirrors) {
        // Even an empty text takes 4 bytes in the file for its length. With 2 parts and 40-byte
        // records, a new record adds 8 to TextSize and 48 to TotalSize.
        m.push_back(0);
        adjust(4);
    }
    if (gotRecord) {
        ++head.Count;
        head.TotalSize += recordSize;
    }
}

void InfoSaveCore::afterRemoveAll()
{
    for (auto& m : mirrors)
        m.clear();
    head.Count = 0;
    // The descriptor survives the removal and counts as text, so the text size goes back to its
    // length and not to 0.
    head.TextSize = descriptorLength;
    head.TotalSize = kFixedSize + descriptorLength;
}

// Must run while record i is still in place, since its slots are freed here. Stored lengths 6 and
// 0 take 14 bytes off the text size, 4 of them for each length field.
void InfoSaveCore::beforeRemoveAt(int i)
{
    freeParts(i);
    int64_t sum = 0;
    for (auto& m : mirrors) {
        if (static_cast<size_t>(i) < m.size()) {
            sum += m[static_cast<size_t>(i)] + 4;
            m.erase(m.begin() + i);
        }
    }
    head.TextSize = static_cast<int32_t>(head.TextSize - sum);
    head.TotalSize = static_cast<int32_t>(head.TotalSize - sum - recordSize);
    --head.Count;
}

// Follows a record that was added at the end and then moved to i. The sizes stay as they are
// because only the order changes.
void InfoSaveCore::moveLastMirrorTo(int i)
{
    for (auto& m : mirrors) {
        if (static_cast<size_t>(i) < m.size()) {
            const int32_t last = m.back();
            m.pop_back();
            m.insert(m.begin() + i, last);
        }
    }
}

void InfoSaveCore::freeParts(int i) const
{
    uint8_t* record = recordBytes(i);
    if (record == nullptr)
        return;
    // Relies on the slots being the first members of the record.
    _BUFSLOT* s = reinterpret_cast<_BUFSLOT*>(record);
    for (int k = 0; k < head.Parts; ++k)
        s[k].Free();
}

bool InfoSaveCore::SetMirror(int i, int k, int32_t storedLength)
{
    if (k < 0 || k >= head.Parts)
        return false;
    auto& m = mirrors[static_cast<size_t>(k)];
    // -1 means the last record; in an empty table it stays -1 and is refused below.
    if (i == -1)
        i = static_cast<int>(m.size()) - 1;
    if (i < 0 || static_cast<size_t>(i) >= m.size())
        return false;
    if (storedLength < 0)
        storedLength = 0;
    // Only the difference is booked: going from 6 to 10 adds 4 to both sizes.
    adjust(int64_t(storedLength) - m[static_cast<size_t>(i)]);
    m[static_cast<size_t>(i)] = storedLength;
    return true;
}

const uint8_t* InfoSaveCore::SetPart(int i, int k, size_t n, const void* source)
{
    if (i == -1)
        i = recordCount() - 1;
    if (k < 0 || k >= head.Parts || recordBytes(i) == nullptr)
        return nullptr;
    _BUFSLOT& slot = partSlots(i)[k];
    const uint8_t* bytes = slot.Set(n, source);
    // When Set returns null the slot keeps its old text, so the mirror must stay too. The length
    // passed on includes the NUL.
    if (bytes != nullptr)
        SetMirror(i, k, slot.length);
    return bytes;
}

// SetPart can't empty a part, because Set ignores an empty text; this is the way to do it.
void InfoSaveCore::ClearPart(int i, int k)
{
    if (i == -1)
        i = recordCount() - 1;
    if (k < 0 || k >= head.Parts || recordBytes(i) == nullptr)
        return;
    partSlots(i)[k].Free();
    SetMirror(i, k, 0);
}

void InfoSaveCore::RebuildMirrors()
{
    const int n = recordCount();
    for (int k = 0; k < head.Parts; ++k) {
        auto& m = mirrors[static_cast<size_t>(k)];
        m.resize(static_cast<size_t>(n), 0);
        // A slot without data counts as 0 whatever its length says, which is the same rule
        // BuildImage uses when it writes the texts.
        for (int i = 0; i < n; ++i)
            SetMirror(i, k, partSlots(i)[k].Empty() ? 0 : partSlots(i)[k].length);
    }
}

void InfoSaveCore::SetDescriptor(int32_t size, const void* bytes)
{
    if (size < 0 || (size > 0 && bytes == nullptr))
        size = 0;
    // The difference needs the old length, so it is booked before descriptorLength changes. bytes
    // must not point into the present descriptor, which is freed before the copy.
    adjust(int64_t(size) - descriptorLength);
    std::free(descriptor);
    descriptor = nullptr;
    descriptorLength = size;
    if (size > 0) {
        descriptor = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
        std::memcpy(descriptor, bytes, static_cast<size_t>(size));
    }
}

int64_t InfoSaveCore::now() const
{
    return static_cast<int64_t>(std::time(nullptr));
}

std::vector<uint8_t> InfoSaveCore::BuildImage()
{
    // The sizes are rebuilt from the records, so the image is consistent with itself even when
    // a part was changed without its mirror.
    RebuildMirrors();
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(head.TotalSize > 0 ? head.TotalSize : 0));
    const auto* h = reinterpret_cast<const uint8_t*>(&head);
    out.insert(out.end(), h, h + kHeadSize);
    appendInt32(out, descriptorLength);
    if (descriptorLength > 0)
        out.insert(out.end(), descriptor, descriptor + descriptorLength);
    const int n = recordCount();
    const size_t slotBytes = static_cast<size_t>(head.Parts) * sizeof(_BUFSLOT);
    for (int i = 0; i < n; ++i) {
        const uint8_t* r = recordBytes(i);
        const size_t at = out.size();
        out.insert(out.end(), r, r + recordSize);
        // Blanking the slots also keeps images of equal tables from differing by their addresses.
        std::memset(out.data() + at, 0, slotBytes); // addresses mean nothing in a file
    }
    if (head.Parts != 0) {
        // The order is part 0 of the records, then part 1, and read must walk it the same way.
        // "abc" is written as the length 4, its three bytes and a NUL.
        for (int k = 0; k < head.Parts; ++k) {
            for (int i = 0; i < n; ++i) {
                const _BUFSLOT& s = partSlots(i)[k];
                const int32_t length = s.Empty() ? 0 : s.length;
                appendInt32(out, length);
                if (length > 0) {
                    out.insert(out.end(), s.data, s.data + length - 1);
                    out.push_back(0);
                }
            }
        }
    }
    return out;
}

bool InfoSaveCore::WriteFile(const std::string& path)
{
    // The time is set even when the table is unchanged and no file gets written.
    head.WriteTime = now();
    if (!IsChanged())
        return true;
    const std::vector<uint8_t> image = BuildImage();
    if (!KtSaveFileAtomically(path, image.data(), image.size()))
        return fail("cannot write " + path);
    return true;
}

bool InfoSaveCore::fail(std::string why)
{
    lastError = std::move(why);
    return false;
}

// A failure leaves the descriptor and the records as they were. With descriptorOnly the header is
// still checked, but the records and texts are neither walked nor loaded.
bool InfoSaveCore::read(const std::string& path, bool descriptorOnly)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return fail("cannot open");
    const std::streamoff fileLength = in.tellg();
    // The sizes in the header are int32, so a longer file could not be described by them.
    if (fileLength < kFixedSize || fileLength >= INT32_MAX)
        return fail("file too short or too long");
    std::vector<uint8_t> file(static_cast<size_t>(fileLength));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(file.data()), fileLength))
        return fail("cannot read");

    _INFOSAVEHEAD stored;
    std::memcpy(&stored, file.data(), sizeof stored);
    const int64_t length = fileLength;
    if (stored.TotalSize != length)
        return fail("stored size differs from the file length");
    if (stored.Type != head.Type)
        return fail("table of another type");
    if (stored.Version != kInfoSaveVersion)
        return fail("other format version");
    // TextSize includes the descriptor. With 3 records of 40 bytes and a TextSize of 30, the file
    // must be kFixedSize + 150 bytes long. The 64-bit product can't overflow for a damaged count.
    if (stored.Count < 0 || stored.TextSize < 0
        || int64_t(stored.Count) * recordSize + kFixedSize != length - stored.TextSize)
        return fail("record and text sizes do not fit the file");
    const int32_t d = readInt32(file.data() + kHeadSize);
    if (d < 0 || d > stored.TextSize)
        return fail("damaged descriptor length");
    if (descriptorOnly) {
        if (d == 0)
            return fail("no descriptor");
        SetDescriptor(d, file.data() + kFixedSize);
        return true;
    }

    // Walk the text section completely before anything is replaced.
    const size_t recordsAt = static_cast<size_t>(kFixedSize + d);
    const size_t textAt = recordsAt + static_cast<size_t>(stored.Count) * static_cast<size_t>(recordSize);
    // A file stored without parts may be loaded into a table that has them; its slots then stay
    // empty.
    const int parts = stored.Parts != 0 && head.Parts != 0 ? head.Parts : 0;
    if (stored.Parts != 0 && stored.Parts != head.Parts)
        return fail("other part count");
    std::vector<std::pair<size_t, int32_t>> texts; // [k * count + i] -> offset, stored length
    texts.reserve(static_cast<size_t>(parts) * static_cast<size_t>(stored.Count));
    size_t at = textAt;
    for (int k = 0; k < parts; ++k) {
        for (int32_t i = 0; i < stored.Count; ++i) {
            // at never passes the end of the file, so this unsigned difference doesn't wrap.
            if (file.size() - at < 4)
                return fail("text section cut short");
            const int32_t l = readInt32(file.data() + at);
            at += 4;
            if (l < 0 || file.size() - at < static_cast<size_t>(l))
                return fail("damaged text length");
            texts.emplace_back(at, l);
            at += static_cast<size_t>(l);
        }
    }
    if (at != file.size())
        return fail("text section does not end with the file");

    // The checks are done, and from here on the old contents are replaced.
    SetDescriptor(d, file.data() + kFixedSize);
    clearRecords();
    if (stored.Count > 0)
        reserveRecords(stored.Count);
    for (auto& m : mirrors)
        m.reserve(static_cast<size_t>(stored.Count));
    const size_t slotBytes = static_cast<size_t>(head.Parts) * sizeof(_BUFSLOT);
    for (int32_t i = 0; i < stored.Count; ++i) {
        uint8_t* r = addRecord();
        std::memcpy(r, file.data() + recordsAt + static_cast<size_t>(i) * static_cast<size_t>(recordSize),
                    static_cast<size_t>(recordSize));
        // Must come before SetPart, which would otherwise take the stored addresses for live
        // buffers.
        std::memset(r, 0, slotBytes); // stored slot images mean nothing
    }
    for (int k = 0; k < parts; ++k) {
        for (int32_t i = 0; i < stored.Count; ++i) {
            // The list runs part by part: with 3 records, part 1 of record 2 is entry 5.
            const auto [offset, l] = texts[static_cast<size_t>(k) * static_cast<size_t>(stored.Count) + static_cast<size_t>(i)];
            // A length of 1 is just the NUL. Passing on 0 bytes would make Set look for the end of
            // the text itself, so the slot is left empty.
            if (l > 1)
                SetPart(i, k, static_cast<size_t>(l - 1), file.data() + offset);
        }
    }
    head.WriteTime = stored.WriteTime;
    // The table now equals its file, so it starts as unchanged whatever flag the file carried.
    head.Changed = 0;
    return true;
}
