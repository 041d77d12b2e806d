#include "quonda/quotes/quoteregistry.h"

#include "quonda/basics/lookups.h"
#include "quonda/quotes/lastupdate.h"
#include "quonda/quotes/registerframe.h"

#include "basic/bisect.h"
#include "platform/codepage.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace quotes {

QuoteRegistry::QuoteRegistry(basics::BasicsTables& tables, Sender send, Hastener hasten)
    : tables(tables), send(std::move(send)), hasten(std::move(hasten))
{
}

QuoteRegistry::~QuoteRegistry()
{
    for (int i = 0; i < table.GetCount(); ++i)
        delete table.GetAt(i)->HisUsers;
}

_SINFO* QuoteRegistry::GetHInfo(uint16_t mExc, uint16_t sExc, std::u16string_view symbol, int32_t* index) const
{
    const std::string code = platform::toNarrow(symbol);
    int position = -1;
    _SINFO* info = tables.FindSymbolInfo(code.c_str(), mExc, sExc, &position);
    if (index != nullptr && info != nullptr)
        *index = position;
    return info;
}

_REGQUOTE* QuoteRegistry::RegSymbol(uint16_t mExc, uint16_t sExc, std::u16string_view symbol, uint16_t rType)
{
    return RegSymbol2(GetHInfo(mExc, sExc, symbol), rType);
}

// After a load from the cache, the first registration marks every loaded one to be dropped by
// the next commit unless it is registered again before it.
void QuoteRegistry::markLoaded()
{
    if (table.IsChanged())
        return;
    for (int i = 0; i < table.GetCount(); ++i)
        table.GetAt(i)->State = kRegToDrop;
    table.SetChanged();
}

void QuoteRegistry::bindRecords(_REGQUOTE* reg) const
{
    const uint16_t exch = static_cast<uint16_t>(reg->Exch);
    reg->Info = tables.FindSymbolInfo(reg->Code(), exch, reg->sExch);
    reg->Info2 = basics::FindSymbolInfo2(tables.sinfo2, reg->Code(), exch, reg->sExch);
}

_REGQUOTE* QuoteRegistry::addRegistration(_SINFO* info)
{
    _REGQUOTE* reg = table.Add();
    tableChanged();
    if (reg == nullptr)
        return nullptr;
    handles.insert(ToHandle(reg));
    reg->UseRooms();
    reg->HisUsers = new ListBase<_REGHIS*>();
    table.SetPart(-1, regpart::kCode, 0, info->Symbol.Text());
    reg->Exch = static_cast<int16_t>(info->Exch);
    reg->sExch = info->sExch;
    bindRecords(reg);
    const int32_t prcTp = reg->Info != nullptr ? reg->Info->PrcTp : info->PrcTp;
    for (int i = 0; i < tables.prctbl.GetCount(); ++i) {
        const _PRCTBL* p = tables.prctbl.GetAt(i);
        if (p->Exch == reg->Exch && p->PrcTp == prcTp) {
            reg->Decp = p->Dp;
            reg->PrcValue = p->FmtDeciamlPoint;
            break;
        }
    }
    reg->State = kRegCreated;
    return reg;
}

void QuoteRegistry::stampRegistration(_REGQUOTE* reg, const _SINFO* info) const
{
    for (int i = 0; i < tables.excInfo.GetCount(); ++i) {
        const _EXCINFODATE* e = tables.excInfo.GetAt(i);
        if (e->Exch == reg->Exch) {
            reg->ExcDate = e->AppDate;
            break;
        }
    }
    reg->Name = reinterpret_cast<const char*>(info->Name.data);
    if (reg->State == kRegToDrop)
        reg->State = kRegCreated; // registered again: kept by the next commit
    if (reg->Info == nullptr)
        bindRecords(reg);
}

_REGQUOTE* QuoteRegistry::RegSymbol2(_SINFO* info, uint16_t rType)
{
    if (info == nullptr)
        return nullptr;
    markLoaded();
    _REGQUOTE* reg = FindQuoteReg(info->Exch, info->sExch, info->Symbol.Text(), nullptr, true);
    if (reg == nullptr) {
        reg = addRegistration(info);
        if (reg == nullptr)
            return nullptr;
        // The table is sorted by code up to the new last record, which moves to its place.
        const int last = table.GetCount() - 1;
        const char* code = reg->Code();
        table.MoveLastTo(PartitionPoint(last, [&](int i) { return std::strcmp(table.GetAt(i)->Code(), code) <= 0; }));
        tableChanged();
    }
    stampRegistration(reg, info);
    return SendRegisterFrame(reg, rType, false);
}

