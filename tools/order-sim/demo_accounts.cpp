#include "demo_accounts.h"

#include <cstdlib>

namespace ordersim {

const std::vector<DemoAccount>& demoAccounts() {
    static const std::vector<DemoAccount> accounts = {
        {'T', "9A95", "0012345", "Demo Stock"},
        {'F', "F000000", "9801234", "Demo Futures"},
        {'S', "F000000", "9805678", "Demo Foreign"},
    };
    return accounts;
}

std::string passwordFromEnvironment() {
    const char* value = std::getenv(kPasswordVariable);
    return value && *value ? std::string(value) : std::string(kDefaultPassword);
}

std::vector<DemoAccount> matchLogin(char type, std::string_view idOrAccount, std::string_view branch,
                                    std::string_view password, std::string_view expectedPassword) {
    std::vector<DemoAccount> found;
    if (password != expectedPassword) return found;
    if (type == ' ') {
        if (idOrAccount == kDemoLoginId) found = demoAccounts();
        return found;
    }
    for (const auto& a : demoAccounts())
        if ((a.type == type || (type == 'M' && (a.type == 'T' || a.type == 'F'))) && a.branch == branch &&
            a.account == idOrAccount)
            found.push_back(a);
    return found;
}

} // namespace ordersim
