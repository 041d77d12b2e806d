#include "quonda/quondactrl.h"

#include "quonda/networktype.h"
#include "platform/power_inhibit.h"

#include <QWidget>

#include "quonda/frame.h"
#include "quonda/requests.h"
#include "quonda/servertime.h"
#include "quonda/windows/findsymboldlg.h"
#include "quonda/windows/surveillancedlg.h"

#include "basic/ktregistry.h"
#include "platform/codepage.h"
#include "platform/keyhook.h"
#include "platform/messagebox.h"

#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <span>
#include <system_error>
#include <unistd.h>

namespace quonda {

using namespace platform;

namespace {

std::atomic<CQuondaCtrl*> g_instance{nullptr};

// The time of the last login sent by any control of the process, on the clock that measured
// it (times of another clock do not compare).
struct LastLogin {
    uint64_t clock = 0; // the serial of the clock
    int64_t ms = 0;
};
LastLogin g_lastLogin;

constexpr int kConnectTimeout = ETIMEDOUT;
constexpr int kLoginAccepted = 25;
constexpr const char* kLoginExtra = "dupfut=1,otc4=Y,";

int64_t nowSeconds()
{
    return static_cast<int64_t>(std::time(nullptr));
}

// The process-wide date-time record of GetServerTime: year, month, day of week, day, hour,
// minute, second, milliseconds.
struct ServerTimeRecord {
    uint16_t fields[8];
};
ServerTimeRecord g_serverTime;

} // namespace

// The control's hidden window: every message goes to the control.
class CQuondaCtrl::ControlWnd : public Wnd {
public:
    explicit ControlWnd(CQuondaCtrl& ctrl) : ctrl_(ctrl) {}

protected:
    LRESULT windowProc(UINT msg, WPARAM wParam, LPARAM lParam) override { return ctrl_.onMessage(msg, wParam, lParam); }

private:
    CQuondaCtrl& ctrl_;
};

CQuondaCtrl::CQuondaCtrl(TimerClock* clock)
    : wnd_(std::make_unique<ControlWnd>(*this)),
      reassembler_([this](const uint8_t* f, int n) { HandleFrame(f, n); },
                   [this](const FrameSpan* frames, int count) { LookAhead(frames, count); })
{
    g_instance = this;
    wnd_->setClock(clock);
    bindInterface();

    paths_ = makeQuondaPaths();
    history_.Files().SetRoot(paths_.dataRoot);

    if (!codec_.load(paths_.programFolder)) {
        messageBox(nullptr, toWide(codec_.error(), CP_UTF8), u"Load Wardex.dll Err", MB_ICONERROR);
    }
    // The last link is read first: the proxy question is asked for the quote host.
    const LastLink last = ReadLastLink(login_);
    hostAddress_ = last.host;
    if (last.portStored) port_ = last.port;
    networkType_ = ClassifyNetwork(ReadNetworkFacts(QString::fromStdU16String(hostAddress_), static_cast<uint16_t>(port_)));
    if (networkType_ == u"NoNetWork") {
        messageBox(nullptr, u"NoNetWork", u"", MB_ICONWARNING);
    }
    if (CreateDataDirs(paths_.dataRoot) != 0) {
        messageBox(nullptr, systemErrorText(errno), u"CreateDataDir Err", MB_ICONERROR);
    }
    SaveOsInfo(lang_, osVersion(), networkType_);

    if (log_.load(paths_.programFolder)) {
        log_.setLogPath(toNarrow(toWide(paths_.dataRoot, CP_UTF8), CP_ACP));
    }
    initBasics();

    // The window's life: the command and send queues are served every 100 ms.
    wnd_->setTimer(kTimerCommands, kQueueTickMs);
    wnd_->setTimer(kTimerSend, kQueueTickMs);
}

CQuondaCtrl::~CQuondaCtrl()
{
    eventsOn_ = false;
    destroying_ = true;
    // The windows first: the hook stops handing keys over and the monitor's worker ends.
    keyHook_.reset();
    findDlg_.reset();
    surveillance_.reset();
    wnd_->killTimer(kTimerCommands);
    wnd_->killTimer(kTimerSend);
    shutdown();
    CQuondaCtrl* self = this;
    g_instance.compare_exchange_strong(self, nullptr);
}

platform::Wnd& CQuondaCtrl::window()
{
    return *wnd_;
}

CQuondaCtrl* CQuondaCtrl::instance()
{
    return g_instance.load();
}

void CQuondaCtrl::shutdown()
{
    if (json_) json_->Close();
    CloseSymbolAll();
    Disconnect();
    if (receiver_.joinable()) receiver_.join();
    saveBasics();
    deleteDownloads();
    CloseServerCmdToFile();
    screenSaver_.reset();   // the screen saver and sleep are allowed again
    sleep_.reset();
    codec_.unload();
    log_.unload();
}

void CQuondaCtrl::deleteDownloads()
{
    std::error_code ec;
    const std::filesystem::path folder = paths_.dataRoot + "Quote/DownLoad/";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".ktd") std::filesystem::remove(entry.path(), ec);
    }
}

