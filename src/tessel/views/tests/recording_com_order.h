#pragma once
// A trading object for the views' tests: it records the click orders (PointValue) a view asks
// for and hands out the windows it is given as its quick-order and money-query windows. Before
// the trading login (loggedIn false) it refuses the windows as the real one does, counting each
// refusal it would have shown the user.

#include "platform/dispatch.h"
#include "ordaxis/drivers/com_order_ids.h"

#include <cstdint>
#include <vector>

class RecordingComOrder : public platform::Dispatch {
public:
    struct Call {
        std::int64_t hInfo;
        double price;
        std::uint32_t side;
    };
    std::vector<Call> calls;
    std::int64_t quickOrderWindow = 0;
    std::int64_t moneyQueryWindow = 0;
    bool loggedIn = true;
    int refusals = 0;

    RecordingComOrder()
    {
        addMethod(ordaxis::com_order::kPointValue, 3, [this](platform::Args a) {
            calls.push_back({a[0].toInt64(), a[1].toDouble(), static_cast<std::uint32_t>(a[2].toInt64())});
            return platform::Variant();
        });
        const auto window = [this](std::int64_t& handle) {
            return [this, &handle](platform::Args a) {
                if (!loggedIn)
                    ++refusals;
                if (auto* out = static_cast<std::int64_t*>(a[0].toPointer()))
                    *out = loggedIn ? handle : 0;
                return platform::Variant();
            };
        };
        addMethod(ordaxis::com_order::kDlgMQuery, 1, window(moneyQueryWindow));
        addMethod(ordaxis::com_order::kDlgQOrder, 1, window(quickOrderWindow));
    }
};