int32_t QuoteRegistry::RegSymbolS(_SINFO* const* infos, int32_t count, uint16_t rType, _REGQUOTE** out)
{
    if (infos == nullptr || out == nullptr || count <= 0)
        return 0;
    markLoaded();
    for (int32_t i = 0; i < count; ++i) {
        out[i] = nullptr;
        if (infos[i] == nullptr)
            continue;
        out[i] = FindQuoteReg(infos[i]->Exch, infos[i]->sExch, infos[i]->Symbol.Text(), nullptr, true);
        if (out[i] != nullptr)
            stampRegistration(out[i], infos[i]);
    }
    bool added = false;
    for (int32_t i = 0; i < count; ++i) {
        if (out[i] != nullptr || infos[i] == nullptr)
            continue;
        // The same symbol twice in the array shares one new registration.
        for (int32_t k = 0; k < i && out[i] == nullptr; ++k)
            if (infos[k] == infos[i])
                out[i] = out[k];
        if (out[i] == nullptr) {
            out[i] = addRegistration(infos[i]);
            added = added || out[i] != nullptr;
        }
        if (out[i] != nullptr)
            stampRegistration(out[i], infos[i]);
    }
    if (added) {
        table.SortByCode();
        tableChanged();
    }
    int32_t sent = 0;
    sendingLater = true;
    for (int32_t i = 0; i < count; ++i) {
        if (out[i] == nullptr)
            continue;
        SendRegisterFrame(out[i], rType, false);
        ++sent;
    }
    sendingLater = false;
    return sent;
}

_REGQUOTE* QuoteRegistry::FindQuoteReg(uint16_t mExch, uint16_t sExch, const char* code, int* position,
                                       bool bothExchanges) const
{
    if (code == nullptr)
        return nullptr;
    // Binary search for the first record of the code, then its run.
    const int lo = PartitionPoint(table.GetCount(), [&](int i) { return std::strcmp(table.GetAt(i)->Code(), code) < 0; });
    for (int i = lo; i < table.GetCount(); ++i) {
        _REGQUOTE* r = table.GetAt(i);
        if (std::strcmp(r->Code(), code) != 0)
            break;
        if (static_cast<uint16_t>(r->Exch) != mExch || (bothExchanges && r->sExch != sExch))
            continue;
        if (position != nullptr)
            *position = i;
        return r;
    }
    return nullptr;
}

namespace {

// What an index slot keeps of a hash: the bits above those that choose the slot.
uint32_t hashTag(uint64_t h)
{
    return static_cast<uint32_t>(h >> 32);
}

// The index's hash of a main exchange and a code: eight bytes at a time, multiplied and folded.
uint64_t quoteHash(uint16_t mExch, std::string_view code)
{
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
    uint64_t h = (mExch + 1) * kMul ^ code.size();
    size_t at = 0;
    for (; at + 8 <= code.size(); at += 8) {
        uint64_t w;
        std::memcpy(&w, code.data() + at, 8);
        h = (h ^ w) * kMul;
        h ^= h >> 29;
    }
    // The last 1-7 bytes by fixed-size (possibly overlapping) loads: a copy of a variable
    // count into a word would have to wait for its byte stores before the word could be read.
    const size_t rest = code.size() - at;
    const auto* p = reinterpret_cast<const unsigned char*>(code.data() + at);
    uint64_t tail = 0;
    if (rest >= 4) {
        uint32_t first, last;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + rest - 4, 4);
        tail = first | static_cast<uint64_t>(last) << 32;
    } else if (rest > 0) {
        tail = p[0] | static_cast<uint64_t>(p[rest / 2]) << 8 | static_cast<uint64_t>(p[rest - 1]) << 16;
    }
    h = (h ^ tail) * kMul;
    // The slot is taken from the low bits, which a product draws only from the low bits of its
    // factors: fold the high half down and multiply again, so that every byte reaches them.
    h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 33);
}

} // namespace