int CQuondaCtrl::WriteLog(const char* format, ...)
{
    if (!log_.bound()) return 0;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    log_.writeLine(text);
    return 1;
}

// ---- events ---------------------------------------------------------------------------------

void CQuondaCtrl::fireNotice(int32_t mainType, int32_t subType, int64_t objHandle, int32_t flag)
{
    if (firing()) fireEvent(quondactrl::kOnQuoteNotice, {Variant(mainType), Variant(subType), Variant(objHandle), Variant(flag)});
}

// ---- window messages ------------------------------------------------------------------------

LRESULT CQuondaCtrl::onMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    void* record = reinterpret_cast<void*>(static_cast<intptr_t>(lParam));
    switch (msg) {
    case WM_TIMER:
        switch (wParam) {
        case kTimerCommands: {
            QueueRecord r;
            while (commandQueue_.peek(r)) {
                runCommand(r);
                commandQueue_.pop();
            }
            break;
        }
        case kTimerSend: sendTick(); break;
        case kTimerWatchdog: watchdogTick(); break;
        case kTimerReconnect: reconnectTick(); break;
        case kTimerPacedLogin:
            wnd_->killTimer(kTimerPacedLogin);
            if (link_.connected() && loginConnection_ != connections_)
                commandQueue_.pushCopy(KT_CMD_LOGIN, &login_, sizeof login_);
            break;
        default: break;
        }
        return 0;
    case KT_MSG_TIMER:
        if (wParam == kTimerWatchdog) wnd_->setTimer(kTimerWatchdog, 10000);
        if (wParam == kTimerReconnect) wnd_->setTimer(kTimerReconnect, 5000);
        return 0;
    case KT_MSG_RECEIVED:
        pumpReceiveQueue();
        return 0;
    case KT_MSG_FINDKEY: {
        const auto* hook = static_cast<const FindKeyRecord*>(record);
        if (hook == nullptr) return 0;
        const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(static_cast<intptr_t>(hook->lParam));
        return key != nullptr && onFindKey(*key) ? 1 : 0;
    }
    case KT_MSG_NOTICE: {
        auto* n = static_cast<NoticeRecord*>(record);
        if (n == nullptr) return 0;
        fireNotice(n->MainType, n->SubType, n->ObjHandle, n->Flag);
        if (n->Flag == -1) std::free(reinterpret_cast<void*>(static_cast<intptr_t>(n->ObjHandle)));
        std::free(n);
        return 0;
    }
    case KT_MSG_QUOTE: {
        auto* q = static_cast<QuoteRecord*>(record);
        if (q == nullptr) return 0;
        if (firing()) fireEvent(quondactrl::kOnQuote, {Variant(q->hRegQuote), Variant(q->mType), Variant(q->sType)});
        std::free(q);
        return 0;
    }
    case KT_MSG_SYMCHANGE: {
        auto* s = static_cast<SymChangeRecord*>(record);
        if (s == nullptr) return 0;
        if (firing()) fireEvent(quondactrl::kOnSymbolChange, {Variant(s->hInfoPtr), Variant(s->Count), Variant(s->hWnd)});
        std::free(s);
        return 0;
    }
    case KT_MSG_CLOUDSYN: {
        auto* c = static_cast<CloudSynRecord*>(record);
        if (c == nullptr) return 0;
        // Fired whatever the event switch says; not while the control is being destroyed.
        if (!destroying_) fireEvent(quondactrl::kOnCloudsSyn, {Variant(c->Msg), Variant(c->pData), Variant(c->LongPtr)});
        std::free(c);
        return 0;
    }
    case KT_MSG_TICK:
    case KT_MSG_HISTORY: {
        auto* d = static_cast<DataRecord*>(record);
        if (d == nullptr) return 0;
        if (firing()) fireEvent(msg == KT_MSG_TICK ? quondactrl::kOnTick : quondactrl::kOnHistory, {Variant(d->hRegHis), Variant(d->pData)});
        std::free(reinterpret_cast<void*>(static_cast<intptr_t>(d->pData)));
        std::free(d);
        return 0;
    }
    case KT_MSG_CALLBACK: {
        auto* c = static_cast<CallbackRecord*>(record);
        if (c == nullptr) return 0;
        if (c->Function != nullptr) c->Function(c->Argument);
        std::free(c);
        return 0;
    }
    default:
        return 0;
    }
}

// ---- commands -------------------------------------------------------------------------------

