#include "tessel/frame/frame_feature_host.h"

#include "ordaxis/drivers/cdordaxis.h"
#include "platform/messagebox.h"
#include "quonda/drivers/cdquonda.h"
#include "tessel/shell/tessel_app.h"

namespace tessel {

quonda::CDQuonda* FrameFeatureHost::quote()
{
    return quote_ && quote_->control() ? quote_.get() : nullptr;
}

ordaxis::CDOrdaxis* FrameFeatureHost::order()
{
    return order_ && order_->control() ? order_.get() : nullptr;
}

void FrameFeatureHost::sendBus(platform::BusEvent& event, bool toFrame)
{
    app_.sendBusEvent(&event, static_cast<platform::WPARAM>(platform::handleToInt(bus_.handle())),
                      toFrame ? nullptr : bus_.handle());
}

int FrameFeatureHost::messageBox(std::u16string_view text, unsigned type)
{
    return platform::messageBox(&parent_, text, {}, type);
}

} // namespace tessel
