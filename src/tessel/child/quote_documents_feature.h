#pragma once
// The quote windows' document as a feature of the main window: it carries out the layout and
// page commands and drops the Layout menu from its toolbar button, and it has the first look at
// every command, so that the active quote window's view takes the commands it knows before
// their owner does. The document itself (QuoteDocuments) is made by QuoteDocuments::attach,
// which plugs this feature; the feature only routes to it, and has nothing to do once the
// document is gone.

#include "tessel/frame/feature.h"

#include <QPointer>

namespace tessel {

class QuoteDocuments;

class QuoteDocumentsFeature final : public Feature {
public:
    QuoteDocumentsFeature(FeatureHost& host, QuoteDocuments& documents);

    std::span<const int> commands() const override;
    // The layout and page commands while the document lives; the Layout menu's button also
    // needs items in that menu.
    bool available(int id) const override;
    void run(int id) override;
    bool firstLook(int id) override;
    // The frame's commodity choices, which name the active quote window.
    std::span<const std::int32_t> busTypes() const override;
    void onBusEvent(platform::WPARAM wParam, const platform::BusEvent& event) override;

private:
    FeatureHost& host_;
    QPointer<QuoteDocuments> documents_;
};

} // namespace tessel