void CQuondaCtrl::runCommand(const QueueRecord& record)
{
    switch (record.type) {
    case KT_CMD_CONNECT: commandConnect(false); break;
    case KT_CMD_RECONNECT: commandConnect(true); break;
    case KT_CMD_LOGIN:
        if (record.data != nullptr && record.length == static_cast<int32_t>(sizeof(_LOGININFO))) {
            commandLogin(*static_cast<const _LOGININFO*>(record.data));
        }
        break;
    case KT_CMD_SLINKOFF:
        commandLinkOff(record.data != nullptr && record.length > 0 ? *static_cast<const uint8_t*>(record.data) : 0);
        break;
    default: break;
    }
}

void CQuondaCtrl::closeLink()
{
    link_.close();
    if (receiver_.joinable()) {
        // It ends at once once its socket is shut, or, waiting for room, once told to stop.
        receiveQueue_.stopWriter();
        receiver_.join();
        receiveQueue_.resumeWriter();
    }
}

void CQuondaCtrl::commandConnect(bool reconnect)
{
    lastSentLength_ = 0;
    fireNotice(kNoticeLink, 1, 0, 0);
    monitorStatus(u"连接主机...");

    const bool advance = reconnect && !altInUse_ && lastConnectOk_;
    if (reconnect) altInUse_ = false;
    const std::string host = toNarrow(altInUse_ ? altAddress_ : hostAddress_, CP_ACP);

    // A link still up ends here; its receive thread reports the loss after this command.
    closeLink();
    std::vector<bool> tried(failoverPorts_.size(), false);
    int error = 0;
    bool first = true;
    for (;;) {
        error = link_.createSocket();
        if (error == 0) error = link_.connect(host, static_cast<uint16_t>(port_), first && advance);
        first = false;
        if (error == 0) break;
        // No answer on this port (time-out, or refused at once as loopback does): the next
        // port of the table not tried yet and not the one that just failed.
        if (error != kConnectTimeout && error != ECONNREFUSED) break;
        size_t next = 0;
        while (next < failoverPorts_.size() && (tried[next] || failoverPorts_[next] == port_)) {
            if (failoverPorts_[next] == port_) tried[next] = true;
            ++next;
        }
        if (next == failoverPorts_.size()) break;
        tried[next] = true;
        port_ = failoverPorts_[next];
    }

    if (error == 0) {
        const int handle = link_.receiveHandle();
        try {
            receiving_ = true;
            receiver_ = std::thread(&CQuondaCtrl::receiveThread, this, handle);
        } catch (const std::system_error& e) {
            receiving_ = false;
            if (handle >= 0) ::close(handle);
            messageBox(nullptr, systemErrorText(e.code().value()), u"Socket Err", MB_ICONERROR);
            link_.close();
            fireNotice(kNoticeLink, 3, 0, 0);
            monitorStatus(u"连接错误");
            lastConnectOk_ = false;
            return;
        }
        if (CreateDataDirs(paths_.dataRoot) != 0) {
            messageBox(nullptr, systemErrorText(errno), u"CreateDataDir Err", MB_ICONERROR);
        }
        linkClosed_ = false;
        ++connections_;
        fireNotice(kNoticeLink, 2, 0, 0);
        monitorStatus(u"连接成功");
        lastConnectOk_ = true;
        return;
    }
    link_.close();
    fireNotice(kNoticeLink, 3, 0, 0);
    monitorStatus(u"连接错误");
    lastConnectOk_ = false;
}

void CQuondaCtrl::commandLogin(const _LOGININFO& login)
{
    if (!link_.connected()) {
        altInUse_ = false;
        return;
    }
    if (codec_.makeLoginCommand == nullptr) return;
    char frame[kMaxClientFrame] = {};
    if (codec_.makeLoginCommand(&login, kLoginExtra, sizeof frame, frame) != 0) return;

    const TimerClock& clock = wnd_->clock();
    const int64_t now = clock.nowMs();
    if (g_lastLogin.clock == clock.serial() && now - g_lastLogin.ms < 4000) {
        // Too soon after the last login. On the same connection that login stands; on a link
        // made since (it dropped right after a login), this one is held until 4 s have passed,
        // or the new link would never be logged in.
        if (loginConnection_ != connections_)
            wnd_->setTimer(kTimerPacedLogin, static_cast<UINT>(4000 - (now - g_lastLogin.ms)));
        return;
    }
    g_lastLogin = {clock.serial(), now};
    loginConnection_ = connections_;

    loggedIn_ = false;
    clearReceiveQueue();
    clearSendQueue();
    lastHeardMs_ = now; // the new login's answers are awaited from here
    reassembler_.discard();
    wnd_->sendMessage(KT_MSG_TIMER, kTimerReconnect, 0);
    SendCmd(reinterpret_cast<const uint8_t*>(frame), static_cast<int16_t>(std::strlen(frame)));
}

void CQuondaCtrl::commandLinkOff(uint8_t closedByWatchdog)
{
    wnd_->killTimer(kTimerWatchdog);
    fireNotice(kNoticeLink, 4, closedByWatchdog, 0);
    qDebug("CQuondaCtrl::ThWndProc::KT_CMD_SLINKOFF");   // a debug trace: the host's log, not a terminal
    monitorStatus(u"脱机");
}

