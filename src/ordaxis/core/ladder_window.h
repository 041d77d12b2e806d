#pragma once
// The foreign futures price-ladder window of the COM order object, as the control's core sees it.

class QWidget;

namespace ordaxis {

class FuturesLadderWindow {
public:
    virtual ~FuturesLadderWindow() = default;
    virtual QWidget* widget() = 0;
};

} // namespace ordaxis
