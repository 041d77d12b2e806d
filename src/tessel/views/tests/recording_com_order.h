#pragma once
// A trading object for the views' tests: it records the click orders (PointValue) a view asks
// for.

#include "platform/dispatch.h"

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

    RecordingComOrder()
    {
        addMethod(9, u"PointValue", 3, [this](platform::Args a) {
            calls.push_back({a[0].toInt64(), a[1].toDouble(), static_cast<std::uint32_t>(a[2].toInt64())});
            return platform::Variant();
        });
    }
};
