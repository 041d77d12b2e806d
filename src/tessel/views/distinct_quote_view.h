#pragma once
// DisTinctQuoteView: the distinct quote view (view type 17). One chart control with the
// distinct quote board of one commodity, driven through its Aux object. It follows the
// commodity chosen in its own top-level window, keeps that commodity, the board's type and its
// skin per position from one run to the next, and orders at a double-clicked book price.

#include "tessel/views/chart_view.h"

#include "basic/langtext.h"

#include <cstdint>
#include <memory>

namespace tessel {

class DisTinctQuoteView : public ChartView {
public:
    static constexpr std::int32_t kAppType = 0x20000000;

    DisTinctQuoteView(QWidget* parent, const ViewContext& context);
    ~DisTinctQuoteView() override;

    static QWidget* create(QWidget* parent, const ViewContext& context) { return new DisTinctQuoteView(parent, context); }

    void OnInitialUpdate() override;
    platform::Dispatch* aux() const { return aux_.object(); }
    std::int64_t commodity() const { return commodity_[0]; }

protected:
    void OnBusEvent(platform::WPARAM wParam, const platform::BusEvent& event) override;

private:
    void showCommodity();
    std::u16string skinFile() const { return positionFile(u"DisQuoteSkin"); }
    std::u16string defaultSkinFile() const { return configFile(u"DisQuoteSkinDef.dat"); }

    plotrix::DistinctQuoteAuxDriver aux_;
    // The commodity and the 8 bytes that follow it in the symbol-change record.
    std::int64_t commodity_[2] = {0, 0};
    KtLangText texts_;
    bool initialised_ = false;
};

} // namespace tessel
