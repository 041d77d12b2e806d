#pragma once
// The related-goods window in the main window: the feature that carries out the frame's related
// goods command. The command is offered while the data centre's window is made and the window
// is plugged into the application (InstallRelatedGoods, which plugs this feature too); it shows
// the window on the current commodity.

#include "tessel/frame/feature.h"

#include <memory>

namespace tessel {

class RelatedGoods final : public Feature {
public:
    explicit RelatedGoods(FeatureHost& host) : host_(host) {}

    std::span<const int> commands() const override;
    bool available(int id) const override;
    void run(int id) override;

    static std::unique_ptr<Feature> make(FeatureHost& host) { return std::make_unique<RelatedGoods>(host); }

private:
    FeatureHost& host_;
};

} // namespace tessel