// ---- receiving ------------------------------------------------------------------------------

void CQuondaCtrl::queueLinkOff(uint8_t closedByWatchdog)
{
    commandQueue_.pushCopy(KT_CMD_SLINKOFF, &closedByWatchdog, 1);
}

void CQuondaCtrl::receiveThread(int handle)
{
    // Reads go straight into the receive queue; when it is full the thread waits there and
    // leaves the socket unread, so TCP flow control holds the server back.
    int n = 0;
    while (handle >= 0) {
        const std::span<uint8_t> room = receiveQueue_.beginWrite(QuoteTcpClient::kReceiveChunk);
        if (room.empty()) break; // the link is being closed
        n = link_.receive(handle, room.data(), static_cast<int>(room.size()));
        if (n <= 0) break;
        receiveQueue_.commitWrite(static_cast<size_t>(n));
        schedulePump();
    }
    if (handle >= 0) ::close(handle);
    // The link-closed flag tells the host whether the watchdog closed the link.
    const uint8_t closed = linkClosed_.exchange(false) ? 1 : 0;
    receivedFrames_ = 0;
    queueLinkOff(closed);
    receiving_ = false;
}

void CQuondaCtrl::schedulePump()
{
    if (!pumpPosted_.exchange(true)) {
        if (!wnd_->postMessage(KT_MSG_RECEIVED, 0, 0)) pumpPosted_ = false;
    }
}

void CQuondaCtrl::clearReceiveQueue()
{
    receiveQueue_.clear();
    pieceAt_ = 0;
    ++receiveClears_;
}

// Cuts the received chunks into 260-byte pieces, as they were read, and hands each to the
// reassembly. One turn runs for a few milliseconds at most, then gives the event loop its turn
// (paint, input, timers) and asks for the next: a link faster than the resolvers can no
// longer hold the window thread. The clock is read every few pieces: a piece holds several
// frames, so a turn overruns its budget by microseconds only.
void CQuondaCtrl::pumpReceiveQueue()
{
    if (pumping_) return; // a frame handler's nested event loop: the outer turn goes on
    pumping_ = true;
    constexpr auto kBudget = std::chrono::milliseconds(4);
    constexpr int kPiecesPerClockRead = 8;
    const auto deadline = std::chrono::steady_clock::now() + kBudget;
    const uint64_t clears = receiveClears_;
    int pieces = 0;
    bool spent = false;
    for (std::span<const uint8_t> chunk; !spent && !(chunk = receiveQueue_.front()).empty();) {
        while (pieceAt_ < chunk.size()) {
            const size_t count = std::min<size_t>(kSlotData, chunk.size() - pieceAt_);
            const uint8_t* piece = chunk.data() + pieceAt_;
            pieceAt_ += count;
            // The piece after next is fetched while this one is resolved.
            if (const size_t ahead = pieceAt_ + kSlotData; ahead < chunk.size())
                FrameReassembler::prefetchPiece(chunk.data() + ahead, std::min<size_t>(kSlotData, chunk.size() - ahead));
            reassembler_.pumpPiece(piece, static_cast<int>(count));
            if (receiveClears_ != clears) break; // emptied under us (a login sent meanwhile)
            if (++pieces % kPiecesPerClockRead == 0 && std::chrono::steady_clock::now() >= deadline) {
                spent = true;
                break;
            }
        }
        if (receiveClears_ != clears) break;
        if (pieceAt_ >= chunk.size()) {
            receiveQueue_.popFront();
            pieceAt_ = 0;
        }
    }
    pumping_ = false;
    // Whatever is left, or arrived while the last request was being served, gets a new one.
    pumpPosted_ = false;
    if (!receiveQueue_.empty()) schedulePump();
}

// ---- sending --------------------------------------------------------------------------------

int32_t CQuondaCtrl::SendCmd(const uint8_t* cmd, int16_t length)
{
    if (cmd == nullptr || length < 0 || length > kMaxClientFrame) return 0;
    auto* slot = static_cast<ReceiveSlot*>(std::calloc(1, sizeof(ReceiveSlot)));
    if (slot == nullptr) return 0;
    std::memcpy(slot->data, cmd, static_cast<size_t>(length));
    slot->count = static_cast<uint16_t>(length);
    sendQueue_.push(KT_CMD_FRAME, slot, sizeof(ReceiveSlot));
    return 0;
}

