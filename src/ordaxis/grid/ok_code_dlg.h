#pragma once
// COkCodeDlg: the grid order window. A row of tabs (securities, emerging, futures, options)
// above the order panels, one visible at a time, in a child window of the host (a layout pane).
// Besides switching panels it gives them their shared services: the symbol list and bid/ask
// pop-ups, the symbol tree dialogs, the trading-unit label from the order library's risk data,
// Enter and arrow navigation between a panel's fields, size steps with scroll bars, the skin
// colour, and the opening on a clicked price (SetPointValue). Its skin and size live in
// Order\NineDlgConfig. On the options tab it keeps what it knows of both option legs, against
// which a leg picked from the option tree is checked.

#include "ordaxis/core/order_panels.h"
#include "ordaxis/core/tab_order.h"
#include "ordaxis/grid/combination_rules.h"
#include "ordaxis/grid/grid_texts.h"
#include "ordaxis/grid/nine_check_panel.h"

#include "quonda/drivers/aux_drivers.h"

#include "platform/message_bus.h"
#include "platform/wnd.h"

#include <QScrollArea>

#include <cstdint>
#include <functional>
#include <memory>

namespace basic {
class WnButton;
}
namespace platform {
class MsgWnd;
}

namespace ordaxis {
class COrdaxisCtrl;
class ClassTreePicker;
class Dlg_SymBidAsk;
class Dlg_SymInfo;
}

namespace ordaxis::grid {

class CDlgNineCheckBond;
class CDlgNineCheckChoice;
class CDlgNineCheckFutures;

class COkCodeDlg : public QScrollArea, public GridPointTarget, public GridOrderPanels {
public:
    static constexpr int IDD = 5006;
    static constexpr int IDC_SECURITIES = 1003;
    static constexpr int IDC_FUTURES = 1004;
    static constexpr int IDC_OPTIONS = 1005;
    static constexpr int IDC_EMERGING = 1006;
    static constexpr int IDC_BAR = 1094;
    enum MarketKind : int { kSecurities = 1, kFutures = 2, kOptions = 3, kEmerging = 4 };
    // Text numbers.
    static constexpr int kNotTradable = 1;
    static constexpr int kNotFutures = 3;
    static constexpr int kClosedMarket = 8;
    static constexpr int kUnitFormat = 9;
    static constexpr int kUnitWord = 10;
    static constexpr int kToEmerging = 11;
    static constexpr int kToListed = 12;
    static constexpr int kTabHeight = 28;

    COkCodeDlg(COrdaxisCtrl& control, QWidget* parent);
    ~COkCodeDlg() override;

    static QString text(int n);

    platform::HWND messageWindow() const;
    COrdaxisCtrl& control() const { return control_; }
    CDlgNineCheckBond* securitiesPanel() const { return bond_; }
    CDlgNineCheckFutures* futuresPanel() const { return futures_; }
    CDlgNineCheckChoice* optionsPanel() const { return choice_; }
    Dlg_SymInfo* symbolList() const { return symInfo_.get(); }
    Dlg_SymBidAsk* bidAskList() const { return bidAsk_.get(); }
    basic::WnButton* tab(int id) const;
    // Places the panels under the tabs at the widest panel's width (a panel calls it when its
    // captions widen it); a window of its own (no layout pane) grows to show them whole.
    void placePanels();
    // The panel of the current tab.
    NineCheckPanel* currentPanel() const;
    int marketKind() const { return marketKind_; }
    int panelIndex() const { return panelIndex_; }
    bool emergingTab() const;
    int sizeIndex() const { return sizeIndex_; }
    int skinType() const { return skinType_; }
    QColor backgroundColor() const { return background_; }
    int tabBitmap() const { return tabBitmap_; }
    std::int64_t currentHandle() const { return currentHandle_; }
    QWidget* content() const { return widget(); }
    const KtTabOrder& ring(int panel) const { return rings_[panel]; }
    KtTabOrder& ringOf(int panel) { return rings_[panel]; }

    // The tabs: each shows its panel and resets it.
    void OnSecuritiesTab();
    void OnEmergingTab();
    void OnFuturesTab();
    void OnOptionsTab();
    // One size step of the container and its panels.
    void ApplySizeStep(int step);
    // Skin index of the host (0 white, 1 dark blue, 2 black).
    void ApplySkin(int skin);
    // Opens the tab of a clicked price with its commodity, side (1 buy, 2 sell) and price
    // (kNoPrice: none).
    void SetPointValue(std::int64_t hInfo, int side, double price) override;
    // The market state of the current panel's commodity, -1 when none.
    std::int32_t GetMarketState() const;
    // The price text of a clicked price for the current commodity.
    QString FormatPrice(double price) const;
    void HideBidAsk();

