// Session flow: login and logout bodies, the initial reference queries and the heartbeat.
#include "brokel/clock.h"
#include "brokel/order_client.h"
#include "brokel/secrets.h"
#include "brokel/tag_pairs.h"

#include <cstring>

namespace brokel {

namespace {

// Indexed by the login type, so the order is fixed: type 0, the login by id, sends a blank in tag
// 48 and type 2 sends 'F'.
constexpr char kLoginTypes[] = {' ', 'T', 'F', 'M', 'S'};
constexpr uint32_t kHeartbeatMaxLagMs = 100;

// A value that would end its pair or the frame early cannot be sent as it stands.
bool safeValue(std::string_view value) { return value.find_first_of(";,") == std::string_view::npos; }

} // namespace

// A null pointer becomes an empty string, because a std::string cannot be built from null.
// sendLogin then refuses an empty account or password but accepts an empty branch.
int OrderClient::login(int type, const char* branch, const char* account, const char* password, const char* host,
                       uint16_t port) {
    LoginRequest request;
    request.type = type;
    request.branch = branch ? branch : "";
    request.account = account ? account : "";
    request.password = password ? password : "";
    request.host = host ? host : "";
    request.port = port;
    return link_->login(request);
}

// Returns -2 for bad parameters, before any login state changes, -1 when the frame could not be
// built, else 0. A 0 says nothing yet about the server's answer.
int OrderClient::sendLogin(const LoginRequest& r) {
    debug(kDebugTrace, "MV_OrderLogin: Type=%d, BranchNo=%s, Account=%s, Password=%s, IP=%s, Port=%d", r.type,
          r.branch.c_str(), r.account.c_str(), std::string(kMask).c_str(), r.host.c_str(), r.port);
    // The range test must come before kLoginTypes is indexed. The host is not tested for
    // separators because it is not part of the body.
    if (r.type < 0 || r.type > 4 || r.account.empty() || r.password.empty() || !safeValue(r.branch) ||
        !safeValue(r.account) || !safeValue(r.password)) {
        fireConnectEvent(-2, "Login Parameter Error.");
        return -2;
    }
    const char typeChar = kLoginTypes[r.type];
    {
        // The fields change together under the lock, which is released before the frame is built.
        std::lock_guard lock(loginMutex_);
        login_.branch = r.branch;
        login_.account = r.account;
        login_.password = r.password;
        login_.id = r.account;
        login_.accountType = typeChar;
    }
    debug(kDebugTrace, "AcctType=%d, BranchNo=%s, Account=%s, Password=%s", typeChar, r.branch.c_str(),
          r.account.c_str(), std::string(kMask).c_str());

    std::string body = "1=9;2=1;";
    appendPair(body, "48", std::string(1, typeChar));
    // Type 0 identifies the user by tag 28 alone; the other types send branch and account in tags
    // 4 and 5.
    if (r.type == 0) {
        appendPair(body, "28", r.account);
    } else {
        appendPair(body, "4", r.branch);
        appendPair(body, "5", r.account);
    }
    appendPair(body, "47", r.password);
    appendPair(body, "97", versionText_);
    appendPair(body, "123", "GZ");
    appendPair(body, "96", softwareId_);
    appendPair(body, "190", link_->localAddress());
    // A login by id names its branch last, and only when it has one.
    if (r.type == 0 && !r.branch.empty()) appendPair(body, "4", r.branch);
    return buildFrame(std::move(body), true) ? 0 : -1;
}

// Closes the whole link without sending a logout body; the reason is set first so that it is in
// place when the socket closes.
int OrderClient::logout() {
    link_->setCloseReason(OrderLink::kCloseLogout);
    link_->closeSocket();
    // Reported after the reset: a listener never sees the lost link with the old session.
    resetSession();
    link_->dropPendingLogins();
    fireConnectEvent(-1, "Socket Disconnect.");
    return 0;
}

// Logs out one account and leaves the link open. Returns -2 when the account is not in the book.
int OrderClient::logoutAccount(char accountType, const char* branch, const char* account) {
    LoginAccount* found = findAccount(accountType, branch ? branch : "", account ? account : "");
    if (!found) return -2;
    std::string body = "1=9;2=11;";
    appendPair(body, "4", found->BranchNo);
    appendPair(body, "5", found->Account);
    appendPair(body, "48", std::string(1, found->AccountType));
    // The body must be complete before remove, since found points at the entry being removed. The
    // entry goes even when the result is -1.
    const bool queued = buildFrame(std::move(body), true);
    accountBook_.remove(found);
    return queued ? 0 : -1;
}

void OrderClient::sendInitialQueries() {
    reference_.beginExchCate();
    buildFrame(reference_.exchCateQuery(), true);
    buildFrame(reference_.fieldRefQuery(), true);
    for (auto& body : reference_.classTableQueries()) buildFrame(std::move(body), true);
    // Without a loaded table the serial is "0", the same value tickSerial gives when it holds
    // none.
    if (symbolsEnable == 1) buildFrame(formatRequest(14, nullptr, tradeInfo_ ? tradeInfo_->tickSerial() : "0"), true);
    buildFrame(formatRequest(10, nullptr, "20030101010101"), true);
}

int OrderClient::onHeartbeat() {
    // A heartbeat that waited in the receive queue says nothing reliable about the server's clock.
    if (takenTick_ - arrivalTick_ > kHeartbeatMaxLagMs) return kIncomplete;
    // Such a message is handed on before the date, time and clock offset are touched.
    if (tags_.number(261) > 0) return kTextForHost;
    serverDate_ = static_cast<int>(tags_.number(19));
    serverTime_ = static_cast<int>(tags_.number(20));
    if (tags_.has(263)) {
        serverHost_.assign(tags_.text(263));
        if (serverHost_.size() > 255) serverHost_.resize(255);
        if (callbacks.active) callbacks.active(519, 0, 0, "Host Name");
    }
    // HHMMSS to seconds: 93015 gives 9 * 3600 + 30 * 60 + 15 = 34215.
    const int serverSeconds = serverTime_ / 10000 * 3600 + serverTime_ / 100 % 100 * 60 + serverTime_ % 100;
    // Local minus server, so the offset is positive when the local clock is ahead.
    serverOffset_ = localNow().secondsOfDay() - serverSeconds;
    buildFrame("1=8;2=8;19=" + std::to_string(serverDate_) + ";20=" + std::to_string(serverTime_) + ";", false);
    return kIncomplete;
}

} // namespace brokel
