#pragma once
// What a quote window needs of its click-order bar: the defaults of the next click order and
// the layout they belong to.

#include <cstdint>
#include <string>

class QWidget;

namespace tessel {

class ClickOrderBar {
public:
    struct Defaults {
        bool buy = true;
        bool futuresLayout = false;
        int typeIndex = 0;
        std::uint32_t size = 1;
    };

    virtual ~ClickOrderBar() = default;
    virtual Defaults GetOrderDefaults() const = 0;
    virtual bool stockLayout() const = 0;
    // Keeps the current defaults and switches to the stock layout (stock set) or to the futures
    // layout (its option variant when option is set).
    virtual void SaveSettings(bool stock, bool option, int lockType) = 0;
    // What is stored with order type `index`: its order-type character in the stock layout,
    // its time-in-force text in the futures layout.
    virtual std::string orderTypeData(int index) const = 0;
    virtual QWidget* widget() = 0;
};

} // namespace tessel