void CQuondaCtrl::queueQuoteFrame(const uint8_t* frame, int length, quotes::QuoteRegistry::FrameOrder order)
{
    if (frame == nullptr || length < 0 || length > kMaxClientFrame) return;
    auto* slot = static_cast<ReceiveSlot*>(std::calloc(1, sizeof(ReceiveSlot)));
    if (slot == nullptr) return;
    using Place = PendingQuoteFrames::Place;
    const Place place = pendingQuoteFrames_.add(frame, length, slot, order == quotes::QuoteRegistry::FrameOrder::Later);
    if (place == Place::Cancelled) {
        std::free(slot);
        return;
    }
    std::memcpy(slot->data, frame, static_cast<size_t>(length));
    slot->count = static_cast<uint16_t>(length);
    if (place == Place::Later) {
        laterQueue_.push(KT_CMD_FRAME, slot, sizeof(ReceiveSlot));
        return;
    }
    if (place == Place::AfterLater) moveLaterQueueAhead();
    sendQueue_.push(KT_CMD_FRAME, slot, sizeof(ReceiveSlot));
}

void CQuondaCtrl::hastenQuoteFrame(const uint8_t* frame, int length)
{
    bool all = false;
    ReceiveSlot* waiting = pendingQuoteFrames_.waitingLater(frame, length, all);
    if (waiting == nullptr) return;
    if (all) {
        moveLaterQueueAhead();
        return;
    }
    auto* slot = static_cast<ReceiveSlot*>(std::calloc(1, sizeof(ReceiveSlot)));
    if (slot == nullptr) return;
    std::memcpy(slot, waiting, sizeof(ReceiveSlot));
    pendingQuoteFrames_.movedAhead(waiting, slot);
    sendQueue_.push(KT_CMD_FRAME, slot, sizeof(ReceiveSlot));
}

// The later queue's frames, in their order, at the end of the send queue (the same blocks: the
// waiting frames keep pointing at them).
void CQuondaCtrl::moveLaterQueueAhead()
{
    QueueRecord r;
    while (laterQueue_.take(r))
        sendQueue_.push(r.type, r.data, r.length);
    pendingQuoteFrames_.allMovedAhead();
}

void CQuondaCtrl::clearSendQueue()
{
    sendQueue_.clear();
    laterQueue_.clear();
    pendingQuoteFrames_.clear();
}

// Sends up to 202 frames a tick, every 100 ms. With more than 200 waiting, the queue waits
// while the server has sent nothing for a second: a server that does not answer gets no more.
// (A server answers a registration on its next quote round, a few hundred milliseconds on, so
// silence between two ticks says nothing.) A queue of more than 500 is a long one: the host is
// told (notices 1, 2 with what is left after each tick, 3 when it is empty). So the two
// thousand registrations of a first window reach the server within a second or two; a server
// silent for 1.5 s on a long queue gets the ticks spaced to 1,500 ms until it answers.
void CQuondaCtrl::sendTick()
{
    if (!link_.connected()) {
        clearSendQueue();
        return;
    }
    const int waiting = sendQueueCount();
    const uint64_t received = link_.receivedBytes();
    const int64_t now = wnd_->clock().nowMs();
    const auto pace = [this](UINT period) {
        if (sendPeriod_ != period) wnd_->setTimer(kTimerSend, period);
        sendPeriod_ = period;
    };
    if (received != lastSeenReceived_ || waiting <= 200) {
        lastSeenReceived_ = received;
        lastHeardMs_ = now;
    }
    if (now - lastHeardMs_ >= kServerSilentMs) { // the server is not answering
        if (slowMode_ && now - lastHeardMs_ >= kSlowSendTickMs) pace(kSlowSendTickMs);
        return;
    }
    pace(kQueueTickMs);

    if (waiting > 500 && !slowMode_) {
        slowMode_ = true;
        // The host may wait in a modal loop inside this notice, until notice 3. A timer does
        // not fire again while its own handler runs: the send timer is armed anew, so that it
        // keeps ticking in that loop.
        wnd_->setTimer(kTimerSend, sendPeriod_);
        fireNotice(kNoticeSend, 1, waiting, 0);
    } else if (waiting <= 500 && slowMode_ && waiting == 0) {
        slowMode_ = false;
        fireNotice(kNoticeSend, 3, 0, 0);
    }

    QueueRecord r;
    // The send queue first; the later queue's batch registrations when it is empty.
    const auto next = [&]() -> LockedQueue* {
        if (sendQueue_.peek(r)) return &sendQueue_;
        if (laterQueue_.peek(r)) return &laterQueue_;
        return nullptr;
    };
    LockedQueue* from = nullptr;
    for (int frames = 0; frames < 202 && (from = next()) != nullptr;) {
        const auto* slot = static_cast<const ReceiveSlot*>(r.data);
        if (slot != nullptr) pendingQuoteFrames_.taken(*slot);
        // The slot of a cancelled frame is no frame: it takes no turn of the tick. (A window
        // rebuilt many times over would otherwise leave thousands of them in front of the
        // frames that wait.)
        if (slot != nullptr && PendingQuoteFrames::emptied(*slot)) {
            from->pop();
            continue;
        }
        ++frames;
        const int n = slot != nullptr && slot->count <= kMaxClientFrame ? slot->count : 0;
        // A request repeated before the server sent anything is sent once. Only an equal
        // frame counts: a shorter frame that matches the start of the last one is new.
        const bool repeat = n == lastSentLength_ && std::memcmp(slot->data, lastSent_, static_cast<size_t>(n)) == 0;
        if (slot != nullptr && n > 0 && !repeat) {
            std::memcpy(lastSent_, slot->data, static_cast<size_t>(n));
            lastSentLength_ = n;
            if (echo_ && firing()) {
                // The host sees the login frame without its text (it carries the password).
                std::string shown = redactedClientFrame(slot->data, n);
                fireEvent(quondactrl::kOnSendCmd, {Variant::byRef(shown.data()), Variant(static_cast<int32_t>(n))});
            }
            const int error = link_.send(slot->data, n);
            if (surveillance_) surveillance_->ShowSendCmd(slot->data, n);
            cmdLog_.write(1, slot->data, n, GetServerTime64());
            if (error != 0) {
                // The link is closed; its receive thread reports it lost. The rest of the
                // queue is dropped at the next tick.
                from->pop();
                break;
            }
        }
        from->pop();
    }
    if (slowMode_) fireNotice(kNoticeSend, 2, sendQueueCount(), 0);
}

