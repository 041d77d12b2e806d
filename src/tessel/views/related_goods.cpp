/*
 * Offers one command and carries it out through a callback held by the application.
 */
#include "tessel/views/related_goods.h"

#include "tessel/shell/frame_commands.h"
#include "tessel/shell/tessel_app.h"

namespace tessel {

namespace {

constexpr int kCommands[] = {ID_RELATED_GOODS};

} // namespace

std::span<const int> RelatedGoods::commands() const { return kCommands; }

bool RelatedGoods::available(int) const { return host_.app().showRelatedGoods && host_.quote(); }

void RelatedGoods::run(int id)
{
    // Tested again here so that the callback is not called while it is unset or there is no quote
    // object.
    if (available(id))
        host_.app().showRelatedGoods(host_.app());
}

} // namespace tessel