// O(n) over the table, once after each change: registrations change rarely, quote frames for
// them come by the million.
void QuoteRegistry::rebuildIndex()
{
    size_t slotCount = 16;
    while (slotCount < static_cast<size_t>(table.GetCount()) * 2)
        slotCount *= 2;
    quoteIndex.assign(slotCount, IndexSlot{});
    for (int i = 0; i < table.GetCount(); ++i) {
        _REGQUOTE* r = table.GetAt(i);
        const std::string_view code = r->Code();
        const uint16_t exch = static_cast<uint16_t>(r->Exch);
        const uint64_t h = quoteHash(exch, code);
        if (findSlot(exch, code, h) != nullptr)
            continue; // the first in code order stays
        size_t at = h & (slotCount - 1);
        while (quoteIndex[at].reg != nullptr)
            at = (at + 1) & (slotCount - 1);
        IndexSlot& slot = quoteIndex[at];
        slot.hash = hashTag(h);
        slot.reg = r;
        slot.position = i;
        slot.exch = exch;
        slot.length = static_cast<uint8_t>(std::min(code.size(), IndexSlot::kInline + 1));
        std::memcpy(slot.code, code.data(), std::min(code.size(), IndexSlot::kInline));
    }
    indexStale = false;
    indexedCount = table.GetCount();
    ++indexGeneration;
}

const QuoteRegistry::IndexSlot* QuoteRegistry::findSlot(uint16_t mExch, std::string_view code, uint64_t h) const
{
    const size_t mask = quoteIndex.size() - 1;
    for (size_t at = h & mask;; at = (at + 1) & mask) {
        const IndexSlot& slot = quoteIndex[at];
        if (slot.reg == nullptr)
            return nullptr;
        if (slot.hash != hashTag(h) || slot.exch != mExch)
            continue;
        const bool same = code.size() <= IndexSlot::kInline
                              ? slot.length == code.size() && std::memcmp(slot.code, code.data(), code.size()) == 0
                              : slot.length > IndexSlot::kInline && code == std::string_view(slot.reg->Code());
        if (same)
            return &slot;
    }
}

_REGQUOTE* QuoteRegistry::FindForQuote(uint16_t mExch, std::string_view code, int* position)
{
    if (indexStale || indexedCount != table.GetCount())
        rebuildIndex();
    const IndexSlot* slot = nullptr;
    if (!foundAhead(mExch, code, slot))
        slot = findSlot(mExch, code, quoteHash(mExch, code));
    if (slot == nullptr)
        return nullptr;
    if (position != nullptr)
        *position = slot->position;
    return slot->reg;
}

void QuoteRegistry::FetchAhead(const QuoteKey* keys, int count)
{
    if (indexStale || indexedCount != table.GetCount())
        rebuildIndex();
    count = std::min(count, kAhead);
    uint64_t hashes[kAhead];
    const size_t mask = quoteIndex.size() - 1;
    for (int i = 0; i < count; ++i) {
        hashes[i] = quoteHash(keys[i].exch, keys[i].code);
        __builtin_prefetch(&quoteIndex[hashes[i] & mask]);
    }
    for (int i = 0; i < count; ++i) {
        const IndexSlot* slot = findSlot(keys[i].exch, keys[i].code, hashes[i]);
        ahead.found[i] = {keys[i].code.data(), slot};
        if (slot == nullptr)
            continue;
        // The record's first three lines (the slots, the counts, the holders and the last ids)
        // and the first two of the room of the frame's field table: the block starts on a line.
        const auto* block = reinterpret_cast<const char*>(slot->reg);
        const char* room = block + _REGQUOTE::RoomOffset(keys[i].kind);
        __builtin_prefetch(block);
        __builtin_prefetch(block + 64);
        __builtin_prefetch(block + 128);
        __builtin_prefetch(room);
        __builtin_prefetch(room + 64);
    }
    ahead.count = count;
    ahead.next = 0;
    ahead.generation = indexGeneration;
}

bool QuoteRegistry::foundAhead(uint16_t mExch, std::string_view code, const IndexSlot*& slot)
{
    if (ahead.generation != indexGeneration)
        return false;
    // The frames come in the order they were shown; one that was not resolved is passed over.
    for (int i = ahead.next; i < ahead.count; ++i) {
        if (ahead.found[i].code != code.data())
            continue;
        ahead.next = i + 1;
        slot = ahead.found[i].slot;
        // Whatever was found is checked again against the key: the bytes are the frame's own.
        if (slot != nullptr
            && !(slot->exch == mExch && slot->length == code.size() && code.size() <= IndexSlot::kInline
                 && std::memcmp(slot->code, code.data(), code.size()) == 0))
            return false;
        return slot != nullptr;
    }
    return false;
}

void QuoteRegistry::sendFrame(_REGQUOTE* reg, int kind, bool closing)
{
    const std::vector<uint8_t> frame = BuildRegisterFrame(reg->Code(), reg->Exch, reg->sExch, kind, closing);
    if (!closing)
        reg->State = kRegSent;
    ++framesSent;
    ++framesByCode[frameKey(static_cast<uint16_t>(reg->Exch), reg->Code())];
    if (send)
        send(frame.data(), static_cast<int>(frame.size()), sendingLater && !closing ? FrameOrder::Later : FrameOrder::Now);
}