// ---- timers ---------------------------------------------------------------------------------

// A link is dead when the server sent nothing for a whole interval, not when the window thread
// had no turn to read what it sent: on a busy machine the receive thread may have queued bytes
// that still wait for their pump when this tick comes. They are handed to the frame handler
// first (a login reply among them starts a new interval), and bytes that were waiting count as
// heard from the server even when they complete no frame yet.
void CQuondaCtrl::watchdogTick()
{
    const bool waiting = !receiveQueue_.empty();
    if (waiting) pumpReceiveQueue();
    if (receivedFrames_.load() == 0 && !waiting) {
        linkClosed_ = true;
        Disconnect();
    }
    receivedFrames_ = 0;
}

void CQuondaCtrl::reconnectTick()
{
    wnd_->killTimer(kTimerReconnect);
    if (loggedIn_) return;
    Disconnect();
    commandQueue_.push(KT_CMD_RECONNECT, nullptr, 0);
    commandQueue_.pushCopy(KT_CMD_LOGIN, &login_, sizeof login_);
}

// ---- dispatch methods -----------------------------------------------------------------------

bool CQuondaCtrl::ConnectServer(const Bstr& hostAddress, uint32_t hostPort)
{
    if (!hostAddress.empty()) {
        KtRegistry reg;
        altInUse_ = false;
        char16_t stored[260] = {};
        if (reg.Open(u"QuondaOCX\\LastLink") && reg.ReadString(u"HostAddress", stored, 260)) {
            if (hostAddress != stored) {
                reg.WriteString(u"AuxAddress", u"");
            } else {
                hostPort = useLastLink(reg, hostPort);
            }
        }
        hostAddress_ = hostAddress;
        port_ = hostPort;
    }
    commandQueue_.push(KT_CMD_CONNECT, nullptr, 0);
    return true;
}

// The host named the same server as the last accepted login. The address and port that link
// used are taken again only while that port is still one the host configures: the port it
// passes or one of the failover table. A stored port from settings that have changed since
// (a server moved to another port) would otherwise replace the configured one on every start
// and never reach the server. A failed last connect empties the stored address and port.
uint32_t CQuondaCtrl::useLastLink(KtRegistry& reg, uint32_t hostPort)
{
    char16_t aux[260] = {};
    char16_t port[260] = {};
    const bool hasAux = reg.ReadString(u"AuxAddress", aux, 260) && aux[0] != 0;
    const bool hasPort = reg.ReadString(u"HostPort", port, 260) && port[0] != 0;
    if (!lastConnectOk_) {
        if (hasAux) reg.WriteString(u"AuxAddress", u"");
        if (hasPort) reg.WriteString(u"HostPort", u"");
        return hostPort;
    }
    const uint32_t storedPort =
        hasPort ? static_cast<uint32_t>(std::strtoul(toNarrow(port, CP_UTF8).c_str(), nullptr, 10)) : hostPort;
    const bool configured = storedPort == hostPort ||
                            std::find(failoverPorts_.begin(), failoverPorts_.end(), storedPort) != failoverPorts_.end();
    if (!configured) return hostPort;
    if (hasAux) {
        altAddress_ = aux;
        altInUse_ = true;
    }
    return storedPort;
}

void CQuondaCtrl::Disconnect()
{
    wnd_->killTimer(kTimerReconnect);
    closeLink();
}

