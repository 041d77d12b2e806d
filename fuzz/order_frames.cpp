// The order library's link: bytes as they arrive from the order server, cut into frames,
// checked, their bodies recovered and dispatched by an order client.
#include "fuzz_support.h"
#include "fuzz_target.h"

#include "brokel/order_client.h"

#include <memory>

TESSEL_FUZZ_TARGET(order_frames)
{
    fuzz::setUp();
    // A client of its own per input: what one input leaves behind never reaches the next.
    auto client = std::make_unique<brokel::OrderClient>();
    client->init(fuzz::scratch() + "order-frames/");
    // Arrivals of the sizes the input's first bytes give, as the receive thread delivers them.
    fuzz::Input in(data, size);
    while (!in.empty()) {
        const std::string_view arrival = in.bytes(1 + in.take<std::uint8_t>() * 4);
        client->readBytes(arrival.data(), arrival.size());
    }
    return 0;
}
