#pragma once
// DlgChioceProxy: the options order form ("chioce" in its name stands for options). Besides a
// single option it shows a two-leg combination side by side in a grid of nine rows, each leg's
// cells filled in its side's colour; it logs and hands over the order as the stock form does.

#include "ordaxis/order-entry/confirmation_form.h"

namespace ordaxis {

class DlgChioceProxy : public ConfirmationForm {
public:
    enum Display : std::size_t { kPrincipal, kTradingDate, kCombination, kLastDate1, kLastDate2, kPositionEffect,
                                 kSymbol1, kSymbol2, kMonth1, kMonth2, kStrike1, kStrike2, kCallPut1, kCallPut2 };

    DlgChioceProxy(COrdaxisCtrl& control, const OrderStrRecordEx& order);

    // The grid's texts of the last paint: leg 1, labels and leg 2, nine rows each.
    const std::vector<QString>& gridColumn(int column) const { return grid_[column]; }
    // Whether the order has a second leg.
    bool combination() const;
    // The rows' fill rectangles of the last paint (leg 1, leg 2), for checks.
    QRect legFill(int row, int leg) const;

protected:
    const Template& templateOf(bool large) const override;
    std::span<const ::KtTextRow> textRows() const override;
    QString caption() const override;
    QString okText() const override;
    QString cancelText() const override;
    void initForm() override;
    void paintForm(platform::Dc& dc, const QRect& client) override;
    std::string logLine(std::int32_t date, std::int32_t time) const override;

private:
    QString priceText();
    std::vector<QString> grid_[3];
    QRect fills_[9][2];
};

} // namespace ordaxis
