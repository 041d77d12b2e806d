#pragma once
// DlgStockProxy: the stock order form. It shows the order as a sheet, asks the order library for
// the symbol's day-trading risk when it first paints and shows the matching warning, and on OK
// logs the order and hands it back to the control.

#include "ordaxis/order-entry/confirmation_form.h"

namespace ordaxis {

class DlgStockProxy : public ConfirmationForm {
public:
    // The display texts in the order the log uses them.
    enum Display : std::size_t { kPrincipal, kTradingDate, kKindText, kLastDate, kSymbolText };

    DlgStockProxy(COrdaxisCtrl& control, const OrderStrRecordEx& order);

    bool riskQuerySent() const { return riskQuerySent_; }
    // The price as the sheet shows it.
    QString priceText();
    QString kindText();

protected:
    const Template& templateOf(bool large) const override;
    std::span<const ::KtTextRow> textRows() const override;
    QString caption() const override;
    void initForm() override;
    void paintForm(platform::Dc& dc, const QRect& client) override;
    std::string logLine(std::int32_t date, std::int32_t time) const override;
    void onBusEvent(const platform::BusEvent& record) override;

private:
    bool riskQuerySent_ = false;
    QFont warningFont_;
};

} // namespace ordaxis
