#pragma once
// A window that holds an account list for the windows it opens: the multi-leg window sends
// with the account its host has selected (the simple-order window, later the order-and-account
// window).

namespace ordaxis {

struct tagSETACCOUNTEVENT;

class AccountHost {
public:
    // The selected account, or null when none is selected.
    virtual const tagSETACCOUNTEVENT* selectedAccount() const = 0;

protected:
    ~AccountHost() = default;
};

} // namespace ordaxis
