// The order library's replies: a reply body (tag=value; items) dispatched by an order client as
// it dispatches what its server sends, with every callback bound.
#include "fuzz_support.h"
#include "fuzz_target.h"

#include "brokel/order_client.h"

#include <memory>

namespace {

void onText(const char*) {}

} // namespace

TESSEL_FUZZ_TARGET(order_replies)
{
    fuzz::setUp();
    // A client of its own per input: what one input leaves behind never reaches the next.
    auto client = std::make_unique<brokel::OrderClient>();
    client->callbacks.exchInfo = &onText;
    client->init(fuzz::scratch() + "order/");
    client->dispatch(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
