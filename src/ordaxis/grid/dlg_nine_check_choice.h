#pragma once
// CDlgNineCheckChoice: the grid window's options panel. One option order (單式) or a two-leg
// combination order (複式) of five kinds from a futures account, sent through the trading
// control as an options ticket. In combination mode the price field
// follows both legs' quotes (the price a buyer pays for a bought leg, the price a seller gets
// for a sold one) until the user types a price of his own.
//
// The legs are chosen through the container's option tree, never typed. Each leg holds one quote
// registration for the combination price, closed when its leg or the mode changes and when the
// panel goes.

#include "ordaxis/drivers/market_rules.h"
#include "ordaxis/grid/grid_texts.h"
#include "ordaxis/grid/nine_check_panel.h"

namespace ordaxis::grid {

class CDlgNineCheckChoice : public NineCheckPanel {
public:
    static constexpr int IDD = 5005;
    static constexpr int IDC_TYPE_LABEL = 1004;
    static constexpr int IDC_SINGLE = 1044;
    static constexpr int IDC_COMBO = 1090;
    static constexpr int IDC_KIND_LABEL = 1093;
    static constexpr int IDC_KIND = 1091;
    static constexpr int IDC_POSITION_LABEL = 1075;
    static constexpr int IDC_AUTO = 474;
    static constexpr int IDC_OPEN = 1047;
    static constexpr int IDC_CLOSE = 1048;
    static constexpr int IDC_NAME = 1052;
    static constexpr int IDC_SYMBOL2 = 1055;
    static constexpr int IDC_NAME2 = 1056;
    static constexpr int IDC_PICK2 = 1092;
    static constexpr int IDC_LEG1_BUY = 1057;
    static constexpr int IDC_LEG1_SELL = 1058;
    static constexpr int IDC_LEG2_BUY = 1059;
    static constexpr int IDC_LEG2_SELL = 1060;
    static constexpr int IDC_TIF_LABEL = 1079;
    static constexpr int IDC_TIF = 1064;
    static constexpr int IDC_LIMIT = 1067;
    static constexpr int IDC_MARKET = 1068;
    static constexpr int IDC_RANGE = 1069;
    // Text numbers.
    static constexpr int kPrefixF = 0;
    static constexpr int kFirstKind = 1;   // texts 1 to 5: the combination kinds
    static constexpr int kMarketWord = 6;
    static constexpr int kMarketWord2 = 7;
    static constexpr int kComboPriceLabel = 8;
    static constexpr int kSideLabel = 9;
    static constexpr int kPriceLabel = 10;
    static constexpr int kRangeWord = 16;
    static constexpr int kRange = 17;
    static constexpr int kIncomplete = 18;
    static constexpr int kMarginCaption = 21;
    static constexpr int kPremiumCaption = 22;
    static constexpr int kPrefixM = 23;

    CDlgNineCheckChoice(COrdaxisCtrl& control, COkCodeDlg* container, QWidget* parent);
    ~CDlgNineCheckChoice() override;

    static QString text(int n);

    // 0 single, 1 combination.
    int comboFlag = 0;

    void OnSingleMode();
    void OnComboMode();
    void OnBuySide() override;
    void OnSellSide() override;
    void OnComboKindChange();
    void UpdateComboPrice();
    void OnBidAsk();
    void OnSend();
    void ApplyPreSetAfterSend() override;

    // The selected combination kind ('1' to '5'), 0 without a selection.
    char comboKind() const;
    // Straddle and strangle: both legs on one side.
    bool sameSideKind() const;
    // Whether the single arrangement (side row above the commodity row) is on screen.
    bool singleArrangement() const { return singleRows_; }
    // The combination price is the panel's while this is set.
    bool autoPrice() const { return autoPrice_; }
    // The quote registration of a leg (0 or 1) for the combination price, 0 when none.
    std::int64_t legRegistration(int leg) const { return legs_[leg].registration; }
    // Closes a leg's registration (its commodity changed).
    void ReleaseLeg(int leg);
    // Relayed quotes: those of the legs' registrations.
    void watchLegQuotes();

    QColor BandColor(int k) const override;

protected:
    std::span<const CellRule> cellRules() const override;
    int bandCount() const override { return 7; }
    std::string_view accountKinds() const override { return kFuturesAccountKinds; }
    QString accountPrefix(char kind) const override;
    LotRange readRange() const override;
    void onCommand(int id, int notify) override;
    void onBus(const platform::BusEvent& record) override;
    void onLoggedIn() override {}
    std::span<const int> frameFields() const override;
    std::span<const int> hookFields() const override;
    bool buildMarginRequest(MarginRequest& request) override;
    QString trialCaption(bool premium) const override;

private:
    struct LegQuote {
        std::int64_t registration = 0;
        std::int64_t hInfo = 0;   // the commodity it is for
    };

    void SwapRows();
    void setActiveSide(bool buy);
    void setLeg1(bool buy);
    void setLeg2(bool buy);
    void fillTimeInForce(bool combination);
    void rebuildRing();
    // Leg quote prices: false when either is not a number.
    bool GetLegBidAsk(int leg, double& bid, double& ask);
    void writePrice(const QString& price);

    bool singleRows_ = false;   // the template has the combination arrangement
    bool autoPrice_ = false;
    bool keepText_ = false;
    QString written_;           // the price text the panel wrote last
    LegQuote legs_[2];
};

} // namespace ordaxis::grid
