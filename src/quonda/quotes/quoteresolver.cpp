#include "quonda/quotes/quoteresolver.h"

#include "platform/messagebox.h"
#include "quonda/quotes/lastupdate.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace quotes {

QuoteResolver::QuoteResolver(QuoteRegistry& registry, QuoteDecodeFn decode)
    : registry(registry), decode(decode),
      onError([](std::u16string_view text) { platform::messageBox(nullptr, text, u"", platform::MB_OK); }),
      log([](std::string_view line) { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); })
{
}

void QuoteResolver::reportDecodeError(std::string_view code)
{
    if (errorBoxOpen) {
        ++errorsWhileOpen;
        if (log)
            log(std::string("ResolveRT Err: quote frame of ") + std::string(code) + " not decoded while the error box is open ("
                + std::to_string(errorsWhileOpen) + " so far)");
        return;
    }
    if (!onError)
        return;
    // The box's own loop may deliver further frames before it returns.
    errorBoxOpen = true;
    struct Close {
        bool& open;
        ~Close() { open = false; }
    } close{errorBoxOpen};
    onError(u"ResolveRT Err");
}

void QuoteResolver::merge(_REGQUOTE* reg, int position, int kind, const _QTEFIELD* records, int32_t count,
                          int16_t& sType, uint8_t& feed)
{
    Kt_InfoSave<_REGQUOTE>& table = registry.Table();
    FieldTableRef fields = reg->Table(kind);
    if (ApplyFieldUpdates(fields, records, count, kind == 0 ? &feed : nullptr)) {
        sType = 1;
        // Every value is now in the table: the last update is the list of this frame's ids, its
        // block written only when someone reads it, in place. The usual frame carries the ids
        // of the last one; another is numbered (a few kinds of frames share a few lists) and
        // stays in the table too when the block has room for its records.
        const bool same = reg->LastIds[kind] != 0 && reg->LastCount[kind] == count && SameIds(reg->LastIds[kind], records, count);
        const uint8_t ids = same ? reg->LastIds[kind] : IdListOf(records, count);
        if (ids != 0 && reg->Last[kind].Size() >= static_cast<size_t>(count) * sizeof(_QTEFIELD)) {
            reg->LastIds[kind] = ids;
            reg->LastCount[kind] = count;
            reg->LastInTable = static_cast<uint8_t>(reg->LastInTable | (1u << kind));
            table.SetChanged();
            return;
        }
    } else {
        MergeFieldRecords(fields, records, count, false);
        _QTEFIELD* begin = reinterpret_cast<_QTEFIELD*>(reg->Field[kind].data);
        std::sort(begin, begin + reg->FieldCount[kind],
                  [](const _QTEFIELD& a, const _QTEFIELD& b) { return a.Id < b.Id; });
        BuildFieldIndex(fields);
        table.SetMirror(position, regpart::Field(kind), reg->Field[kind].length);
        table.SetMirror(position, regpart::Index(kind), reg->Index[kind].length);
        feed = 1;
        sType = 0;
    }
    // The last update is replaced by this frame's records as they came.
    _BUFSLOT& last = reg->Last[kind];
    const auto lengthBefore = last.length;
    const bool copied = count > 0 && last.Set(static_cast<size_t>(count) * sizeof(_QTEFIELD), records) != nullptr;
    if (count <= 0)
        last.Free();
    reg->LastCount[kind] = count;
    reg->LastInTable = static_cast<uint8_t>(reg->LastInTable & ~(1u << kind));
    reg->LastIds[kind] = copied ? IdListOf(records, count) : 0;
    // The table's mirror already holds the length when it did not change (most frames of a
    // symbol carry the same fields): one memory touch less per frame.
    if (last.length != lengthBefore)
        table.SetMirror(position, regpart::Last(kind), last.length);
    table.SetChanged();
}

int QuoteResolver::ResolveQuote(const uint8_t* frame, const uint8_t* type, int length, int kind, bool foreign)
{
    const int codeLength = static_cast<int>(type - frame) - 3;
    const int header = foreign ? 8 : 7;
    const int fieldBytes = length - header - codeLength;
    if (codeLength <= 0 || codeLength > 64 || fieldBytes < 0 || (kind != 0 && kind != 1)) {
        ++dropped;
        return 0;
    }
    int position = -1;
    const std::string_view code(reinterpret_cast<const char*>(frame + 3), static_cast<size_t>(codeLength));
    _REGQUOTE* reg = registry.FindForQuote(frame[2], code, &position);
    if (reg == nullptr || (reg->Holders0 == 0 && reg->Holders1 == 0) || decode == nullptr) {
        ++dropped;
        return 0;
    }
    // The registration's field table and its index lie in blocks of their own, rarely in the
    // cache with thousands of symbols: they are fetched while the frame decodes. (The last
    // update's block is written only by a frame whose ids differ from the last one's.)
    __builtin_prefetch(reg->Index[kind].data);
    __builtin_prefetch(reg->Field[kind].data);
    if (reg->Field[kind].Size() > 64)
        __builtin_prefetch(reg->Field[kind].data + 64);
    const uint8_t* data = type + (foreign ? 3 : 2);
    const int32_t decimals = foreign ? -1 : static_cast<int32_t>(type[1]);
    _QTEFIELD* records = nullptr;
    int32_t count = 0;
    if (decode(kind, decimals, data, static_cast<uint32_t>(fieldBytes), &records, &count) != 0) {
        ++dropped;
        reportDecodeError(code);
        return 0;
    }
    int16_t sType = 1;
    uint8_t feed = 0;
    merge(reg, position, kind, records, count, sType, feed);
    ++resolved;
    if (onQuote)
        onQuote(reg, kind == 0 ? 1 : 5, sType);
    if (kind == 0 && feed != 0 && onFeed)
        onFeed(reg);
    return 0;
}

} // namespace quotes
