#pragma once
// A limit order of a listed stock sent through the control for its stock account (kind 'T'), as
// another order window would send it.
#include "ordaxis/core/ordaxis_ctrl.h"

#include "universe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace accountstest {

inline void sendStockLimit(ordaxis::COrdaxisCtrl& control, const quotesim::USymbol& u, char side, const char* price,
                           std::uint32_t shares)
{
    const ordaxis::AccountEventList& accounts = control.kernel().AccountList;
    const int at = [&] {
        for (int i = 0; i < accounts.GetCount(); ++i)
            if (accounts.GetAt(i)->AccountType == 'T')
                return i;
        return -1;
    }();
    ASSERT_GE(at, 0) << "no stock account";
    const std::string branch(accounts.GetAt(at)->BranchNo.view()), number(accounts.GetAt(at)->Account.view());
    control.SendStockOrder('T', branch.c_str(), number.c_str(), std::uint16_t(u.exch), std::uint16_t(u.sexc),
                           u.code.constData(), 'C', '0', side, price, shares, "ROD", "LMT", "H", "AT");
}

} // namespace accountstest
