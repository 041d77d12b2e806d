/*
 * Shows one symbol's detail quotes in a chart control and keeps the price that is double-clicked
 * there. Bus events reach a message window of the dialog's own, whose handler tells the panel
 * which quote registration changed. The pick comes back through the chart's event and stays in the
 * two public fields after the dialog has closed.
 */
#include "ordaxis/order-entry/dlg_detail.h"

#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/windows/dialog_frame.h"
#include "plotrix/drivers/cdplotrix.h"
#include "plotrix/drivers/detailquoteaux_ids.h"
#include "plotrix/drivers/plotrixctrl_ids.h"

#include "platform/msg_wnd.h"
#include "quonda/drivers/quote_event.h"

#include <cstring>

namespace ordaxis {

namespace {

constexpr std::int32_t kDetailQuoteApp = 4;

} // namespace

DlgDetail::DlgDetail(COrdaxisCtrl& control, std::int64_t hInfo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      control_(control),
      hInfo_(hInfo),
      wnd_(std::make_unique<platform::MsgWnd>(nullptr, [this](platform::UINT msg, platform::WPARAM, platform::LPARAM lParam) {
          if (msg != platform::WM_BUSEVENT || !lParam)
              return platform::LRESULT{0};
          const auto& record = *reinterpret_cast<const platform::BusEvent*>(lParam);
          // Bus events that are not quotes give a null pointer and are passed over.
          if (const auto* quote = quonda::quoteEvent(record))
              detail_.ItemChange(quote->hRegQuote);
          return platform::LRESULT{0};
      }))
{
    setFixedSize(dialogUnits(0, 0, 204, 187).size());
    // Registering waits for the constructor's body because the window's handler uses detail_, a
    // member constructed after wnd_.
    control_.AddHWnd(platform::handleToInt(wnd_->handle()));
    control_.WatchAllQuotes(platform::handleToInt(wnd_->handle()));   // the chart control picks its own
    chart_ = new plotrix::CDPlotrix(this);
    if (chart_->Create(u"A0001", true, QRect(QPoint(5, 5), QPoint(300, 300)), this, kChartId)) {
        chart_->SetAppType(kDetailQuoteApp);
        chart_->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(control_.quoteSite())));
        chart_->events().on(plotrix::plotrixctrl::event::kItemDbCheck, [this](platform::Args a) {
            if (a.size() >= 2)
                OnItemDbCheck(a[0].toInt64(), a[1].toDouble());
        });
    }
    symbolAux_.bind(control_.quoteSite());
    if (detail_.bind(plotrix::DetailQuoteAuxDriver::kClsid, chart_->GetHandle())) {
        detail_.put_IType(kPriceListType);
        detail_.SetSymList(&hInfo_, 1);
    }
}

DlgDetail::~DlgDetail()
{
    // The order matters: detail_ is bound to the chart's handle and lets go first. The chart is
    // deleted here because the base class would do it only after the members are gone, and wnd_
    // must still exist to name the handle being removed.
    detail_.release();
    delete chart_;
    control_.DelHWnd(platform::handleToInt(wnd_->handle()));
}

platform::HWND DlgDetail::messageWindow() const
{
    return wnd_->handle();
}

void DlgDetail::OnItemDbCheck(std::int64_t hInfo, double price)
{
    m_PickedDecimals = quonda::ReadSymbolRow(symbolAux_, hInfo).decimals;
    m_PickedPrice = price;
    // Queued, so that the chart's event handler returns before the dialog closes.
    QMetaObject::invokeMethod(this, &QDialog::close, Qt::QueuedConnection);
}

} // namespace ordaxis
