// Account replies: the login answer (9-1), account information (2-1), account messages (9-2 to
// 9-5, 9-9, 9-16), the account notice (9-22), the signing reset (9-13), authorized accounts (9-14)
// and the host's account events.
#include "brokel/order_client.h"

#include <cstdio>

namespace brokel {

namespace {

// Null and empty texts both come back as '\0', so a message without the field gives a zero account
// type.
char firstChar(const char* text) { return text ? text[0] : '\0'; }

// Turns the subtype of a class 9 message into the code passed to the active callback. The codes do
// not follow subtype order (4 gives 516 but 5 gives 514), so no offset can replace the table; an
// unlisted subtype gives 0.
int accountMessageCode(int subtype) {
    switch (subtype) {
    case 2: return 512;
    case 3: return 513;
    case 4: return 516;
    case 5: return 514;
    case 9: return 515;
    case 16: return 517;
    case 22: return 518;
    default: return 0;
    }
}

} // namespace

// Takes one account row of the login answer. A message with tag 59 above zero stores nothing and
// returns kComplete, which makes afterMessage send the initial queries and fire the account
// events; the other rows return kIncomplete after the account is linked to its authorized entry
// and group.
int OrderClient::onLoginAccount() {
    if (tags_.number(59) > 0) return kComplete;
    const char type = firstChar(tags_.text(48));
    LoginAccount* account = accountBook_.find(type, tags_.text(4), tags_.text(5));
    if (!account) {
        // The identity fields are read for a new account alone; a repeated row for a known account
        // changes nothing in it but the low byte of LoginKinds.
        auto created = std::make_unique<LoginAccount>();
        copyField(created->BranchNo, tags_.text(4));
        copyField(created->Account, tags_.text(5));
        copyField(created->Id, tags_.text(28));
        copyField(created->Tag193, tags_.text(193));
        created->AccountType = type;
        created->id_cmt = static_cast<int32_t>(tags_.number(31));
        created->Kind33 = firstChar(tags_.text(33));
        // The login's password goes just to the account it was given for, matched by branch and
        // account; a login record with a blank account type gives it to none.
        const LoginRecord login = loginRecord();
        if (login.accountType != ' ' && login.branch == created->BranchNo && login.account == created->Account)
            copyField(created->Password, login.password);
        account = &accountBook_.append(std::move(created));
    }
    // Sets the low byte to 1 and keeps the higher bits: 0x0203 becomes 0x0201.
    account->LoginKinds = (account->LoginKinds & ~0xFF) | 1;

    // The type is compared again after the lookup, so an entry of another account type is not
    // linked whatever findAuthorized matched.
    if (AuthorizedAccount* entry = accountBook_.findAuthorized(account->AccountType, account->BranchNo, account->Account);
        entry && entry->Record.AccountType == account->AccountType)
        entry->Logged = account;

    accountBook_.touchPair(tags_.text(77), tags_.text(4), tags_.text(5), type, tags_.text(68));

    if (!accountBook_.findGroup(tags_.text(77))) {
        AccountGroup group;
        copyField(group.GroupId, tags_.text(77));
        copyField(group.Tag78, tags_.text(78));
        copyField(group.BranchNo, tags_.text(75));
        copyField(group.Account, tags_.text(76));
        accountBook_.addGroup(group);
        // The group's trading account joins the tradable list once; when it is not logged, an
        // account that may trade for groups (id_cmt 8) stands in.
        if (!accountBook_.tradableHas(group.BranchNo, group.Account)) {
            // id_cmt is tested as a bit mask: 8 and 12 let the account stand in, 4 does not. If
            // neither account qualifies, the group adds nothing to the tradable list.
            if (LoginAccount* trader = accountBook_.findAnyType(group.BranchNo, group.Account))
                accountBook_.addTradable(trader);
            else if (account->id_cmt & 8)
                accountBook_.addTradable(account);
        }
    }
    return kIncomplete;
}

// Announces the login, then the accounts from firstUnannounced onward, then the end of the list.
// markAnnounced must stay after the loop, because the loop takes its starting point from the book.
void OrderClient::fireAccountEvents() {
    fireConnectEvent(0, "Login Success.");
    int n = 1;
    const auto& logged = accountBook_.logged();
    for (std::size_t i = accountBook_.firstUnannounced(); i < logged.size(); ++i) {
        const LoginAccount& a = *logged[i];
        if (callbacks.account) callbacks.account(a.AccountType, a.BranchNo, a.Account, a.Name, a.Id, a.id_cmt);
        if (callbacks.main) {
            // The record lives on the stack for one pass and its address travels as an integer, so
            // the host has to read it before the callback returns.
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
    // Step 2 with index -1 ends the list and is sent even when no account was new.
    if (callbacks.main) callbacks.main(1, 2, 0, -1);
    accountBook_.markAnnounced();
}

std::string OrderClient::accountText(const LoginAccount& r) const {
    // snprintf cuts the text to 511 characters, so a long message loses its tail here.
    char text[512];
    if (r.MsgIndex >= 0 && r.MsgIndex < handlerTexts_.size())
        std::snprintf(text, sizeof text, "AccountType@%c;BranchNo@%s;Account@%s;Id@%s;id_cmt@%d;Msg@%s", r.AccountType,
                      r.BranchNo, r.Account, r.Id, r.id_cmt, handlerTexts_.at(r.MsgIndex).text.c_str());
    else
        std::snprintf(text, sizeof text, "AccountType@%c;BranchNo@%s;Account@%s;Id@%s;id_cmt@%d", r.AccountType,
                      r.BranchNo, r.Account, r.Id, r.id_cmt);
    return text;
}

// The record of an account message or notice: its account and, when it carries one, the index of
// its message (tag 26) in the handler texts (added there when new).
LoginAccount OrderClient::messageRecord() {
    LoginAccount record;
    copyField(record.BranchNo, tags_.text(4));
    copyField(record.Account, tags_.text(5));
    copyField(record.Id, tags_.text(28));
    record.AccountType = firstChar(tags_.text(48));
    // -1 means no message; accountText and onAccountMessage both test for it before they read the
    // handler texts.
    record.MsgIndex = -1;
    const std::string_view message = tags_.binaryText();
    if (tags_.has(26) && !message.empty()) {
        int index = handlerTexts_.find(message);
        if (index < 0) index = handlerTexts_.add(message, handlerTexts_.size());
        record.MsgIndex = index;
    }
    return record;
}

// Stores the message, may drop the connection, then tells the host. Subtypes 2 to 9 that find the
// account book empty apply the disconnect rule first, so the host gets connect event -1 ahead of
// the active event; subtype 16 is exempt.
int OrderClient::onAccountMessage() {
    const int k = currentSubtype_;
    LoginAccount copy = messageRecord();
    copy.LoginKinds = k;
    accountBook_.addMessage(copy);
    if (k >= 2 && k <= 9 && accountBook_.empty()) applyDisconnectRule();
    accountText_ = accountText(copy);
    if (callbacks.active) {
        callbacks.active(accountMessageCode(k), 9, k, accountText_.c_str());
        // A second event with code 1 carries the message whole, free of the length limit of
        // accountText.
        if (copy.MsgIndex >= 0) callbacks.active(1, 9, k, handlerTexts_.at(copy.MsgIndex).text.c_str());
    }
    return kHandled;
}

// Unlike onAccountMessage, this neither adds the record to the account book nor considers a
// disconnect; the host just gets code 518.
int OrderClient::onAccountNotice() {
    const LoginAccount record = messageRecord();
    accountText_ = accountText(record);
    if (callbacks.active) callbacks.active(accountMessageCode(22), 9, 22, accountText_.c_str());
    return kHandled;
}

int OrderClient::onAccountInfo() {
    if (tags_.number(59) > 0) return kComplete;
    LoginAccount* account = accountBook_.find(firstChar(tags_.text(48)), tags_.text(4), tags_.text(5));
    if (!account) {
        auto created = std::make_unique<LoginAccount>();
        copyField(created->BranchNo, tags_.text(4));
        copyField(created->Account, tags_.text(5));
        created->AccountType = 'T';
        account = &accountBook_.insertFront(std::move(created));
    }
    // Empty tags are skipped, so an answer with some fields missing does not wipe values stored
    // earlier, such as the Id from the login row.
    const auto take = [this](int tag, auto& field) {
        if (*tags_.text(tag)) copyField(field, tags_.text(tag));
    };
    take(28, account->Id);
    // The text is tested, not the number, so an explicit 0 is stored while a missing tag keeps the
    // old value.
    if (*tags_.text(31)) account->id_cmt = static_cast<int32_t>(tags_.number(31));
    take(29, account->Name);
    take(40, account->Tag40);
    take(41, account->Tag41);
    take(61, account->Tag61);
    take(86, account->Tag86);
    return kHandled;
}

// Empties both signing texts of the account by ending them at their first character. An unknown
// account is passed over and still counts as handled.
int OrderClient::onSignReset() {
    if (LoginAccount* account = accountBook_.find(firstChar(tags_.text(48)), tags_.text(4), tags_.text(5))) {
        account->SignId[0] = '\0';
        account->SignSerial[0] = '\0';
    }
    return kHandled;
}

int OrderClient::onAuthorizedAccount() {
    if (tags_.number(59) > 0) {
        // The end of the list links entries whose account logged in before they arrived;
        // onLoginAccount links those whose account comes later, so both orders work.
        for (auto& entry : accountBook_.authorized())
            if (!entry.Logged)
                entry.Logged = accountBook_.find(entry.Record.AccountType, entry.Record.BranchNo, entry.Record.Account);
        return kComplete;
    }
    LoginAccount record;
    copyField(record.BranchNo, tags_.text(4));
    copyField(record.Account, tags_.text(5));
    copyField(record.Id, tags_.text(28));
    copyField(record.Name, tags_.text(29));
    record.AccountType = firstChar(tags_.text(48));
    AuthorizedAccount* entry = accountBook_.findAuthorized(record.AccountType, record.BranchNo, record.Account);
    // A repeated account keeps its first record, including name and id; just its Mark is reset.
    if (!entry) entry = &accountBook_.addAuthorized(record);
    entry->Mark = 0;
    return kHandled;
}

} // namespace brokel