void CQuondaCtrl::LogServer(const std::optional<Bstr>& username, const std::optional<Bstr>& password,
                            const std::optional<Bstr>& software, const std::optional<Bstr>& ver,
                            const std::optional<Bstr>& company, const std::optional<Bstr>& branch)
{
    // Each text is cut to its field, keeping the terminating zero.
    auto put = [](char* field, size_t width, const std::optional<Bstr>& value) {
        if (!value) return;
        const std::string narrow = toNarrow(*value, CP_ACP);
        std::memset(field, 0, width);
        std::memcpy(field, narrow.data(), narrow.size() < width ? narrow.size() : width - 1);
    };
    put(login_.Username, sizeof login_.Username, username);
    put(login_.Password, sizeof login_.Password, password);
    put(login_.Software, sizeof login_.Software, software);
    put(login_.Ver, sizeof login_.Ver, ver);
    put(login_.Company, sizeof login_.Company, company);
    put(login_.Branch, sizeof login_.Branch, branch);
    if (!link_.connected()) commandQueue_.push(KT_CMD_CONNECT, nullptr, 0);
    commandQueue_.pushCopy(KT_CMD_LOGIN, &login_, sizeof login_);
    monitorStatus(u"登陆主机...");
}

int64_t CQuondaCtrl::GetServerTime64() const
{
    return nowSeconds() - serverTimeOffset_;
}

int64_t CQuondaCtrl::GetGreenwichTime64() const
{
    return GetServerTime64() - static_cast<int64_t>(timeZone_) * 3600;
}

int64_t CQuondaCtrl::GetServerTime()
{
    const std::time_t t = static_cast<std::time_t>(GetServerTime64());
    std::tm local{};
    localtime_r(&t, &local);
    const uint16_t values[8] = {static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
                                static_cast<uint16_t>(local.tm_wday),        static_cast<uint16_t>(local.tm_mday),
                                static_cast<uint16_t>(local.tm_hour),        static_cast<uint16_t>(local.tm_min),
                                static_cast<uint16_t>(local.tm_sec),         0};
    std::memcpy(g_serverTime.fields, values, sizeof values);
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(&g_serverTime));
}

int64_t CQuondaCtrl::GetData(int64_t, int32_t, int32_t)
{
    return 0; // declared by the interface; does nothing
}

int64_t CQuondaCtrl::GetHandle() const
{
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(this));
}

bool CQuondaCtrl::OpenServerCmdToFile(const Bstr& fileName, bool append, uint32_t)
{
    return cmdLog_.open(toNarrow(fileName, CP_UTF8), append);
}

bool CQuondaCtrl::CloseServerCmdToFile()
{
    return cmdLog_.close();
}

int32_t CQuondaCtrl::ResolveSerCmdUser(const uint8_t* cmd, int16_t length)
{
    if (cmd == nullptr || length <= 0) return 0;
    return HandleFrame(cmd, length);
}

// Texts of the keyed store as the host reads them: 8-bit in the system code page, then shown
// as Big5 in the user's Chinese script.
Bstr CQuondaCtrl::GetDataInfo(const Bstr& fmtKey, const Bstr& field, int32_t terminator, int32_t separator)
{
    const std::string key = toNarrow(std::u16string_view(fmtKey).substr(0, 263), CP_ACP);
    const std::string name = toNarrow(std::u16string_view(field).substr(0, 263), CP_ACP);
    const char* value = store_.GetField(key.c_str(), name.c_str(), static_cast<char>(terminator), static_cast<char>(separator));
    if (value == nullptr) return {};
    Bstr text = toWide(value, CP_ACP);
    return lang_.ConvertBig5ForDisplay(text);
}

Bstr CQuondaCtrl::FindKey(const Bstr& fmtKey)
{
    const std::string beginning = toNarrow(std::u16string_view(fmtKey).substr(0, 263), CP_ACP);
    Bstr text = toWide(store_.FindKeys(beginning.c_str()), CP_ACP);
    return lang_.ConvertBig5ForDisplay(text);
}

// ---- frames ---------------------------------------------------------------------------------

int CQuondaCtrl::HandleFrame(const uint8_t* frame, int length)
{
    lastSentLength_ = 0;
    // Only this thread counts (the receive thread only clears the count when its link ends, and
    // the watchdog only asks whether it is 0): a plain store spares a locked add per frame.
    receivedFrames_.store(receivedFrames_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    if (!isWholeFrame(frame, length)) {
        ++damagedFrames_;
        return 0;
    }
    length = frame[1];
    if (cmdLog_.isOpen()) cmdLog_.write(0, frame, length, GetServerTime64());
    const int type = mainTypeOffset(frame, length);
    if (type < 0 || type + 1 >= length - 1) {
        ++damagedFrames_;
        return 0;
    }
    const int mainType = frame[type];
    if (surveillance_) surveillance_->ShowServerCmd(frame + type, length);
    if (echo_ && mainType != 15 && firing()) {
        auto* copy = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(length) + 1));
        if (copy != nullptr) {
            std::memcpy(copy, frame, static_cast<size_t>(length));
            copy[length] = 0;
            fireEvent(quondactrl::kOnServerCmd, {Variant::byRef(copy), Variant(static_cast<int16_t>(length))});
            const bool dropped = copy[0] == 0;
            std::free(copy);
            if (dropped) return 0;
        }
    }
    if (resolvers_.resolve(frame, frame + type, length) != 0) return 0;
    switch (mainType) {
    case 14: loginReply(frame, type, length); break;
    case 15: fileTransfer(frame, type, length); break;
    case 16: serverTime(frame, type, length); break;
    default: storeFrame(frame, type, length); break;
    }
    return 0;
}

