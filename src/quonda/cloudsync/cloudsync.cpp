/*
 * Runs one upload or download at a time over a socket. Upload sends the whole file from the
 * calling thread, while Download sends a single request. From then on receiveLoop, on its own
 * thread, queues the incoming bytes and posts a callback, and ParseStep on the window thread cuts
 * them into frames, applies the fields to t_ and fires the events. A frame with scnt -1, a server
 * error or an unreadable stream clears t_ and closes the link. receiveLoop then leaves its loop
 * and sets the state back to idle, and until that happens a new transfer is refused with event 15.
 */
#include "quonda/cloudsync/cloudsync.h"

#include "quonda/basics/xtime.h"
#include "quonda/quondactrl.h"
#include "quonda/quondamsg.h"
#include "quonda/textrecord.h"

#include "basic/md5.h"
#include "platform/codepage.h"

#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace quonda {

using namespace cloudsync;

namespace {

// Sub types (and main types) of the protocol.
enum : int {
    kCfgSys = 4097, kLogSys = 4098,
    kRcvCfgU = 8196, kRcvCfgD = 8198, kRcvLog = 8200,
};

// A main or sub type value ("cfgsys", "rcvcfgd", ...) by the cloud-sync key set; 0 when unknown.
int TypeCode(std::string v)
{
    for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const int code = KeyCode(v.c_str(), 1); // key set 2
    // A word the key set knows but whose code lies outside 4097 to 8200 counts as unknown.
    return code >= kCfgSys && code <= kRcvLog ? code : 0;
}

int32_t Int(const std::string& v)
{
    // Text without leading digits gives 0.
    return static_cast<int32_t>(std::strtol(v.c_str(), nullptr, 10));
}

std::string Narrow(const std::u16string& s)
{
    return platform::toNarrow(s, platform::CP_ACP);
}

std::filesystem::path LocalPath(const std::u16string& s)
{
    return std::filesystem::path(platform::toNarrow(s, platform::CP_UTF8));
}

// The caller's file name without its folder ('\' or '/').
std::string BaseName(const std::string& path)
{
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

struct ParseRequest {
    std::weak_ptr<CloudSync> sync;
};

void RunParse(void* argument)
{
    auto* request = static_cast<ParseRequest*>(argument);
    // The lock keeps the object alive while ParseStep runs; if it is already gone, only the
    // request is freed.
    if (auto sync = request->sync.lock()) sync->ParseStep();
    delete request;
}

// A parse request whose window went before it ran.
void DiscardParse(platform::UINT, platform::WPARAM, platform::LPARAM lParam)
{
    auto* record = reinterpret_cast<CallbackRecord*>(static_cast<intptr_t>(lParam));
    // The request came from new and the record from malloc, so each is released its own way.
    delete static_cast<ParseRequest*>(record->Argument);
    std::free(record);
}

} // namespace

CloudSync::~CloudSync()
{
    Stop();
}

void CloudSync::Stop()
{
    // Closing comes before the join: the receive thread leaves its loop only when Receive returns
    // 0 or less, so joining first would wait for the peer.
    link_.Close();
    if (receiver_.joinable() && receiver_.get_id() != std::this_thread::get_id()) receiver_.join();
}

void CloudSync::fire(uint16_t msg, int64_t pData, uint64_t longPtr)
{
    if (ctrl_ != nullptr) ctrl_->FireCloudsSyn(msg, pData, longPtr);
}

void CloudSync::closeLink()
{
    link_.Close(); // the receive thread sees the end and makes the object idle
}

bool CloudSync::connect()
{
    fire(5);
    // The previous receive thread must have ended before the queue is cleared and receiver_ is
    // assigned again; assigning over a std::thread that is still joinable terminates the process.
    // The join also ensures that the old loop has already made its last write to state_.
    Stop();
    queue_.clear();
    buffer_.clear();
    const std::string address = Narrow(host);
    if (link_.Create(AF_INET, SOCK_STREAM, 0) != 0 || link_.Resolve(address.c_str()) <= 0 || link_.Connect(port, 0) != 0) {
        link_.Close();
        fire(7);
        return false;
    }
    fire(6);
    // The captured pointer keeps the object alive until the loop returns.
    receiver_ = std::thread([self = shared_from_this()] { self->receiveLoop(); });
    return true;
}

bool CloudSync::send(const std::string& frame)
{
    if (link_.Send(frame.data(), static_cast<int>(frame.size()), 0) != 0) return false;
    // The address points into the caller's string, so it holds only while the event is handled.
    fire(4097, static_cast<int64_t>(frame.size()), reinterpret_cast<uintptr_t>(frame.data()));
    return true;
}

void CloudSync::receiveLoop()
{
    std::vector<char> buffer(kBufferSize);
    for (;;) {
        const int n = link_.Receive(buffer.data(), static_cast<int>(buffer.size()), 0);
        // A closed link and a receive error end the loop alike.
        if (n <= 0) break;
        // Queued before the callback is posted, so the parse finds the bytes. One ParseStep
        // empties the queue, and a later callback may then find nothing to do.
        queue_.pushCopy(1028, buffer.data(), n);
        CQuondaCtrl* ctrl = ctrl_;
        if (ctrl == nullptr) continue;
        auto* record = static_cast<CallbackRecord*>(std::malloc(sizeof(CallbackRecord)));
        record->Function = &RunParse;
        record->Argument = new ParseRequest{weak_from_this()};
        // When the message cannot be posted, no handler will run for it, so the record and its
        // request are freed at once.
        if (!ctrl->window().postMessage(KT_MSG_CALLBACK, 0, static_cast<platform::LPARAM>(reinterpret_cast<intptr_t>(record)),
                                        &DiscardParse))
            DiscardParse(KT_MSG_CALLBACK, 0, static_cast<platform::LPARAM>(reinterpret_cast<intptr_t>(record)));
    }
    link_.Close();
    state_ = kIdle;
}

void CloudSync::Upload(const std::u16string& compid, const std::u16string& softn, const std::u16string& user,
                       const std::u16string& fileName, bool log)
{
    if (state_ != kIdle) {
        fire(15);
        return;
    }
    std::ifstream in(LocalPath(fileName), std::ios::binary);
    if (!in) {
        fire(2);
        return;
    }
    // The whole file is read before the link is opened, so a file that cannot be opened causes no
    // connection.
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fire(1);
    t_ = Transfer{};
    if (!connect()) return;
    state_ = 0;
    const char* mt = log ? "logsys" : "cfgsys";
    const char* st = log ? "sndlog" : "sndcfgu";
    bool sent = send(BuildFrame({{"mt", mt}, {"st", st}, {"scnt", "0"}, {"compid", Narrow(compid)},
                                 {"softn", Narrow(softn)}, {"user", Narrow(user)},
                                 {"fn", BaseName(Narrow(fileName))}, {"fsize", std::to_string(content.size())}}));
    int counter = 1;
    for (size_t pos = 0; sent && pos < content.size(); ++counter) {
        // A file of 2500 bytes goes out as 1023, 1023 and 454, numbered 1, 2 and 3. An empty file
        // sends just the opening and closing frames.
        const size_t n = content.size() - pos < 1024 ? content.size() - pos : 1023;
        // dln has to stand before dt, because a reader of the frame needs the count to find the
        // end of the data.
        sent = send(BuildFrame({{"mt", mt}, {"st", st}, {"scnt", std::to_string(counter)}, {"dln", std::to_string(n)},
                                {"dt", content.substr(pos, n)}}));
        pos += n;
    }
    // The link stays open after this frame: the server's replies are still parsed, and the one
    // with scnt -1 closes it.
    if (sent) sent = send(BuildFrame({{"mt", mt}, {"st", st}, {"scnt", "-1"}}));
    if (!sent) {
        fire(7); // the link failed while sending: the upload did not go through
        closeLink();
    }
}

void CloudSync::Download(const std::u16string& compid, const std::u16string& softn, const std::u16string& user,
                         const std::u16string& fileName)
{
    if (state_ != kIdle) {
        fire(15);
        return;
    }
    t_ = Transfer{};
    t_.compid = Narrow(compid);
    t_.softn = Narrow(softn);
    t_.user = Narrow(user);
    // The local path is kept in UTF-8, while the texts meant for the server use the ANSI code
    // page.
    t_.fileName = platform::toNarrow(fileName, platform::CP_UTF8);
    if (!connect()) return;
    state_ = 1;
    if (!send(BuildFrame({{"mt", "cfgsys"}, {"st", "reqcfgd"}, {"compid", t_.compid}, {"softn", t_.softn}, {"user", t_.user}}))) {
        fire(7);
        closeLink();
    }
}

void CloudSync::ParseStep()
{
    QueueRecord r;
    while (queue_.peek(r)) {
        // Copied before pop, as the record's data is still in the queue's hands.
        buffer_.append(static_cast<const char*>(r.data), static_cast<size_t>(r.length));
        queue_.pop();
    }
    size_t consumed = 0;
    std::vector<FrameField> fields;
    for (;;) {
        size_t start = 0, end = 0;
        const ScanResult result = ScanFrame(std::string_view(buffer_).substr(consumed), fields, start, end);
        if (result == ScanResult::Damaged) {
            // A stream that cannot be followed ends the transfer.
            buffer_.clear();
            t_ = Transfer{};
            closeLink();
            return;
        }
        if (result == ScanResult::Incomplete) {
            if (buffer_.size() - consumed > kBufferSize) { // no frame fits: the peer is not speaking the protocol
                buffer_.clear();
                t_ = Transfer{};
                closeLink();
                return;
            }
            break;
        }
        for (const FrameField& f : fields) applyField(f);
        // end counts from consumed, so stray bytes in front of the frame are dropped together with
        // it.
        consumed += end;
        frameEnd();
    }
    if (consumed != 0) {
        // Fired before the erase, while the address still points at the parsed bytes.
        fire(4098, static_cast<int64_t>(consumed), reinterpret_cast<uintptr_t>(buffer_.data()));
        buffer_.erase(0, consumed);
    }
}

// Values stay in t_ from frame to frame, so a size given in the first frame still holds at the
// last. Empty texts do not overwrite the names or the message.
void CloudSync::applyField(const FrameField& f)
{
    const std::string& k = f.key;
    const std::string& v = f.value;
    if (k == "mt") t_.mt = TypeCode(v);
    else if (k == "st") t_.st = TypeCode(v);
    else if (k == "compid" && !v.empty()) t_.compid = v;
    else if (k == "softn" && !v.empty()) t_.softn = v;
    else if (k == "user" && !v.empty()) t_.user = v;
    else if (k == "msg" && !v.empty()) t_.msg = v;
    else if (k == "scnt") t_.scnt = Int(v);
    else if (k == "fsize") t_.fsize = Int(v);
    else if (k == "code") t_.code = Int(v);
    else if (k == "dln") {
        // The total is a running sum of the chunk counts until a trdsz field replaces it with the
        // server's own figure.
        t_.dln = Int(v);
        t_.total += t_.dln;
    } else if (k == "trdsz") t_.total = Int(v);
    else if (k == "xtime" && v.size() == 14) t_.xtime = basics::LocalTime(Int(v.substr(0, 8)), Int(v.substr(8)));
    else if (k == "md5") t_.md5 = v.substr(0, 35);
    else if (k == "dt") {
        // A chunk is held back until the next number arrives, so a chunk sent again under the same
        // number replaces the earlier one. With scnt 1 = A and scnt 2 = B, data becomes A when B
        // arrives; a second B changes only chunk, and finishDownload appends it. scnt must precede
        // dt in the frame for this to work.
        if (t_.scnt > 1 && t_.scnt != t_.lastScnt) {
            t_.data += t_.chunk;
            t_.lastScnt = t_.scnt;
        }
        t_.chunk = v;
    }
    // "fn" names the file on the server's side; the download goes to the caller's file only.
}

void CloudSync::frameEnd()
{
    if (t_.code != 0) {
        // A named local, so that the text outlives the event that carries its address.
        const std::u16string text = platform::toWide(t_.msg, platform::CP_ACP);
        fire(14, t_.code, t_.msg.empty() ? 0 : reinterpret_cast<uintptr_t>(text.c_str()));
        t_ = Transfer{};
        closeLink();
        return;
    }
    const bool upload = t_.st == kRcvCfgU || t_.st == kRcvLog;
    const bool download = t_.st == kRcvCfgD;
    if (upload || download) {
        // The first frame reports the file size, a data frame the bytes so far, and the last frame
        // its time and then the size.
        if (t_.scnt == 0) fire(upload ? 8 : 11, t_.fsize);
        else if (t_.scnt > 0) fire(upload ? 9 : 12, t_.total);
        else if (t_.scnt == -1) {
            fire(26, t_.xtime);
            fire(upload ? 10 : 13, t_.fsize);
        }
    }
    if (t_.scnt != -1) return;
    // Must run before t_ is reset, as the data, digest and file name are read from it.
    if (t_.mt == kCfgSys && download) finishDownload();
    t_ = Transfer{};
    closeLink();
}

void CloudSync::finishDownload()
{
    // The last chunk is still held back at this point, since no later number came to push it into
    // data.
    t_.data += t_.chunk;
    t_.chunk.clear();
    // Only a complete file whose digest the server vouches for replaces the old one.
    if (t_.fsize < 0 || static_cast<size_t>(t_.fsize) > t_.data.size() || t_.md5.size() < 32) {
        fire(27);
        return;
    }
    const std::string content = t_.data.substr(0, static_cast<size_t>(t_.fsize));
    uint8_t digest[16];
    MD5Compute(content.data(), content.size(), digest);
    char hex[33];
    // Each step writes two digits and a null that the next pair overwrites; the last null lands at
    // index 32, the end of hex.
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    if (t_.md5 != hex) {
        fire(27);
        return;
    }
    const std::filesystem::path target(t_.fileName);
    std::filesystem::path temp = target;
    // The temporary file lies in the target's own folder, so the rename does not cross file
    // systems.
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // A failed open, write or flush shows up here, because the stream keeps its error state.
        // On success the end of the block closes the file before it is renamed.
        if (!out.flush()) {
            out.close();
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            fire(4);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        fire(4);
        return;
    }
    fire(3);
}

} // namespace quonda
