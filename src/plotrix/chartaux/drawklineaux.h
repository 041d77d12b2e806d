#pragma once
// CDrawKLineAux: how a host drives a chart control that shows a K-line chart: the price frame,
// the K-line pane, the overlay indicator pane, the query bar and the date axis. The host sets
// the symbol, the cycle, the candle style and the overlay indicator, forwards the data
// centre's history and tick events, moves the window and the cursor, and edits colours, fonts
// and indicator parameters through it. Each bar the K-line pane and the frame draw is also
// reported to the host (OnDrawItem of the control).

#include "plotrix/chartaux/barchartaux.h"
#include "plotrix/drivers/drawklineaux_ids.h"

namespace plotrix {

class DrawInd;
class DrawDateBar;
class DrawQuerybar;

class CDrawKLineAux : public BarChartAux {
public:
    static constexpr const char16_t* kClsid = drawklineaux::kClsid;
    static constexpr const char16_t* kProgId = drawklineaux::kProgId;
    static constexpr const char16_t* kProgIdIndependent = drawklineaux::kProgIdIndependent;

    CDrawKLineAux();

    // The K-line pane's candle style and the overlay pane's indicator; ranges and repaint.
    void SetLineType(uint8_t kline, uint8_t overlay);
    void GetKLineType(uint8_t* type) const;
    void GetIndLineType(uint8_t* type) const;
    bool GetIsShowDown() const;
    void PutIsShowDown(bool on);
    void SetDrawDef(bool on);
    // From a symbol record: code (260 wide characters), name (260, from byte 520) and the
    // decimal places (byte 1040).
    void SetSymBolInfo(int64_t info);
    // TRUE runs the indicator parameter dialog for the overlay pane; FALSE does nothing.
    void SetInd(bool show);
    // Shows or hides the floating data window, as a double click on the chart does.
    void CheckPrLine();

private:
    DrawKLine* mainPane() const override;
    BarPublisher publisher() const override;
    IndParamSet* paramStore() const override;
    std::span<const ParamDefault> paramDefaults() const override;
    void storeUnit(int32_t unit) override;
    int32_t unit() const override;
    void showCycle(int32_t cycle) override;
    void symbolChanging() override;
    void cycleChanged() override;
    void showSymbol(const std::u16string& name, const std::u16string& code, bool fromTicks) override;
    void barsChanged(int32_t from, int32_t to, bool whole) override;
    DrawKLine* indicatorPane() const override;
    const std::vector<_INDCAP>* indicatorCaptions() const override;
    void historyPublished() override;
    void colFontLoaded() override;
    void tickArrived() override;
    void bound() override;

    DrawInd* overlay() const;
    DrawDateBar* dateBar() const;
    DrawQuerybar* querybar() const;
};

} // namespace plotrix
