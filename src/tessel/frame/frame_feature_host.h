#pragma once
// The main frame as its features see it: the application, the controls' drivers, the frame's
// bus window and the frame as parent. Holds references to the frame's pieces, not the frame, so
// that a feature cannot reach past this face.

#include "tessel/frame/feature.h"

#include <memory>

namespace platform {
class Wnd;
}

namespace tessel {

class FrameFeatureHost final : public FeatureHost {
public:
    FrameFeatureHost(TesselApp& app, const std::unique_ptr<quonda::CDQuonda>& quote,
                     const std::unique_ptr<ordaxis::CDOrdaxis>& order, quonda::DispatchDriver& orderObject,
                     platform::Wnd& busWindow, QWidget& parent)
        : app_(app), quote_(quote), order_(order), orderObject_(orderObject), bus_(busWindow), parent_(parent)
    {
    }

    TesselApp& app() override { return app_; }
    quonda::CDQuonda* quote() override;
    ordaxis::CDOrdaxis* order() override;
    quonda::DispatchDriver& orderObject() override { return orderObject_; }
    void sendBus(platform::BusEvent& event, bool toFrame = true) override;
    QWidget* parentWidget() override { return &parent_; }
    int messageBox(std::u16string_view text, unsigned type) override;

private:
    TesselApp& app_;
    const std::unique_ptr<quonda::CDQuonda>& quote_;
    const std::unique_ptr<ordaxis::CDOrdaxis>& order_;
    quonda::DispatchDriver& orderObject_;
    platform::Wnd& bus_;
    QWidget& parent_;
};

} // namespace tessel
