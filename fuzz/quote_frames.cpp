// The quote server's bytes: received pieces (their sizes from the input) put together into
// frames as the data centre's receive pump does, and every whole frame handled by a data-centre
// control of its own.
#include "fuzz_support.h"
#include "fuzz_target.h"

#include "platform/timerclock.h"
#include "quonda/framereassembler.h"
#include "quonda/quondactrl.h"

#include <memory>

TESSEL_FUZZ_TARGET(quote_frames)
{
    fuzz::setUp();
    platform::ManualClock clock;
    auto ctrl = std::make_unique<quonda::CQuondaCtrl>(&clock);
    quonda::FrameReassembler reassembler([&ctrl](const std::uint8_t* frame, int length) { ctrl->HandleFrame(frame, length); });
    fuzz::Input in(data, size);
    while (!in.empty()) {
        // A piece is at most 260 bytes.
        const std::string_view piece = in.bytes(1 + in.take<std::uint8_t>() % 260);
        reassembler.pumpPiece(reinterpret_cast<const std::uint8_t*>(piece.data()), int(piece.size()));
    }
    return 0;
}
