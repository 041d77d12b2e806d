/*
 * Asks the server for the members of quote groups, gathers the answers into the classify table,
 * and collects server messages into one record. RegClassify puts the group's address into the
 * request as a decimal handle and remembers it in asked; ResolveClassify accepts that handle back
 * only if it is remembered and still in the table. An answer may span several frames, so members
 * and current keep their values between calls until an xtime item stores them.
 * ResolveServerMessage fills message in the same item by item way, and both report through the
 * optional notice hook.
 */
#include "quonda/basics/classify.h"

#include "quonda/basics/xtime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace basics {

namespace {
// Item numbers as found in the low 32 bits of what read_ returns; the update time, item 7, stands
// as a literal in ResolveClassify.
enum Key : int { kCnt = 8, kSno = 22, kHid = 49, kMsgTp = 64, kMsgId = 65, kExprd = 66, kKUsrCn = 68, kSndd = 69,
                 kSbjId = 73, kSln = 74, kSbj = 75, kMln = 76, kMsg = 77 };
constexpr int kItemBuffer = 260;

// The 12 key bytes of a group: group type, sub group and group id.
struct GroupKey {
    int32_t grptp;
    int32_t sgrp;
    int32_t grpid;
};
// The whole struct is handed over as key bytes, so padding would put undefined bytes into the key.
static_assert(sizeof(GroupKey) == 12);
} // namespace

Classify::Classify(BasicsTables& tables, BasicsHost host, ItemReader reader)
    : t_(tables), host_(std::move(host)), read_(reader)
{
}

Classify::~Classify()
{
    // The walk treats the slots from MsgId to Msg as one row, so a member of another type must not
    // be put between them.
    for (_BUFSLOT* s = &message.MsgId; s <= &message.Msg; ++s)
        s->Free();
}

_LXTIME* Classify::entryOf(const _QTEGRP& group)
{
    const GroupKey key{group.GrpTp, group.SGrp, group.GrpId};
    return FindXTime(t_.xtime, 12, 14, group.Exch, &key, sizeof key);
}

_CLASSIFY* Classify::Find(const _QTEGRP& group) const
{
    for (int i = 0; i < t_.classify.GetCount(); ++i) {
        _CLASSIFY* c = t_.classify.GetAt(i);
        if (c->Exch == group.Exch && c->GrpTp == group.GrpTp && c->SGrp == group.SGrp && c->GrpId == group.GrpId)
            return c;
    }
    return nullptr;
}

int64_t Classify::RegClassify(int64_t hClassify)
{
    // Only a record of the working group table is a group.
    _QTEGRP* group = nullptr;
    // The handle is compared with the addresses of the records and not dereferenced, so a stale or
    // invented number just gives 0.
    for (int i = 0; i < t_.qtegrp.GetCount() && group == nullptr; ++i)
        if (reinterpret_cast<int64_t>(t_.qtegrp.GetAt(i)) == hClassify)
            group = t_.qtegrp.GetAt(i);
    if (group == nullptr)
        return 0;
    const _LXTIME* e = entryOf(*group);
    if (e->XTime != 0 && host_.notice)
        host_.notice(12, 14, hClassify, group->Exch);
    // Remembered before the request goes out, so that an answer arriving during send is already
    // accepted.
    asked.insert(hClassify);
    const std::string time = e->XTime != 0 ? FormatXTime(e->XTime, false) : std::string("0");
    char text[kItemBuffer];
    const int n = std::snprintf(text, sizeof text, "grptp=%d,sgrp=%d,grpid=%d,cpos=%lld,xtime=%s,qte=N,", group->GrpTp,
                                group->SGrp, group->GrpId, static_cast<long long>(hClassify), time.c_str());
    // The frame needs 4 bytes before the text and 2 after it, so n may be at most 254. snprintf
    // returns the full length even when it cuts the text, so a cut text is caught here too; the
    // handle is returned although nothing is sent.
    if (n <= 0 || n + 6 > kItemBuffer)
        return hClassify;
    uint8_t frame[kItemBuffer];
    frame[0] = 0xFF;
    frame[1] = 12;
    frame[2] = static_cast<uint8_t>(group->Exch);
    frame[3] = 14;
    std::memcpy(frame + 4, text, static_cast<size_t>(n));
    frame[4 + n] = 0xEF;
    frame[5 + n] = 0xFE;
    if (host_.send)
        host_.send(frame, n + 6);
    return hClassify;
}

