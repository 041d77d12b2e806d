// The command file of automatic orders: read into text as the automatic-order window reads it,
// then taken command by command ("#" ends one) into the order, each checked for what it lacks.
#include "fuzz_support.h"
#include "fuzz_target.h"

#include "ordaxis/core/auto_order.h"

#include <string>

TESSEL_FUZZ_TARGET(auto_orders)
{
    fuzz::setUp();
    std::string content = ordaxis::ReadCommandText(std::string_view(reinterpret_cast<const char*>(data), size));
    ordaxis::AutoOrder order;
    for (std::size_t hash = content.find('#'); hash != std::string::npos; hash = content.find('#')) {
        const std::string command = content.substr(0, hash);
        content = content.substr(hash + 1);
        std::string badItem;
        if (!command.empty() && ordaxis::ParseAutoCommand(command, order, badItem))
            (void)ordaxis::MissingAutoField(order);
    }
    return 0;
}
