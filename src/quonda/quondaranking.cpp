// The control's ranking (top-list) requests: registration frames built from records of the
// keyed record store, and the symbols of the ranking lists the server sent, which the store
// keeps under "012-012-<ranking id>...".
#include "quonda/quondactrl.h"

#include "platform/codepage.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace quonda {

using quotes::ToHandle;

namespace {

// Splits text at sep; empty parts are kept.
std::vector<std::string> Split(const std::string& text, char sep)
{
    // The loop ends only at the last part, so the result is never empty: "" gives one empty part,
    // and "a||b" gives "a", "" and "b".
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(sep, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

} // namespace

void CQuondaCtrl::bindRanking()
{
    bindMethod(quondactrl::kRegTopReq, &CQuondaCtrl::RegTopReq);
    bindMethod(quondactrl::kGetNexcTop, &CQuondaCtrl::GetNexcTop);
    bindMethod(quondactrl::kCloseTopReq, &CQuondaCtrl::CloseTopReq);
}

// Takes exc, ctype and cid from the record named by key, but xtime from the list stored for hid.
// Registering and closing differ only in the text's tail.
void CQuondaCtrl::sendTopFrame(const Bstr& key, uint32_t hid, bool registering)
{
    const std::string record = platform::toNarrow(key, platform::CP_ACP);
    // Values longer than the frame's fields (exc and ctype 6, cid and xtime 18 characters)
    // are cut there.
    auto field = [&](const std::string& k, const char* name, size_t limit) {
        // A missing field and an empty one both come back as an empty string, so one empty() test
        // covers both.
        const char* v = store_.GetField(k.c_str(), name);
        return v == nullptr ? std::string() : std::string(v).substr(0, limit);
    };
    const std::string exc = field(record, "exc", 6);
    const std::string ctype = field(record, "ctype", 6);
    const std::string cid = field(record, "cid", 18);
    std::string xtime = field("012-012-" + std::to_string(hid), "xtime", 18);
    // Without a stored time for this ranking the frame still goes out, with xtime=0.
    if (xtime.empty()) xtime = "0";
    if (exc.empty() || ctype.empty() || cid.empty()) return;

    char text[128];
    // The longest text is 88 characters (limits above, a ten-digit hid, the registering tail), so
    // it fits the buffer and n is its true length.
    const int n = std::snprintf(text, sizeof text, registering ? "ctype=%s,cid=%s,hid=%u,xtime=%s,qte=N,reg=1,"
                                                               : "ctype=%s,cid=%s,hid=%u,xtime=%s,reg=0,",
                                ctype.c_str(), cid.c_str(), hid, xtime.c_str());
    // exc is sent as one binary byte, not as text: "12" becomes 12, and only the low eight bits of
    // a larger number remain.
    std::vector<uint8_t> frame{0xFF, 12, static_cast<uint8_t>(std::atoi(exc.c_str())), 12};
    frame.insert(frame.end(), text, text + n);
    frame.push_back(0xEF);
    frame.push_back(0xFE);
    SendCmd(frame.data(), static_cast<int16_t>(frame.size())); // one above 260 bytes is not queued
}

// Returns 0 whether or not a frame was built, so the caller can't tell when the record lacked a
// field.
uint32_t CQuondaCtrl::RegTopReq(const Bstr& key, uint32_t hid)
{
    sendTopFrame(key, hid, true);
    return 0;
}

uint32_t CQuondaCtrl::CloseTopReq(const Bstr& key, uint32_t hid)
{
    sendTopFrame(key, hid, false);
    return 0;
}

// Returns the number of handles and writes the array's address to hInfoList. On 0 the caller's
// pointer is left unwritten.
int32_t CQuondaCtrl::GetNexcTop(uint32_t hid, uint64_t hInfoList)
{
    const std::string prefix = "012-012-" + std::to_string(hid);
    const char* keys = store_.FindKeys(prefix.c_str());
    std::vector<std::string> keyList;
    if (keys != nullptr) {
        for (const std::string& k : Split(keys, '\n')) {
            if (!k.empty()) keyList.push_back(k);
        }
    }
    std::vector<int64_t> handles;
    for (const std::string& k : keyList) {
        int length = 0;
        const uint8_t* body = store_.Get(k.c_str(), &length);
        if (body == nullptr) continue;
        const std::string text(reinterpret_cast<const char*>(body), static_cast<size_t>(length));
        // With "sno=1:2:AB|1:2:CD," the entries are "1:2:AB" and "1:2:CD". The closing comma is
        // required: without it the record is skipped.
        const size_t sno = text.find("sno");
        if (sno == std::string::npos) continue;
        const size_t eq = text.find('=', sno);
        if (eq == std::string::npos) continue;
        const size_t comma = text.find(',', eq);
        if (comma == std::string::npos) continue;
        for (const std::string& entry : Split(text.substr(eq + 1, comma - eq - 1), '|')) {
            const std::vector<std::string> parts = Split(entry, ':');
            // Also drops the empty entry a trailing '|' leaves.
            if (parts.size() < 3) continue;
            const auto exch = static_cast<uint16_t>(std::atoi(parts[0].c_str()));
            const auto sExch = static_cast<uint16_t>(std::atoi(parts[1].c_str()));
            handles.push_back(ToHandle(quotes_.GetHInfo(exch, sExch, platform::toWide(parts[2], platform::CP_ACP))));
        }
    }
    if (handles.empty() || hInfoList == 0) return 0;
    // The member keeps the array alive after the return. The next call that finds symbols replaces
    // it, so the caller must not free it or keep the pointer past that.
    topResult_ = std::move(handles);
    *reinterpret_cast<int64_t**>(static_cast<uintptr_t>(hInfoList)) = topResult_.data();
    return static_cast<int32_t>(topResult_.size());
}

} // namespace quonda
