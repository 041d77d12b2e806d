#pragma once
// CDlgNineCheckBond: the grid window's securities panel, also used for emerging stocks with
// part of its controls hidden. An account, a trading type (regular, fixed price, odd shares), a
// trade kind (cash, margin purchase, short sale, day-trade sell), the side, the commodity, the
// units, a price or price word and the time in force; the order goes out through the trading
// control as a securities ticket, its units times the board's shares per lot.

#include "ordaxis/drivers/market_rules.h"
#include "ordaxis/grid/grid_texts.h"
#include "ordaxis/grid/nine_check_panel.h"

#include "ordaxis/windows/quota_dlg.h"

#include <QPointer>

#include <string>

namespace ordaxis::grid {

class CDlgNineCheckBond : public NineCheckPanel {
public:
    static constexpr int IDD = 5004;
    static constexpr int IDC_HIDDEN = 1017;
    static constexpr int IDC_QUOTA = 241;
    static constexpr int IDC_TYPE_LABEL = 1004;
    static constexpr int IDC_REGULAR = 1005;
    static constexpr int IDC_FIXED = 1006;
    static constexpr int IDC_ODD = 1007;
    static constexpr int IDC_KIND_LABEL = 1008;
    static constexpr int IDC_CASH = 1009;
    static constexpr int IDC_MARGIN = 1011;
    static constexpr int IDC_SHORT = 1012;
    static constexpr int IDC_DAYSELL = 1010;
    static constexpr int IDC_NAME = 1026;
    static constexpr int IDC_LAST = 1023;
    static constexpr int IDC_LIMIT_UP = 1024;
    static constexpr int IDC_LIMIT_DOWN = 1025;
    static constexpr int IDC_MARKET = 1068;
    static constexpr int IDC_TIF_LABEL = 1030;
    static constexpr int IDC_ROD = 712;
    static constexpr int IDC_IOC = 585;
    static constexpr int IDC_FOK = 586;
    // Text numbers.
    static constexpr int kPrefixT = 0;
    static constexpr int kRangeUnits = 2;
    static constexpr int kLimitUp = 3;
    static constexpr int kLimitDown = 4;
    static constexpr int kLotsLabel = 5;
    static constexpr int kSharesLabel = 6;
    static constexpr int kRangeShares = 7;
    static constexpr int kIncomplete = 12;
    static constexpr int kPrefixM = 13;
    static constexpr int kMarketWord = 14;
    static constexpr int kUnitFormat = 15;
    static constexpr int kUnitWord = 16;
    static constexpr int kNotContinuous = 17;

    CDlgNineCheckBond(COrdaxisCtrl& control, COkCodeDlg* container, QWidget* parent);
    ~CDlgNineCheckBond() override;

    static QString text(int n);

    void OnRegularLot();
    void OnOddLot();
    void OnFixedPrice();
    void ClearTradeKinds();
    void SelectBuySide();
    void UpdateTradeKinds();
    void OnBuySide() override { SelectBuySide(); update(); }
    void OnSellSide() override { UpdateTradeKinds(); update(); }
    void ApplyPreSetAfterSend() override;
    void ResizeStep(int step) override;
    int sizeIndex() const { return sizeIndex_; }

    // The range of the quantity buttons, or of the check before sending.
    LotRange UnitRange(bool forSend) const;
    // The number of shares of n units on this trading type and commodity.
    std::int64_t SharesOf(std::int32_t units, char tran, std::int32_t unit) const;
    // The price buttons and the price field's shortcuts.
    void OnPriceChanged();
    void OnSend();
    // The quota page of margin purchase, short sale and day trading, in a window of its own.
    void OnQuotaPage();
    CQuotaDlg* quotaWindow() const { return quota_.data(); }
    // Its address for the edition: the broker's or the demonstration host of Order\Link
    // ("QuotaHost", "QuotaDemoHost"), always https on port 443; empty for other editions.
    static QString QuotaAddress(const std::u16string& edition);

protected:
    std::span<const CellRule> cellRules() const override;
    int bandCount() const override { return 9; }
    std::string_view accountKinds() const override { return kStockAccountKinds; }
    QString accountPrefix(char kind) const override;
    LotRange readRange() const override;
    void onCommand(int id, int notify) override;
    void onBus(const platform::BusEvent& record) override;
    void onLoggedIn() override {}
    std::span<const int> hookFields() const override;

private:
    bool CheckLotRange(const QString& units);
    void SendOrder(PriceKind priceKind, const std::string& price, Side side);
    void OnClear();

    int sizeIndex_ = 0;
    bool replacing_ = false;   // the price field is being given a price word
    QPointer<CQuotaDlg> quota_;
};

} // namespace ordaxis::grid
