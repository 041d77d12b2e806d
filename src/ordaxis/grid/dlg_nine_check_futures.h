#pragma once
// CDlgNineCheckFutures: the grid window's futures panel. One futures order (單式) or one spread
// order (價差, entered as one spread commodity) from a futures account, with a position kind,
// units, a limit price or a market or range-market word and a time in force; the order goes
// out through the trading control as a futures ticket.

#include "ordaxis/drivers/market_rules.h"
#include "ordaxis/grid/grid_texts.h"
#include "ordaxis/grid/nine_check_panel.h"

namespace ordaxis::grid {

class CDlgNineCheckFutures : public NineCheckPanel {
public:
    static constexpr int IDD = 5002;
    static constexpr int IDC_TYPE_LABEL = 1004;
    static constexpr int IDC_SINGLE = 1044;
    static constexpr int IDC_SPREAD = 1045;
    static constexpr int IDC_POSITION_LABEL = 1075;
    static constexpr int IDC_AUTO = 474;
    static constexpr int IDC_OPEN = 1047;
    static constexpr int IDC_CLOSE = 1048;
    static constexpr int IDC_DAYTRADE = 1049;
    static constexpr int IDC_NAME = 1052;
    static constexpr int IDC_SYMBOL2 = 1055;
    static constexpr int IDC_NAME2 = 1056;
    static constexpr int IDC_LEG1_BUY = 1057;
    static constexpr int IDC_LEG1_SELL = 1058;
    static constexpr int IDC_LEG2_BUY = 1059;
    static constexpr int IDC_LEG2_SELL = 1060;
    static constexpr int IDC_TIF_LABEL = 1079;
    static constexpr int IDC_TIF = 1064;
    static constexpr int IDC_LIMIT = 1067;
    static constexpr int IDC_MARKET = 1068;
    static constexpr int IDC_RANGE = 1069;
    static constexpr int kPrefixF = 0;
    static constexpr int kMarketWord = 1;
    static constexpr int kRangeWord = 2;
    static constexpr int kRange = 7;
    static constexpr int kIncomplete = 8;
    static constexpr int kMarginCaption = 12;
    static constexpr int kPremiumCaption = 13;
    static constexpr int kPrefixM = 14;

    CDlgNineCheckFutures(COrdaxisCtrl& control, COkCodeDlg* container, QWidget* parent);
    ~CDlgNineCheckFutures() override;

    static QString text(int n);

    // 0 single, 1 spread.
    int spreadFlag = 0;

    void OnSingleMode();
    void OnSpreadMode();
    void OnBuySide() override;
    void OnSellSide() override;
    void ApplyPreSetAfterSend() override;
    void OnSend();

protected:
    std::span<const CellRule> cellRules() const override;
    int bandCount() const override { return 8; }
    std::string_view accountKinds() const override { return kFuturesAccountKinds; }
    QString accountPrefix(char kind) const override;
    LotRange readRange() const override;
    void onCommand(int id, int notify) override;
    std::span<const int> hookFields() const override;
    bool buildMarginRequest(MarginRequest& request) override;
    QString trialCaption(bool premium) const override;

private:
    void resetMode();
    void SendOrder(PriceKind priceKind, const std::string& price, Side side);
};

} // namespace ordaxis::grid
