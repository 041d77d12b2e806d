// The multi-account file MAccountData.dat: read by the trading control as it reads it at its
// start, its accounts then listed and saved again as the list window does.
#include "fuzz_support.h"
#include "fuzz_target.h"

#include "ordaxis/core/ordaxis_ctrl.h"

#include <memory>

TESSEL_FUZZ_TARGET(multi_account)
{
    fuzz::setUp();
    // A control of its own per input: what one input leaves behind never reaches the next.
    auto control = std::make_unique<ordaxis::COrdaxisCtrl>();
    control->Init();
    const std::string path = control->dataRoot() + "Order/QuickSym/MAccountData.dat";
    fuzz::writeFile(path.substr(fuzz::scratch().size()), data, size);
    control->LoadMAccountData();
    for (int i = 0; i < control->mAccounts().GetCount(); ++i)
        (void)control->mAccounts().GetAt(i)->account[0];
    control->SaveMAccountData();
    return 0;
}
