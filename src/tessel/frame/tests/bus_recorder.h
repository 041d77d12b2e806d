#pragma once
// A window on the message bus that keeps every record it receives, with a copy of its data.

#include "platform/message_bus.h"
#include "platform/wnd.h"

#include <cstdint>
#include <functional>
#include <vector>

class BusRecorder : public platform::Wnd {
public:
    struct Seen {
        platform::BusEvent event;
        std::vector<std::uint8_t> data;
        platform::WPARAM wParam;
    };
    std::vector<Seen> seen;
    // Called inside each send, while the sender waits.
    std::function<void(const platform::BusEvent&)> onRecord;

protected:
    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM w, platform::LPARAM l) override
    {
        if (msg == platform::WM_BUSEVENT) {
            const auto* e = reinterpret_cast<const platform::BusEvent*>(static_cast<std::intptr_t>(l));
            const auto* bytes = static_cast<const std::uint8_t*>(e->Data);
            const std::size_t size = e->Data ? static_cast<std::size_t>(e->Size) : 0;
            seen.push_back({*e, std::vector<std::uint8_t>(bytes, bytes + size), w});
            if (onRecord)
                onRecord(*e);
        }
        return 1;
    }
};
