#pragma once
// The control's confirmation settings for the length of one send, or of a run of sends: the
// variant of the confirmations opened (1 standard, 2 large print) and whether the next send may
// open its confirmation beside one still open. A guard, so that whatever way a send leaves
// (refused, a message box, an early return), the variant is back to 1 and a confirmation still
// open refuses a further send again: a window never leaves the control as it set it.

#include <cstdint>

namespace ordaxis {

class COrdaxisCtrl;

class ConfirmationScope {
public:
    explicit ConfirmationScope(COrdaxisCtrl& control, std::int32_t variant = 1);
    ~ConfirmationScope();
    ConfirmationScope(const ConfirmationScope&) = delete;
    ConfirmationScope& operator=(const ConfirmationScope&) = delete;

    // The next send may open its confirmation while another is open; every send the control
    // passes on takes this back, so a window that sends several orders calls it before each.
    void allowBesideOpen();

private:
    COrdaxisCtrl& control_;
};

} // namespace ordaxis
