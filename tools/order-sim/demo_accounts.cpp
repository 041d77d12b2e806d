/*
 * Keeps the fixed table of demo accounts and answers account searches, logins and notice texts
 * from it. The table is built on first use and is const from then on, so findDemoAccount can
 * return pointers into it that stay valid, while matchLogin returns copies.
 */
#include "demo_accounts.h"

#include <cstdlib>

namespace ordersim {

const std::vector<DemoAccount>& demoAccounts() {
    static const std::vector<DemoAccount> accounts = {
        {'T', "9A95", "0012345", "Demo Stock", 131072},   // may send automatic orders
        {'F', "F000000", "9801234", "Demo Futures", 2},
        {'S', "F000000", "9805678", "Demo Foreign", 4},
        {'M', "9A95", "0077777", "Demo Both", 2, kDemoBothLoginId},
    };
    return accounts;
}

const DemoAccount* findDemoAccount(std::string_view account) {
    for (const auto& a : demoAccounts())
        if (a.account == account) return &a;
    return nullptr;
}

std::string accountNoticeBody(AccountNotice kind, const DemoAccount& a, std::string_view text) {
    std::string body = "1=9;2=" + std::to_string(static_cast<int>(kind)) + ";4=" + a.branch + ";5=" + a.account +
                       ";48=" + std::string(1, a.type) + ";28=" + std::string(a.loginId) + ";";
    if (kind == AccountNotice::FirstLogin) body += "26=First login: please change your password.;";
    if (kind == AccountNotice::Message && !text.empty()) body += "26=" + std::string(text) + ";";
    return body;
}

std::string passwordFromEnvironment() {
    // A variable that is set but empty counts as not set, so the expected password is not empty by
    // accident.
    const char* value = std::getenv(kPasswordVariable);
    return value && *value ? std::string(value) : std::string(kDefaultPassword);
}

std::vector<DemoAccount> matchLogin(char type, std::string_view idOrAccount, std::string_view branch,
                                    std::string_view password, std::string_view expectedPassword) {
    std::vector<DemoAccount> found;
    if (password != expectedPassword) return found;
    if (type == ' ') {
        for (const auto& a : demoAccounts())
            if (a.loginId == idOrAccount) found.push_back(a);
        return found;
    }
    // Type 'M' also finds plain 'T' and 'F' accounts: 'M' with 9A95 and 0012345 gives the stock
    // account. The reverse does not hold, as 'T' with 0077777 finds nothing.
    for (const auto& a : demoAccounts())
        if ((a.type == type || (type == 'M' && (a.type == 'T' || a.type == 'F'))) && a.branch == branch &&
            a.account == idOrAccount)
            found.push_back(a);
    return found;
}

} // namespace ordersim