void CQuondaCtrl::loginReply(const uint8_t* frame, int type, int length)
{
    loggedIn_ = true;
    const int subType = frame[type + 1];
    // The text runs from the third byte after the main type up to the final byte.
    const int textStart = type + 3;
    const int textLength = length - 1 - textStart;
    if (subType == kLoginAccepted) {
        receivedFrames_ = 0;
        serverTimeFrames_ = 0;
        wnd_->sendMessage(KT_MSG_TIMER, kTimerWatchdog, 0);
        // On the 37th day with a login since the last full refresh the basics are fetched whole.
        if (SaveLastLink(hostAddress_, link_.addressInUse(), port_, login_)) ReUpdateBasicsData();

        uint8_t request[kMaxClientFrame];
        const int64_t since = resolvers_.updateTime ? resolvers_.updateTime(9, 15, 0) : 0;
        SendCmd(request, static_cast<int16_t>(BuildBasicsRequest(request, 0, since, kNoSubExchange, 15, false)));
        SendCmd(request, static_cast<int16_t>(BuildXTimeRequest(store_.GetField("009-013-end", "xtime"), request)));
        monitorStatus(u"登陆成功");
    } else {
        Disconnect();
    }
    char* text = nullptr;
    if (subType != kLoginAccepted && textLength > 0) {
        text = static_cast<char*>(std::malloc(static_cast<size_t>(textLength) + 1));
        if (text != nullptr) {
            std::memcpy(text, frame + textStart, static_cast<size_t>(textLength));
            text[textLength] = '\0';
        }
    }
    // The text is the host's to read during the event; the control frees it afterwards.
    fireNotice(kNoticeLogin, subType, static_cast<int64_t>(reinterpret_cast<intptr_t>(text)), -1);
    std::free(text);
}

void CQuondaCtrl::fileTransfer(const uint8_t* frame, int type, int length)
{
    const int subType = frame[type + 1];
    const int payloadStart = type + 4;
    const int payloadLength = length - 1 - payloadStart;
    const uint8_t* payload = frame + payloadStart;
    switch (subType) {
    case 7: {
        const int32_t size = download_.begin(payload, payloadLength > 0 ? payloadLength : 0, nowSeconds(), ++downloadCounter_);
        fireNotice(kNoticeTransfer, 7, size, 0);
        break;
    }
    case 8:
        if (download_.active()) fireNotice(kNoticeTransfer, 8, download_.append(payload, payloadLength), 0);
        break;
    case 9: {
        if (!download_.active()) break;
        if (!download_.complete()) {
            const int32_t announced = download_.announced();
            download_.reset();
            fireNotice(kNoticeTransfer, 10, announced, 0);
            break;
        }
        fireNotice(kNoticeTransfer, 9, download_.received(), 0);
        const std::string path = paths_.dataRoot + "Quote/DownLoad/" + download_.fileName();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) {
            messageBox(nullptr, systemErrorText(errno), u"Save GZip File Error", MB_ICONERROR);
            download_.reset();
            break;
        }
        const bool written = std::fwrite(download_.data().data(), 1, download_.data().size(), f) == download_.data().size();
        std::fclose(f);
        download_.reset();
        if (written) {
            // The frames inside go through a reassembly of their own, as if received.
            FrameReassembler inner([this](const uint8_t* p, int n) { HandleFrame(p, n); });
            replayGzipFile(path, [&inner](const uint8_t* p, int n) { inner.reassemble(p, n); });
        }
        std::error_code ec;
        std::filesystem::remove(path, ec);
        break;
    }
    default:
        break;
    }
}

void CQuondaCtrl::serverTime(const uint8_t* frame, int type, int length)
{
    if (serverTimeFrames_ != 0) return;
    const int start = type + 1;
    const auto server = parseServerTime(frame + start, length - 1 - start);
    serverTimeOffset_ = server ? nowSeconds() - *server : 0;
}

void CQuondaCtrl::storeFrame(const uint8_t* frame, int type, int length)
{
    const int mainType = frame[type];
    const int subType = frame[type + 1];
    const int bodyStart = type + 2;
    const int bodyLength = length - 1 - bodyStart;
    const int64_t result = store_.StoreFrame(frame + bodyStart, bodyLength > 0 ? bodyLength : 0, mainType, subType);
    if (result != 0) fireNotice(mainType, subType, mainType == 12 && subType == 12 ? result : 0, 0);
}

} // namespace quonda
