/*
 * Walks the control's group table and works on one chosen group. EnumClassify moves a cursor
 * through the table and hands out group addresses; a script sets one as Handle, UpDate turns that
 * group's member list into symbol addresses, RegClassify registers them and CloseClassify closes
 * them. These steps build on what earlier ones left in members_ and registrations_, so their order
 * matters. The field getters and GetClassifyInTag take an address of their own and leave that
 * state alone.
 */
#include "quonda/auxobjects/qtegrpaux.h"

#include "quonda/quotes/quoteregistry.h"

#include "platform/codepage.h"

#include <cstring>
#include <string>

namespace quonda {

using platform::Variant;

namespace {

// The number is taken as an address as it stands, so the getters need 0 or a group address such as
// EnumClassify returns.
const _QTEGRP* GroupOf(int64_t h)
{
    return reinterpret_cast<const _QTEGRP*>(static_cast<intptr_t>(h));
}

// The selection text's tags, each with its closing '|'.
std::vector<std::string> Tags(std::string set, bool& exclude)
{
    // "!A|B" sets exclude and gives the tags "A|" and "B|". Keeping the bar on each tag stops "A|"
    // from matching inside "AB|".
    exclude = !set.empty() && set[0] == '!';
    if (exclude) set.erase(0, 1);
    if (set.empty() || set.back() != '|') set.push_back('|');
    std::vector<std::string> tags;
    size_t start = 0;
    for (size_t bar; (bar = set.find('|', start)) != std::string::npos; start = bar + 1)
        tags.push_back(set.substr(start, bar - start + 1));
    return tags;
}

bool AnyTagIn(const std::vector<std::string>& tags, const char* sset)
{
    if (sset == nullptr) return false;
    for (const std::string& t : tags) {
        if (std::strstr(sset, t.c_str()) != nullptr) return true;
    }
    return false;
}

// One member entry of a class record: code, main and sub exchange.
#pragma pack(push, 1)
struct MemberEntry {
    char Code[20];
    uint16_t Exch;
    uint16_t sExch;
};
#pragma pack(pop)
// UpDate steps through raw bytes in units of this size; any padding would shift each entry after
// the first.
static_assert(sizeof(MemberEntry) == 24);

} // namespace

CQtegrpAux::CQtegrpAux()
{
    bindOcxHandle(qtegrpaux::kOcxHandle);
    bindMethod(qtegrpaux::kEnumClassify, &CQtegrpAux::EnumClassify);
    bindMethod(qtegrpaux::kGetGrpID, &CQtegrpAux::GetGrpID);
    bindMethod(qtegrpaux::kGetSgrp, &CQtegrpAux::GetSgrp);
    addProperty(qtegrpaux::kHandle, [this] { return Variant(handle_); }, [this](const Variant& v) {
        bool ok = false;
        const int64_t h = v.toInt64(&ok);
        // Only the address changes here: members_ keeps the earlier group's symbols until UpDate
        // reads the new group.
        if (ok) handle_ = h;
        return ok;
    });
    bindMethod(qtegrpaux::kUpDate, &CQtegrpAux::UpDate);
    addProperty(qtegrpaux::kSymCount, [this] { return Variant(SymCount()); }, nullptr);
    addProperty(qtegrpaux::kSymPtr, [this] {
        return Variant(classify_ != nullptr ? quotes::ToHandle(classify_->Symbols.data) : int64_t{0});
    }, nullptr);
    // The address points into members_ itself, so it holds only until UpDate refills the list;
    // SymCount gives the number of entries.
    addProperty(qtegrpaux::kHInfoPtr, [this] { return Variant(quotes::ToHandle(members_.data())); }, nullptr);
    bindMethod(qtegrpaux::kRegClassify, &CQtegrpAux::RegClassify);
    bindMethod(qtegrpaux::kCloseClassify, &CQtegrpAux::CloseClassify);
    bindMethod(qtegrpaux::kGetSset, &CQtegrpAux::GetSset);
    bindMethod(qtegrpaux::kGetFcode, &CQtegrpAux::GetFcode);
    bindMethod(qtegrpaux::kGetGrptp, &CQtegrpAux::GetGrptp);
    bindMethod(qtegrpaux::kGetExch, &CQtegrpAux::GetExch);
    bindMethod(qtegrpaux::kGetClassifyInTag, &CQtegrpAux::GetClassifyInTag);
}

int32_t CQtegrpAux::GetGrpID(int64_t h) { return h != 0 ? GroupOf(h)->GrpId : -1; }
int32_t CQtegrpAux::GetSgrp(int64_t h) { return h != 0 ? GroupOf(h)->SGrp : -1; }
Variant CQtegrpAux::GetSset(int64_t h) { return h != 0 ? text(GroupOf(h)->Sset) : Variant::null(); }
int32_t CQtegrpAux::GetFcode(int64_t h) { return h != 0 ? GroupOf(h)->FCode : 0; }
uint16_t CQtegrpAux::GetGrptp(int64_t h) { return static_cast<uint16_t>(h != 0 ? GroupOf(h)->GrpTp : 0); }
uint16_t CQtegrpAux::GetExch(int64_t h) { return static_cast<uint16_t>(h != 0 ? GroupOf(h)->Exch : 0); }

Variant CQtegrpAux::EnumClassify(bool moveFirst, const platform::Bstr& sSet, int64_t* hClassify)
{
    if (moveFirst) {
        cursor_ = 0;
        if (hClassify != nullptr) *hClassify = 0;
        return Variant::null();
    }
    if (hClassify != nullptr) *hClassify = 0;
    if (control() == nullptr) return Variant::null();
    const Kt_InfoSave<_QTEGRP>& table = control()->basicsTables().qtegrp;
    const int count = table.GetCount();
    if (!sSet.empty()) {
        bool exclude = false;
        const std::vector<std::string> tags = Tags(platform::toNarrow(sSet), exclude);
        // The loop stops on the match, not past it, because the code below still reads the group
        // at the cursor. Without a match the cursor reaches count, and the null name with address
        // 0 tells the caller that the walk is over.
        for (; cursor_ < count; ++cursor_) {
            const _QTEGRP* g = table.GetAt(cursor_);
            const char* sset = g->Sset.Empty() ? nullptr : g->Sset.Text();
            if (!exclude && AnyTagIn(tags, sset) && g->QteTp > 0) break;
            // When excluding, a group without tag text is taken whatever its QteTp; one with tag
            // text must carry none of the listed tags and have a nonzero QteTp.
            if (exclude && (sset == nullptr || (!AnyTagIn(tags, sset) && g->QteTp != 0))) break;
        }
    }
    Variant name = Variant::null();
    if (cursor_ < count) {
        const _QTEGRP* g = table.GetAt(cursor_);
        name = g->Cn.Empty() ? Variant(u"[Error]") : text(g->Cn);
        if (hClassify != nullptr) *hClassify = quotes::ToHandle(g);
        // Moves past the group just returned and any following ones with QteTp 0, so that the next
        // call does not start on them.
        ++cursor_;
        while (cursor_ < count && table.GetAt(cursor_)->QteTp == 0) ++cursor_;
    }
    return name;
}

void CQtegrpAux::UpDate()
{
    const _QTEGRP* g = group();
    if (g == nullptr || control() == nullptr) return;
    // Emptied only after the checks above, so a call without a group or control keeps the previous
    // members.
    members_.clear();
    const Kt_InfoSave<_CLASSIFY>& classes = control()->basicsTables().classify;
    const _CLASSIFY* found = nullptr;
    for (int i = 0; i < classes.GetCount() && found == nullptr; ++i) {
        const _CLASSIFY* c = classes.GetAt(i);
        if (c->Exch == g->Exch && c->GrpTp == g->GrpTp && c->SGrp == g->SGrp && c->GrpId == g->GrpId) found = c;
    }
    if (found == nullptr || found->Symbols.Size() == 0) return;
    // The division drops the NUL and any incomplete entry: 49 bytes give 2 entries of 24.
    const size_t entries = found->Symbols.Size() / sizeof(MemberEntry); // the length counts a NUL
    for (size_t i = 0; i < entries; ++i) {
        MemberEntry e;
        std::memcpy(&e, found->Symbols.data + i * sizeof e, sizeof e);
        // A code that fills all 20 bytes has no NUL, so the length is capped at the size of the
        // field.
        const std::string code(e.Code, strnlen(e.Code, sizeof e.Code));
        const int64_t h = control()->GetHInfo(e.Exch, e.sExch, platform::toWide(code), nullptr);
        // Symbols without a record are left out, so SymCount can be lower than the number of
        // entries, and positions in the two lists need not agree.
        if (h != 0) members_.push_back(h);
    }
    classify_ = found;
}

Variant CQtegrpAux::RegClassify()
{
    if (members_.empty() || control() == nullptr) return Variant();
    // Gives one slot per member in the same order, so SymCount is also the length of the returned
    // array. The address stays good until CloseClassify or another RegClassify; close first,
    // because assign overwrites the handles needed for closing.
    registrations_.assign(members_.size(), 0);
    for (size_t i = 0; i < members_.size(); ++i) registrations_[i] = control()->RegSymbol2(members_[i], 0);
    return Variant(quotes::ToHandle(registrations_.data()));
}

void CQtegrpAux::CloseClassify()
{
    // Closing needs members_ to be filled, so it has to happen before an UpDate that may empty the
    // list.
    if (members_.empty() || registrations_.empty() || control() == nullptr) return;
    for (const int64_t reg : registrations_) control()->CloseSymbol(reg, 0);
    // Forgetting the handles makes a second call return early and not close them twice.
    registrations_.clear();
}

int64_t CQtegrpAux::GetClassifyInTag(int64_t hSymbol, const platform::Bstr& tag)
{
    const auto* symbol = reinterpret_cast<const _SINFO*>(static_cast<intptr_t>(hSymbol));
    if (control() == nullptr || symbol == nullptr) return 0;
    const std::string wanted = platform::toNarrow(tag);
    const Kt_InfoSave<_QTEGRP>& table = control()->basicsTables().qtegrp;
    for (int i = 0; i < table.GetCount(); ++i) {
        const _QTEGRP* g = table.GetAt(i);
        if (g->Udlystk.Empty() || g->Sset.Empty()) continue;
        // "main:sub:code:..." - a field counts only when its ':' follows it.
        const std::string u = g->Udlystk.Text();
        std::string fields[3];
        size_t start = 0;
        // "1:-1:ABC:" gives 1, -1 and ABC. Without the last colon the third field stays empty, and
        // the group cannot match.
        for (int f = 0; f < 3; ++f) {
            const size_t colon = u.find(':', start);
            if (colon == std::string::npos) break;
            fields[f] = u.substr(start, colon - start);
            start = colon + 1;
        }
        if (fields[2].size() > 30) fields[2].resize(30);
        const int exch = std::atoi(fields[0].c_str());
        const int sExch = std::atoi(fields[1].c_str());
        // A sub exchange of -1 in the group's text accepts any sub exchange of the symbol. The
        // first group in table order that meets all conditions is returned.
        if (exch == symbol->Exch && !fields[2].empty() && fields[2] == symbol->Symbol.Text() &&
            std::strstr(g->Sset.Text(), wanted.c_str()) != nullptr && (sExch == -1 || sExch == symbol->sExch)) {
            return quotes::ToHandle(g);
        }
    }
    return 0;
}

} // namespace quonda