    // What the order report window fills from a position row (ok_code_panels.cpp).
    void SelectAccount(PanelKind panel, std::string_view branch, std::string_view account, char kind) override;
    void SelectAccountNumber(PanelKind panel, std::string_view account) override;
    void RunCommand(PanelKind panel, int command) override;
    void ShowTab(int command) override;
    void SetCheck(PanelKind panel, int control, bool checked) override;
    void PutCommodity(PanelKind panel, const PanelCommodity& commodity, bool secondLeg) override;
    void SetPrice(PanelKind panel, const QString& price) override;
    void SetLots(PanelKind panel, const QString& lots) override;
    void SetSide(PanelKind panel, char side) override;
    void FocusPrice(PanelKind panel) override;
    void FocusSymbol(PanelKind panel) override;
    void ClearFlag(PanelKind panel) override;

    // Set while a commodity edit takes typed text (the container clears it while it writes one).
    bool typedSymbol = true;
    // Set by the closing of a tree dialog: the next symbol-list notification is swallowed.
    bool skipNextPick = false;
    // The option legs (0 and 1) as the option tree and clicked prices gave them, and the strike
    // decimals of the leg picked last.
    OptionLeg optionLegs[2];
    std::uint16_t strikeDecimals = 0;
    // Runs a tree dialog modally (tests put in a stand-in that picks).
    std::function<int(ClassTreePicker&)> runTree;

    // Hook commands (Enter, Up, Down, Right) and the entry handlers, as their messages run them.
    void OnEnter();
    void OnArrow(bool down);
    void OnRight();
    void OnSymbolEdit();
    void OnSymbolPicked();
    void OnPickSymbol();
    void OnBidAsk();
    void OnPricePicked();
    void OnRiskData(const platform::BusEvent& record);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void onBus(const platform::BusEvent& record);
    void showPanel(int index, int tabId, int kind);
    void resetSecurities();
    void setTabColors(int current);
    void applyTabBitmaps();
    void applyBackground();
    void buildRings();
    // The ring member holding the focus (or whose child holds it): ring index and widget.
    QWidget* focusedMember(int* ringIndex) const;

    void toOrigin();
    int askBox(int textNo, unsigned type);
    void putSecurities(const QString& code, std::uint16_t exch, std::uint16_t sExch, std::int64_t handle);
    void putFutures(const QString& code, std::uint16_t exch, std::uint16_t sExch, const QString& comn,
                    std::int64_t handle);
    void putOption(int leg, const QString& code, std::uint16_t exch, std::uint16_t sExch, const QString& comn,
                   std::int64_t handle);
    void pickOption();
    void showPriceButtons(bool show);
    void applyEmergingRule(const QString& code, std::uint16_t sExch);
    void writeSymbolEdits(NineCheckPanel& panel, int codeId, int nameId, const QString& code, const QString& name);
    void askRiskData(std::uint16_t exch, std::uint16_t sExch, const QString& code);
    void hideSymbolList();
    NineCheckPanel* panelOf(PanelKind panel) const;

    COrdaxisCtrl& control_;
    platform::MsgWnd* wnd_ = nullptr;
    QWidget* content_ = nullptr;
    basic::WnButton* tabs_[5] = {};
    CDlgNineCheckBond* bond_ = nullptr;
    CDlgNineCheckFutures* futures_ = nullptr;
    CDlgNineCheckChoice* choice_ = nullptr;
    std::unique_ptr<Dlg_SymInfo> symInfo_;
    std::unique_ptr<Dlg_SymBidAsk> bidAsk_;
    quonda::SymbolAuxDriver symbolAux_;
    KtTabOrder rings_[3];
    QFont font_;
    int fontHeight_ = 16;
    int panelIndex_ = 0;
    int marketKind_ = 0;
    int sizeIndex_ = 0;
    int skinType_ = 0;
    QColor background_ = Qt::white;
    int tabBitmap_ = 371;
    std::int64_t currentHandle_ = 0;
};

} // namespace ordaxis::grid
