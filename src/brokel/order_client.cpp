#include "brokel/order_client.h"

#include "brokel/clock.h"
#include "brokel/profile.h"
#include "brokel/secrets.h"

#include "basic/langtext.h"

#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace brokel {

namespace {

std::atomic<int> g_debug{0};
std::mutex g_clientMutex;
std::unique_ptr<OrderClient> g_client;

constexpr std::size_t kDebugTextSize = 8192;
constexpr int kReplyTimerMs = 10;

std::string executableFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "./";
    std::string folder = exe.parent_path().string();
    if (folder.size() > 300) folder.resize(300);
    return folder + "/";
}

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    return folder;
}

// Destroys a client still present when the library is unloaded.
struct UnloadGuard {
    ~UnloadGuard() { destroyClient(); }
} g_unloadGuard;

} // namespace

OrderClient* client() {
    std::lock_guard lock(g_clientMutex);
    return g_client.get();
}

OrderClient& ensureClient() {
    std::lock_guard lock(g_clientMutex);
    if (!g_client) g_client = std::make_unique<OrderClient>();
    return *g_client;
}

void destroyClient() {
    std::unique_ptr<OrderClient> doomed;
    {
        std::lock_guard lock(g_clientMutex);
        doomed = std::move(g_client);
    }
}

void OrderClient::setDebug(int on) { g_debug = on & 0xFF; }
bool OrderClient::debugOn() { return g_debug != 0; }

OrderClient::OrderClient() : link_(std::make_unique<OrderLink>(*this)), cutter_(std::make_unique<wire::FrameCutter>()) {
    const LocalDateTime now = localNow();
    serverDate_ = now.date;
    serverTime_ = now.time;
    fillHandlerTable();
    buildStatusTexts();
    // The signer is looked for beside the program, by full path, never on the library search path.
    signer_ = std::make_unique<CertSigner>(executableFolder() + "libCertSigner.so");
}

OrderClient::~OrderClient() {
    callbacks.active = nullptr;
    link_->stop();
    replyTimer_.reset();
}

void OrderClient::init(const std::string& workFolder) {
    if (initialised_) return;
    workFolder_ = withSlash(workFolder.empty() ? executableFolder() : workFolder);
    std::error_code ec;
    std::filesystem::create_directories(workFolder_, ec);

    softwareId_ = readProfileString(executableFolder() + "Config.ini", "OrderInfo", "Software", "qqqqq", 259);
    for (const char* sub : {"Order", "Order/Config", "System", "Order/Symbols"})
        std::filesystem::create_directories(workFolder_ + sub, ec);

    versionText_ = readProfileString(workFolder_ + "Order/Config/Config.ini", "VersionInfo", "Version", "5.20160519");
    routineLog_.open(workFolder_);
    const LocalDateTime now = localNow();
    serverDate_ = now.date;
    serverTime_ = now.time;
    serverOffset_ = 0;

    // The reply timer lives on the calling (host) thread: every handler and callback it runs
    // reaches the host there.
    hostThread_ = std::this_thread::get_id();
    replyTimer_ = std::make_unique<QTimer>();
    replyTimer_->setTimerType(Qt::PreciseTimer);
    replyTimer_->callOnTimeout([this] { onReplyTimer(); });
    replyTimer_->start(kReplyTimerMs);

    initialised_ = true;
    loadReferenceFiles();
    link_->start();
}

void OrderClient::debug(int level, const char* format, ...) {
    if (!debugOn() || !callbacks.debug) return;
    char text[kDebugTextSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    callbacks.debug(level, text);
}

void OrderClient::frameSent(const std::string& logText) { routineLog_.write(RoutineLog::kSent, logText); }

void OrderClient::received() {
    // The host thread takes the bytes as soon as its event loop turns, not at the next timer
    // tick; one take is posted at a time. The timer stays: it applies resets from the link's
    // threads and takes anything a post missed.
    if (drainPosted_.exchange(true)) return;
    QMetaObject::invokeMethod(
        replyTimer_.get(),
        [this] {
            drainPosted_ = false;
            onReplyTimer();
        },
        Qt::QueuedConnection);
}

void OrderClient::fireConnectEvent(int code, const char* text) {
    if (callbacks.connect) callbacks.connect(code, text);
}

void OrderClient::resetSession() {
    link_->clearQueues();
    // The account and book state belongs to the host thread; a reset from one of the link's
    // threads is applied there before the next received byte is read.
    if (onHostThread()) resetHostState();
    else hostResetPending_ = true;
}

void OrderClient::resetHostState() {
    hostResetPending_ = false;
    accountBook_.clear();
    orderBook_.clear();
    positions_.clear();
    branchTexts_.clear();
    initialQueriesSent_ = false;
    resetReplyLists();
    cutter_->reset();
}

LoginRecord OrderClient::loginRecord() const {
    std::lock_guard lock(loginMutex_);
    return login_;
}

bool OrderClient::buildFrame(std::string body, bool log, const wire::SignatureParts* signature) {
    const int seconds = localNow().secondsOfDay() - serverOffset_;
    std::string frame;
    const wire::BuildError error = wire::buildFrame(body, seconds, signature, frame);
    if (error != wire::BuildError::None) {
        debug(kDebugParse, "Frame not built: %s: %s", wire::buildErrorText(error), maskBody(body).c_str());
        return false;
    }
    std::string logText;
    if (log) {
        const std::string masked = maskBody(body);
        debug(kDebugSent, "%s", masked.c_str());
        // The Sent log never holds a secret, not even scrambled: a frame with one is logged
        // as built around the masked body.
        logText = frame;
        if (masked != body) {
            std::string maskedBody = masked;
            wire::buildFrame(maskedBody, seconds, signature, logText);
        }
    }
    return link_->queueFrame(frame, std::move(logText));
}

void OrderClient::onReplyTimer() {
    if (hostResetPending_) resetHostState();
    ReceivedItem item;
    while (link_->takeReceived(item)) {
        arrivalTick_ = item.arrivalTick;
        takenTick_ = tickNow();
        readBytes(item.bytes.data(), item.bytes.size());
        if (hostResetPending_) resetHostState();
    }
}

void OrderClient::readBytes(const char* bytes, std::size_t count) {
    cutter_->feed(
        bytes, count, [this](const char* frame, std::size_t length) { handleFrame(frame, length); },
        [this](const char* why) { debug(kDebugParse, "Frame refused: %s", why); });
}

bool OrderClient::shouldLogReceived(const std::string& body) const {
    const std::size_t files = body.find("1=13;2=");
    if (files != std::string::npos) {
        const char first = files + 7 < body.size() ? body[files + 7] : '\0';
        return first == '1' || first == '3';
    }
    if (body.find(wire::kHeartbeatMark) != std::string::npos) return false;
    if (body.find("1=2;2=5;") != std::string::npos && body.find(";59=") == std::string::npos) return false;
    return true;
}

void OrderClient::handleFrame(const char* frame, std::size_t length) {
    link_->frameArrived();
    wire::ReceivedFrame received;
    const std::string why = wire::readFrame(frame, length, received);
    if (!why.empty()) {
        debug(kDebugParse, "Frame refused: %s", why.c_str());
        return;
    }
    if (shouldLogReceived(received.body)) {
        const std::string masked = maskBody(received.body);
        debug(kDebugReceived, "%s", masked.c_str());
        routineLog_.write(RoutineLog::kRecv, masked);
    }
    dispatch(received.body);
}

} // namespace brokel