std::string QuoteRegistry::frameKey(uint16_t mExch, std::string_view code)
{
    std::string key(1 + code.size(), '\0');
    key[0] = static_cast<char>(mExch & 0xFF);
    code.copy(key.data() + 1, code.size());
    return key;
}

int QuoteRegistry::FramesSentOf(uint16_t mExch, std::string_view code) const
{
    const auto found = framesByCode.find(frameKey(mExch, code));
    return found == framesByCode.end() ? 0 : found->second;
}

_REGQUOTE* QuoteRegistry::SendRegisterFrame(_REGQUOTE* reg, uint16_t kind, bool repeat)
{
    if (reg == nullptr)
        return nullptr;
    if (reg->Resend == 0) {
        if (kind == kBothKinds) {
            SendRegisterFrame(reg, 0, repeat);
            SendRegisterFrame(reg, 1, repeat);
        } else if (kind == 0 || kind == 1) {
            uint16_t& holders = reg->Holders(kind);
            if (!repeat && !sendingLater)
                heldAlone.insert(reg);
            if (!repeat && ++holders != 1) {
                if (hasten && !sendingLater) {
                    const std::vector<uint8_t> frame = BuildRegisterFrame(reg->Code(), reg->Exch, reg->sExch, kind, false);
                    hasten(frame.data(), static_cast<int>(frame.size()));
                }
                return reg;
            }
            sendFrame(reg, kind, false);
        }
        return reg;
    }
    // A re-registration or a pending close-all: send the kinds that have holders, each once.
    reg->Resend = 0;
    if (reg->Holders0 > 0 && reg->Holders1 > 0 && reg->Resent0 == 0 && reg->Resent1 == 0) {
        reg->Resent0 = reg->Resent1 = 1;
        SendRegisterFrame(reg, 0, true);
        SendRegisterFrame(reg, 1, true);
        return reg;
    }
    for (int k = 0; k < 2; ++k) {
        if (reg->Holders(k) > 0 && reg->Resent(k) == 0) {
            reg->Resent(k) = 1;
            SendRegisterFrame(reg, static_cast<uint16_t>(k), true);
            break;
        }
    }
    return reg;
}

bool QuoteRegistry::closeKind(_REGQUOTE* reg, int kind)
{
    uint16_t& holders = reg->Holders(kind);
    if (holders == 0)
        return false;
    if (--holders > 0)
        return false;
    if (reg->Holders0 == 0 && reg->Holders1 == 0)
        heldAlone.erase(reg);
    sendFrame(reg, kind, true);
    return true;
}

bool QuoteRegistry::IsRegistration(int64_t handle) const
{
    return handle != 0 && handles.contains(handle);
}

bool QuoteRegistry::CloseSymbol(_REGQUOTE* reg, uint16_t rType)
{
    if (reg == nullptr)
        return false;
    if (reg->Resend != 0) {
        reg->Resend = 0;
        if (reg->Holders0 > 0 || reg->Holders1 > 0) {
            reg->Holders0 = reg->Holders1 = 1;
            closeKind(reg, 0);
            closeKind(reg, 1);
        }
        return false;
    }
    switch (rType) {
    case 0:
    case 1:
        return closeKind(reg, rType);
    case kBothKinds:
        closeKind(reg, 0);
        closeKind(reg, 1);
        return false;
    default:
        sendFrame(reg, kNoKind, true);
        return true;
    }
}

int32_t QuoteRegistry::CloseSymbolAll()
{
    int32_t closed = 0;
    for (int i = 0; i < table.GetCount(); ++i) {
        _REGQUOTE* reg = table.GetAt(i);
        reg->Resend = 1;
        if (CloseSymbol(reg, kBothKinds))
            ++closed;
    }
    return closed;
}

void QuoteRegistry::ReRegisterExchange(int exchange)
{
    std::vector<_REGQUOTE*> regs;
    for (int i = 0; i < table.GetCount(); ++i) {
        _REGQUOTE* reg = table.GetAt(i);
        if (exchange == -1 || reg->Exch == exchange) {
            reg->Resent0 = reg->Resent1 = 0;
            regs.push_back(reg);
        }
    }
    // What windows show goes first; what only batches hold waits behind every other frame.
    const auto firstLater =
        std::stable_partition(regs.begin(), regs.end(), [this](const _REGQUOTE* reg) { return heldAlone.contains(reg); });
    for (auto at = regs.begin(); at != regs.end(); ++at) {
        _REGQUOTE* reg = *at;
        reg->Resend = 1;
        _SINFO* info = tables.FindSymbolInfo(reg->Code(), static_cast<uint16_t>(reg->Exch), reg->sExch);
        sendingLater = at >= firstLater;
        RegSymbol2(info, kBothKinds);
    }
    sendingLater = false;
}

