#pragma once
// The demo server's accounts: one stock, one futures and one foreign futures account under one
// login id, and an account for both stocks and futures under a second id. The password is a
// setting (see README.md), the same for all of them.

#include <string>
#include <string_view>
#include <vector>

namespace ordersim {

inline constexpr std::string_view kDemoLoginId = "A123456789";
inline constexpr std::string_view kDemoBothLoginId = "B123456789";

struct DemoAccount {
    char type;          // 'T' stock, 'F' futures, 'S' foreign futures, 'M' stock and futures
    std::string branch;
    std::string account;
    std::string name;
    int idCmt = 0;      // the account's flags (tag 31 of its login answer)
    std::string_view loginId = kDemoLoginId;
};
inline constexpr std::string_view kDefaultPassword = "demo1234";
inline constexpr const char* kPasswordVariable = "TESSEL_ORDER_SIM_PASSWORD";

const std::vector<DemoAccount>& demoAccounts();

// The demo account with this account number, or null.
const DemoAccount* findDemoAccount(std::string_view account);

// Kinds of account notices the server can send on command (class 9).
enum class AccountNotice { FirstLogin = 4, Removed = 22, Message = 9 };
// The body of a notice about the account (a message notice carries the text).
std::string accountNoticeBody(AccountNotice kind, const DemoAccount& account, std::string_view text);

// The password from the environment variable, else the documented default.
std::string passwordFromEnvironment();

// The accounts a login may use: by id (type ' ') all accounts of the id, else the account of
// that type, branch and account. Empty when nothing matches or the password is wrong.
std::vector<DemoAccount> matchLogin(char type, std::string_view idOrAccount, std::string_view branch,
                                    std::string_view password, std::string_view expectedPassword);

} // namespace ordersim
