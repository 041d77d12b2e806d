/*
 * Writes the control's confirmation fields directly and keeps no earlier values.
 */
#include "ordaxis/core/confirmation_scope.h"

#include "ordaxis/core/ordaxis_ctrl.h"

namespace ordaxis {

ConfirmationScope::ConfirmationScope(COrdaxisCtrl& control, std::int32_t variant) : control_(control)
{
    control_.layoutSelector_ = variant;
}

ConfirmationScope::~ConfirmationScope()
{
    // Fixed values, not restored ones: an inner scope's end turns an outer scope's variant 2 into
    // 1.
    control_.layoutSelector_ = 1;
    control_.singleConfirmation_ = 1;
}

void ConfirmationScope::allowBesideOpen()
{
    control_.singleConfirmation_ = 0;
}

} // namespace ordaxis
