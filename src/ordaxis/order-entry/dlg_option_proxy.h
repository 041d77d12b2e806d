#pragma once
// DlgOptionProxy: the futures order form ("option" in its name stands for futures). It shows the
// order with its combination kind, condition and position effect, the symbol's trading month
// and the market's trading hours, and logs and hands over the order as the stock form does.

#include "ordaxis/order-entry/confirmation_form.h"

namespace ordaxis {

class DlgOptionProxy : public ConfirmationForm {
public:
    enum Display : std::size_t { kPrincipal, kTradingDate, kCombination, kLastDate, kPositionEffect, kSymbolText };

    DlgOptionProxy(COrdaxisCtrl& control, const OrderStrRecordEx& order);

    QString priceText();
    // The trading-hours line of the last paint.
    const QString& hoursText() const { return hours_; }

protected:
    const Template& templateOf(bool large) const override;
    std::span<const ::KtTextRow> textRows() const override;
    QString caption() const override;
    void initForm() override;
    void paintForm(platform::Dc& dc, const QRect& client) override;
    std::string logLine(std::int32_t date, std::int32_t time) const override;

private:
    QString hours_;
};

} // namespace ordaxis
