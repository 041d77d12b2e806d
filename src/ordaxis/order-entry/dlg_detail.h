#pragma once
// DlgDetail: the price picker. The chart control's detail quote panel of one symbol; a
// double-click on a price picks it (with the symbol's decimals) and closes the window. Quote
// updates of the symbol reach the panel through the trading control's bus.

#include "plotrix/drivers/panel_drivers.h"
#include "quonda/drivers/symbol_row.h"

#include "platform/message_bus.h"

#include <QDialog>

#include <cstdint>
#include <limits>
#include <memory>

namespace platform {
class MsgWnd;
}
namespace plotrix {
class CDPlotrix;
}

namespace ordaxis {

class COrdaxisCtrl;

class DlgDetail : public QDialog {
public:
    enum : int { IDD = 229 };
    static constexpr int kChartId = 65281;
    static constexpr std::uint16_t kPriceListType = 37;

    DlgDetail(COrdaxisCtrl& control, std::int64_t hInfo, QWidget* parent = nullptr);
    ~DlgDetail() override;

    // Not a number until a price was picked.
    double m_PickedPrice = std::numeric_limits<double>::quiet_NaN();
    std::int16_t m_PickedDecimals = 0;

    plotrix::CDPlotrix* chart() const { return chart_; }
    platform::HWND messageWindow() const;
    // The chart's ItemDbCheck: the price of the symbol becomes the pick and the window closes.
    void OnItemDbCheck(std::int64_t hInfo, double price);

private:
    COrdaxisCtrl& control_;
    std::int64_t hInfo_;
    std::unique_ptr<platform::MsgWnd> wnd_;
    plotrix::CDPlotrix* chart_ = nullptr;
    quonda::SymbolAuxDriver symbolAux_;
    plotrix::DetailQuoteAuxDriver detail_;
};

} // namespace ordaxis
