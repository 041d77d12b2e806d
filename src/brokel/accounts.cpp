// Logged accounts: the login answer (9-1), account messages and the host's account events.
#include "brokel/order_client.h"

#include <cstdio>

namespace brokel {

namespace {

char firstChar(const char* text) { return text ? text[0] : '\0'; }

int accountMessageCode(int subtype) {
    switch (subtype) {
    case 2: return 512;
    case 3: return 513;
    case 4: return 516;
    case 5: return 514;
    case 9: return 515;
    case 16: return 517;
    default: return 0;
    }
}

} // namespace

LoginAccount* OrderClient::findAccount(char type, std::string_view branch, std::string_view account) const {
    if (branch.empty() || account.empty()) return nullptr;
    for (const auto& a : accounts_) {
        if (branch != a->BranchNo || account != a->Account) continue;
        if (type == 0 || type == a->AccountType || ((type == 'T' || type == 'F') && a->AccountType == 'M'))
            return a.get();
    }
    return nullptr;
}

int OrderClient::onLoginAccount() {
    if (tags_.number(59) > 0) return kComplete;
    LoginAccount* account = findAccount(firstChar(tags_.text(48)), tags_.text(4), tags_.text(5));
    if (!account) {
        auto created = std::make_unique<LoginAccount>();
        copyField(created->BranchNo, tags_.text(4));
        copyField(created->Account, tags_.text(5));
        copyField(created->Id, tags_.text(28));
        copyField(created->Tag193, tags_.text(193));
        created->AccountType = firstChar(tags_.text(48));
        created->id_cmt = static_cast<int32_t>(tags_.number(31));
        created->Kind33 = firstChar(tags_.text(33));
        const LoginRecord login = loginRecord();
        if (login.accountType != ' ' && login.branch == created->BranchNo && login.account == created->Account)
            copyField(created->Password, login.password);
        account = created.get();
        accounts_.push_back(std::move(created));
    }
    account->LoginKinds = (account->LoginKinds & ~0xFF) | 1;
    return kIncomplete;
}

void OrderClient::fireAccountEvents() {
    fireConnectEvent(0, "Login Success.");
    int n = 1;
    for (std::size_t i = firstUnannounced_; i < accounts_.size(); ++i) {
        const LoginAccount& a = *accounts_[i];
        if (callbacks.account) callbacks.account(a.AccountType, a.BranchNo, a.Account, a.Name, a.Id, a.id_cmt);
        if (callbacks.main) {
            LoginAccountRecord record{};
            record.AccountType = a.AccountType;
            copyField(record.BranchNo, a.BranchNo);
            copyField(record.Account, a.Account);
            copyField(record.Name, a.Name);
            copyField(record.Id, a.Id);
            record.id_cmt = a.id_cmt;
            callbacks.main(1, 1, reinterpret_cast<int64_t>(&record), n++);
        }
    }
    if (callbacks.main) callbacks.main(1, 2, 0, -1);
    firstUnannounced_ = accounts_.size();
}

std::string OrderClient::accountText(const LoginAccount& r) const {
    char text[512];
    if (r.MsgIndex >= 0 && r.MsgIndex < handlerTexts_.size())
        std::snprintf(text, sizeof text, "AccountType@%c;BranchNo@%s;Account@%s;Id@%s;id_cmt@%d;Msg@%s", r.AccountType,
                      r.BranchNo, r.Account, r.Id, r.id_cmt, handlerTexts_.at(r.MsgIndex).text.c_str());
    else
        std::snprintf(text, sizeof text, "AccountType@%c;BranchNo@%s;Account@%s;Id@%s;id_cmt@%d", r.AccountType,
                      r.BranchNo, r.Account, r.Id, r.id_cmt);
    return text;
}

int OrderClient::onAccountMessage() {
    const int k = currentSubtype_;
    LoginAccount copy;
    copyField(copy.BranchNo, tags_.text(4));
    copyField(copy.Account, tags_.text(5));
    copyField(copy.Id, tags_.text(28));
    copy.AccountType = firstChar(tags_.text(48));
    copy.LoginKinds = k;
    copy.MsgIndex = -1;
    const std::string_view message = tags_.binaryText();
    if (tags_.has(26) && !message.empty()) {
        int index = handlerTexts_.find(message);
        if (index < 0) index = handlerTexts_.add(message, handlerTexts_.size());
        copy.MsgIndex = index;
    }
    accountMessages_.push_back(copy);
    if (k >= 2 && k <= 9 && accounts_.empty()) applyDisconnectRule();
    accountText_ = accountText(copy);
    if (callbacks.active) {
        callbacks.active(accountMessageCode(k), 9, k, accountText_.c_str());
        if (copy.MsgIndex >= 0) callbacks.active(1, 9, k, handlerTexts_.at(copy.MsgIndex).text.c_str());
    }
    return kHandled;
}

} // namespace brokel
