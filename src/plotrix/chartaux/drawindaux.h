#pragma once
// CDrawIndAux: how a host drives a chart control that shows an indicator sub-chart under a
// K-line chart: the price frame, the sub-chart pane and the query bar. It is the K-line
// facade's twin (the same registrations, loads and live updates; BarChartAux): the host sets
// the symbol, the cycle and the indicator, forwards the data centre's events and moves the
// window and cursor as the K-line chart's. A full load also hands the sub-chart pane the
// symbol's daily market data (second-kind history). The symbol's trading unit is the
// facade's own, so the K-line chart beside it keeps its own.

#include "plotrix/chartaux/barchartaux.h"
#include "plotrix/drivers/drawindaux_ids.h"

namespace plotrix {

class Indicators;
class DrawQuerybar;

class CDrawIndAux : public BarChartAux {
public:
    static constexpr const char16_t* kClsid = drawindaux::kClsid;
    static constexpr const char16_t* kProgId = drawindaux::kProgId;
    static constexpr const char16_t* kProgIdIndependent = drawindaux::kProgIdIndependent;

    CDrawIndAux();

    // The sub-chart pane's indicator; ranges and repaint.
    void SetLineType(uint8_t type);
    void GetLineType(uint8_t* type) const;
    // The query bar's cross-line switch from the byte at `data`; the cross-hair is drawn over
    // the screen copy at the next paint.
    void SetCrossLine(int64_t data);
    bool GetIsShowInd() const;
    void PutIsShowInd(bool on);
    // TRUE: the sub-chart pane's parameters become the ones being edited in the parameter
    // dialog; FALSE only clears the show-indicator flag.
    void SetInd(bool show);

private:
    DrawKLine* mainPane() const override;
    BarPublisher publisher() const override;
    IndParamSet* paramStore() const override;
    std::span<const ParamDefault> paramDefaults() const override;
    void storeUnit(int32_t unit) override { unit_ = unit; }
    int32_t unit() const override { return unit_; }
    void symbolChanging() override;
    void cycleChanged() override;
    void showSymbol(const std::u16string& name, const std::u16string& code, bool fromTicks) override;
    void historyRead() override;
    void fitFrame(bool bottomOnly) override;
    DrawKLine* indicatorPane() const override;
    const std::vector<_INDCAP>* indicatorCaptions() const override;

    Indicators* pane() const;
    DrawQuerybar* querybar() const;

    int32_t unit_ = 0;
};

} // namespace plotrix
