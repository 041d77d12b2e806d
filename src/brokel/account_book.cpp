/*
 * Holds the logged accounts and the lists kept around them. logged_ owns the accounts, while
 * tradable_ and authorized_ refer to them by plain pointers, so an account has to leave through
 * remove or clear, which also drop those pointers. firstUnannounced_ is an index into logged_:
 * markAnnounced moves it to the end, and removing an account before it moves it back by one.
 */
#include "brokel/account_book.h"

#include <algorithm>

namespace brokel {

// The rule has a direction: 'T' finds an 'M' account, but 'M' does not find a 'T' account.
bool AccountBook::typeMatches(char probe, char accountType) {
    return probe == 0 || probe == accountType || ((probe == 'T' || probe == 'F') && accountType == 'M');
}

LoginAccount* AccountBook::find(char type, std::string_view branch, std::string_view account) const {
    if (branch.empty() || account.empty()) return nullptr;
    // The first match wins, so an account put in by insertFront is preferred to later ones.
    for (const auto& a : logged_)
        if (branch == a->BranchNo && account == a->Account && typeMatches(type, a->AccountType)) return a.get();
    return nullptr;
}

LoginAccount* AccountBook::findAnyType(std::string_view branch, std::string_view account) const {
    return find(0, branch, account);
}

LoginAccount& AccountBook::append(std::unique_ptr<LoginAccount> account) {
    logged_.push_back(std::move(account));
    return *logged_.back();
}

LoginAccount& AccountBook::insertFront(std::unique_ptr<LoginAccount> account) {
    logged_.insert(logged_.begin(), std::move(account));
    // The accounts already announced keep their place in the count; the newcomer is not one.
    if (firstUnannounced_ > 0) ++firstUnannounced_;
    return *logged_.front();
}

void AccountBook::remove(const LoginAccount* account) {
    for (std::size_t i = 0; i < logged_.size(); ++i) {
        if (logged_[i].get() != account) continue;
        // With firstUnannounced_ at 3, removing index 1 makes it 2, so the account that was next
        // to announce still is.
        if (i < firstUnannounced_) --firstUnannounced_;
        // The pointers go before the erase below, which destroys the account; the argument must
        // not be used after that.
        std::erase(tradable_, account);
        for (auto& entry : authorized_)
            if (entry.Logged == account) entry.Logged = nullptr;
        logged_.erase(logged_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

// The returned reference holds only until another pair is appended, which may move the vector's
// elements.
AccountPair& AccountBook::touchPair(std::string_view tag77, std::string_view branch, std::string_view account,
                                    char type, std::string_view tag68) {
    for (auto& p : pairs_) {
        if (tag77 == p.Tag77 && branch == p.BranchNo && account == p.Account && type == p.AccountType &&
            tag68 == p.Tag68) {
            p.Mark = 0;
            return p;
        }
    }
    AccountPair p;
    copyField(p.Tag77, tag77);
    copyField(p.BranchNo, branch);
    copyField(p.Account, account);
    p.AccountType = type;
    copyField(p.Tag68, tag68);
    pairs_.push_back(p);
    return pairs_.back();
}

AccountGroup* AccountBook::findGroup(std::string_view groupId) {
    for (auto& g : groups_)
        if (groupId == g.GroupId) return &g;
    return nullptr;
}

bool AccountBook::tradableHas(std::string_view branch, std::string_view account) const {
    return std::any_of(tradable_.begin(), tradable_.end(), [&](const LoginAccount* a) {
        return branch == a->BranchNo && account == a->Account;
    });
}

AuthorizedAccount* AccountBook::findAuthorized(char type, std::string_view branch, std::string_view account) {
    for (auto& entry : authorized_) {
        const char entryType = entry.Record.AccountType;
        if (branch != entry.Record.BranchNo || account != entry.Record.Account) continue;
        // Here the stored record's type plays the probe: a 'T' record is found for type 'M', and a
        // record type of 0 for any type.
        if (entryType == 0 || entryType == type || ((entryType == 'T' || entryType == 'F') && type == 'M'))
            return &entry;
    }
    return nullptr;
}

AuthorizedAccount& AccountBook::addAuthorized(const LoginAccount& record) {
    authorized_.push_back({0, record, nullptr});
    return authorized_.back();
}

void AccountBook::clear() {
    logged_.clear();
    messages_.clear();
    pairs_.clear();
    groups_.clear();
    tradable_.clear();
    authorized_.clear();
    firstUnannounced_ = 0;
}

} // namespace brokel