std::vector<_REGQUOTE*> QuoteRegistry::ClearValues(int exchange, int subExchange, std::string_view commodity)
{
    std::vector<_REGQUOTE*> cleared;
    for (int i = 0; i < table.GetCount(); ++i) {
        _REGQUOTE* reg = table.GetAt(i);
        if (reg->Exch != exchange || (subExchange >= 0 && reg->sExch != subExchange))
            continue;
        if (!commodity.empty()) {
            const char* comn = reg->Info != nullptr ? reg->Info->Comn.Text() : nullptr;
            if (comn == nullptr || commodity != comn)
                continue;
        }
        for (int kind = 0; kind < 2; ++kind) {
            SettleLastUpdate(*reg, kind);
            EmptyFieldValues(reg->Field[kind], reg->FieldCount[kind]);
            EmptyFieldValues(reg->Last[kind], reg->LastCount[kind]);
        }
        cleared.push_back(reg);
    }
    return cleared;
}

int64_t QuoteRegistry::GetBasicsData(int32_t dataId, int32_t index) const
{
    auto pick = [index](const auto& t) -> int64_t {
        if (index == -1)
            return t.GetCount();
        return index >= 0 && index < t.GetCount() ? ToHandle(t.GetAt(index)) : 0;
    };
    switch (dataId) {
    case 1: return pick(tables.excInfo);
    case 2: return pick(tables.excName);
    case 3: return pick(tables.qtegrp);
    case 4: return pick(tables.xtime);
    case 5: return pick(tables.sinfo);
    case 6: return pick(tables.sinfo2);
    default: return 0;
    }
}

bool QuoteRegistry::Load(const std::string& path)
{
    std::vector<ListBase<_REGHIS*>*> lists;
    for (int i = 0; i < table.GetCount(); ++i)
        lists.push_back(table.GetAt(i)->HisUsers);
    if (!table.ReadFile(path))
        return false; // the table is as it was
    for (ListBase<_REGHIS*>* list : lists)
        delete list;
    heldAlone.clear();
    handles.clear();
    // The pointers of a loaded record belong to the run that saved it.
    for (int i = 0; i < table.GetCount(); ++i) {
        _REGQUOTE* reg = table.GetAt(i);
        reg->HisUsers = new ListBase<_REGHIS*>();
        bindRecords(reg);
        reg->Name = reg->Info != nullptr ? reinterpret_cast<const char*>(reg->Info->Name.data) : nullptr;
        // The file holds every last update whole; id lists are numbered anew in each run.
        reg->LastIds[0] = reg->LastIds[1] = reg->LastInTable = 0;
        reg->UseRooms();
        ShareFieldIndex(reg->Table(0));
        ShareFieldIndex(reg->Table(1));
        handles.insert(ToHandle(reg));
    }
    table.SortByCode();
    tableChanged();
    table.SetChanged(false);
    return true;
}

bool QuoteRegistry::Save(const std::string& path)
{
    // The file holds every last update whole and no id list number (they mean nothing to
    // another run): the next frame of a kind copies its records again.
    for (int i = 0; i < table.GetCount(); ++i) {
        _REGQUOTE* reg = table.GetAt(i);
        for (int kind = 0; kind < 2; ++kind) {
            SettleLastUpdate(*reg, kind);
            // Exactly the last update's records, none of an older frame.
            const size_t bytes = static_cast<size_t>(std::max(reg->LastCount[kind], 0)) * sizeof(_QTEFIELD);
            if (reg->Last[kind].Size() > bytes && bytes > 0)
                reg->Last[kind].Set(bytes, std::vector<uint8_t>(reg->Last[kind].data, reg->Last[kind].data + bytes).data());
        }
        reg->LastIds[0] = reg->LastIds[1] = 0;
    }
    table.RebuildMirrors();
    return table.WriteFile(path);
}

void QuoteRegistry::Commit()
{
    if (!table.IsChanged())
        return;
    for (int i = table.GetCount() - 1; i >= 0; --i) {
        _REGQUOTE* reg = table.GetAt(i);
        if (reg->State == kRegToDrop) {
            heldAlone.erase(reg);
            handles.erase(ToHandle(reg));
            delete reg->HisUsers;
            table.RemoveAt(i);
            tableChanged();
        }
    }
}

} // namespace quotes