void Classify::ResolveClassify(const uint8_t* frame, const uint8_t* type, int length)
{
    if (frame == nullptr || type == nullptr || type + 2 > frame + length)
        return;
    const char* pos = reinterpret_cast<const char*>(type + 2);
    const char* end = reinterpret_cast<const char*>(frame + length - 1);
    char value[kItemBuffer];
    while (pos < end) {
        const int key = static_cast<int>(read_(value, sizeof value, &pos, end, ',', 1) & 0xFFFFFFFF);
        switch (key) {
        case kHid: {
            const int64_t h = std::atoll(value);
            // Accepted only when a request carried it and it is still a group of the table.
            current = nullptr;
            // After a refused handle current stays null, which makes a following xtime item store
            // nothing.
            if (asked.count(h) != 0)
                for (int i = 0; i < t_.qtegrp.GetCount() && current == nullptr; ++i)
                    if (reinterpret_cast<int64_t>(t_.qtegrp.GetAt(i)) == h)
                        current = t_.qtegrp.GetAt(i);
            break;
        }
        case kCnt:
            // Only the text "1" starts a new list; with another count the members add to those of
            // earlier frames.
            if (std::strcmp(value, "1") == 0)
                members.clear();
            break;
        case kSno: {
            // Entries "main:sub:code:" each ended by '|'; an entry or part without its end is not taken.
            std::string v(value);
            size_t start = 0;
            // For "1:2:AB:|" the colons are at a = 1, b = 3 and c = 6, which gives main exchange
            // 1, sub exchange 2 and the code "AB". An entry without its third colon is skipped and
            // the next one is still read.
            for (size_t bar = v.find('|'); bar != std::string::npos; start = bar + 1, bar = v.find('|', start)) {
                const std::string entry = v.substr(start, bar - start);
                const size_t a = entry.find(':');
                const size_t b = a == std::string::npos ? a : entry.find(':', a + 1);
                const size_t c = b == std::string::npos ? b : entry.find(':', b + 1);
                if (c == std::string::npos)
                    continue;
                _SYMBASE ref{};
                ref.mExch = static_cast<uint16_t>(std::atoi(entry.substr(0, a).c_str()));
                ref.sExch = static_cast<uint16_t>(std::atoi(entry.substr(a + 1, b - a - 1).c_str()));
                const std::string code = entry.substr(b + 1, c - b - 1);
                std::memcpy(ref.Symbol, code.data(), std::min(code.size(), sizeof ref.Symbol - 1));
                members.push_back(ref);
            }
            break;
        }
        case 7: { // xtime
            // An empty list must not get as far as SetPart: a size of 0 makes a slot take its
            // source as NUL-terminated text. The time is left alone as well, so the earlier answer
            // stays in force.
            if (current == nullptr || members.empty())
                break;
            _LXTIME* e = entryOf(*current);
            // The previous time has to be saved before the new one overwrites it.
            e->AXTime = e->XTime;
            e->XTime = ParseXTime(value);
            e->Count = static_cast<int64_t>(members.size());
            t_.classify.SetChanged();
            int index = -1;
            // SetPart wants a position while Find gives a pointer, hence the second search.
            for (int i = 0; i < t_.classify.GetCount() && index < 0; ++i)
                if (t_.classify.GetAt(i) == Find(*current))
                    index = i;
            if (index < 0) {
                _CLASSIFY* c = t_.classify.Add();
                c->Exch = current->Exch;
                c->GrpTp = current->GrpTp;
                c->SGrp = current->SGrp;
                c->GrpId = current->GrpId;
                index = t_.classify.GetCount() - 1;
            }
            t_.classify.SetPart(index, 0, members.size() * sizeof(_SYMBASE), members.data());
            if (host_.notice)
                host_.notice(12, 14, reinterpret_cast<int64_t>(current), current->Exch);
            break;
        }
        default: break;
        }
    }
}

void Classify::ResolveServerMessage(const uint8_t* frame, const uint8_t* type, int length)
{
    if (frame == nullptr || type == nullptr || type + 2 > frame + length)
        return;
    const char* pos = reinterpret_cast<const char*>(type + 2);
    const char* end = reinterpret_cast<const char*>(frame + length - 1);
    char value[kItemBuffer];
    auto text = [&value](_BUFSLOT& s) { s.Set(0, value); }; // an empty value leaves it
    while (pos < end) {
        const int key = static_cast<int>(read_(value, sizeof value, &pos, end, ',', 1) & 0xFFFFFFFF);
        switch (key) {
        case kCnt:
            // atoi gives 0 for an empty value too; the second test keeps such an item from wiping
            // the message.
            if (std::atoi(value) == 0 && value[0] != 0) {
                for (_BUFSLOT* s = &message.MsgId; s <= &message.Msg; ++s)
                    s->Free();
                message.MsgTp = message.Sln = message.Mln = 0;
            } else if (std::atoi(value) == -1 && host_.notice) {
                host_.notice(12, 13, 0, 0);
            }
            break;
        case kMsgTp: message.MsgTp = std::atoi(value); break;
        case kSln: message.Sln = std::atoi(value); break;
        case kMln: message.Mln = std::atoi(value); break;
        case kMsgId: text(message.MsgId); break;
        case kExprd: text(message.Exprd); break;
        case kKUsrCn: text(message.KUsrCn); break;
        case kSndd: text(message.Sndd); break;
        case kSbjId: text(message.SbjId); break;
        case kSbj: text(message.Sbj); break;
        case kMsg: {
            // The old text is copied out first because Set replaces the bytes it lies in. Size()
            // leaves out the NUL, so "Hel" and "lo" join to 5 bytes, stored with length 6.
            std::string joined(message.Msg.Text(), message.Msg.Size());
            joined += value;
            if (!joined.empty())
                message.Msg.Set(joined.size(), joined.data());
            break;
        }
        default: break;
        }
    }
}

} // namespace basics
