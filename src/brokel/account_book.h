#pragma once
// The client's account lists: logged accounts (in arrival order), account messages, account
// pairs and groups, the tradable-account list, authorized accounts, and which logged accounts
// the host has been told of. Logged accounts live behind stable pointers: the other lists refer
// to them and lose the reference when the account leaves.

#include "brokel/login_account.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brokel {

struct AccountPair {
    char Tag77[10] = {};
    char BranchNo[10] = {};
    char Account[15] = {};
    char AccountType = 0;
    char Tag68[20] = {};
    int32_t Mark = 0;
};

struct AccountGroup {
    char GroupId[10] = {};
    char Tag78[20] = {};
    char BranchNo[10] = {};
    char Account[15] = {};
};

struct AuthorizedAccount {
    int32_t Mark = 0;
    LoginAccount Record;
    LoginAccount* Logged = nullptr;
};

class AccountBook {
public:
    // The account-type rule: a probe type of 0 matches any account, an equal type matches, and
    // 'T' or 'F' match an 'M' account.
    static bool typeMatches(char probe, char accountType);

    LoginAccount* find(char type, std::string_view branch, std::string_view account) const;
    // The first logged account with that branch and account, any type.
    LoginAccount* findAnyType(std::string_view branch, std::string_view account) const;
    LoginAccount& append(std::unique_ptr<LoginAccount> account);
    LoginAccount& insertFront(std::unique_ptr<LoginAccount> account);
    void remove(const LoginAccount* account);
    const std::vector<std::unique_ptr<LoginAccount>>& logged() const { return logged_; }
    bool empty() const { return logged_.empty(); }

    // Accounts not yet announced to the host, and marking them announced.
    std::size_t firstUnannounced() const { return firstUnannounced_; }
    void markAnnounced() { firstUnannounced_ = logged_.size(); }

    void addMessage(const LoginAccount& copy) { messages_.push_back(copy); }
    const std::vector<LoginAccount>& messages() const { return messages_; }

    // Finds the pair of the five values and clears its mark, or appends it.
    AccountPair& touchPair(std::string_view tag77, std::string_view branch, std::string_view account, char type,
                           std::string_view tag68);
    const std::vector<AccountPair>& pairs() const { return pairs_; }

    AccountGroup* findGroup(std::string_view groupId);
    void addGroup(const AccountGroup& group) { groups_.push_back(group); }
    const std::vector<AccountGroup>& groups() const { return groups_; }

    bool tradableHas(std::string_view branch, std::string_view account) const;
    void addTradable(LoginAccount* account) { tradable_.push_back(account); }
    const std::vector<LoginAccount*>& tradable() const { return tradable_; }

    AuthorizedAccount* findAuthorized(char type, std::string_view branch, std::string_view account);
    AuthorizedAccount& addAuthorized(const LoginAccount& record);
    const std::vector<AuthorizedAccount>& authorized() const { return authorized_; }
    std::vector<AuthorizedAccount>& authorized() { return authorized_; }

    void clear();

private:
    std::vector<std::unique_ptr<LoginAccount>> logged_;
    std::vector<LoginAccount> messages_;
    std::vector<AccountPair> pairs_;
    std::vector<AccountGroup> groups_;
    std::vector<LoginAccount*> tradable_;
    std::vector<AuthorizedAccount> authorized_;
    std::size_t firstUnannounced_ = 0;
};

} // namespace brokel
