#pragma once
// DlgQuickOrder: the price-ladder order window. An account box above three market tabs, each
// holding one panel (stock, futures, options: ticket_panel.h). The window owns what the panels
// share: the account choice, the symbol list pop-up, the class-tree pickers, the binding of
// the chosen symbol (its price list for spreading, its limits and the header values), the
// marks of the account's working orders on the panels' ladders, and the sending of the panels'
// order actions through the trading control (quick_order_send.cpp).
//
// The window registers its message window on the control's bus, keeps the control's
// quick-order pointer and the module's quick-order handle current, and clears them when it
// goes. Nothing here waits: sends go through the control, whose answers arrive on the bus.

#include "ordaxis/core/trading_records.h"
#include "ordaxis/order-entry/quick_records.h"

#include "basic/langtext.h"
#include "quonda/drivers/symbol_row.h"

#include "platform/message_bus.h"
#include "platform/wnd.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QTabWidget;

namespace platform {
class MsgWnd;
}

namespace ordaxis {

class COrdaxisCtrl;
class Dlg_SymInfo;
class TicketPanel;

class DlgQuickOrder : public QDialog {
public:
    enum : int { IDD = 299, IDD_LARGE = 321, IDC_ACCOUNT = 203, IDC_TABS = 283, IDC_CAPTION = 591 };
    static constexpr platform::UINT WM_ORD_ACCQUERY = platform::WM_USER + 263;
    static constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

    // The layout of the control's quick-panel switch.
    explicit DlgQuickOrder(COrdaxisCtrl& control, QWidget* parent = nullptr);
    // The layout given (the strategy window's companion is standard in both of the host's sizes).
    DlgQuickOrder(COrdaxisCtrl& control, bool standardLayout, QWidget* parent);
    ~DlgQuickOrder() override;

    platform::HWND messageWindow() const;
    QComboBox* accountBox() const { return accounts_; }
    QTabWidget* tabs() const { return tabs_; }
    QLabel* symbolCaption() const { return caption_; }
    TicketPanel* panel(int tab) const { return panels_[tab < 0 || tab > 2 ? 0 : tab]; }
    TicketPanel* stockPanel() const { return panels_[0]; }
    TicketPanel* futuresPanel() const { return panels_[1]; }
    TicketPanel* optionsPanel() const { return panels_[2]; }
    Dlg_SymInfo* symbolList() const { return symbolList_.get(); }
    bool standardLayout() const { return m_StandardLayout; }
    // The selected account's record (null without one).
    const tagSETACCOUNTEVENT* selectedAccount() const;
    const std::vector<double>& ladderPrices() const { return m_LadderPrices; }
    const std::vector<tagQUICKORDERNUMBER>& orderMarks() const { return m_OrderMarks; }
    std::int64_t boundSymbol() const { return m_hInfo; }
    QString text(int n) const;
    // The size the window opened with: the least the user may make it, and its widest.
    QSize initialSize() const { return initialRect_.size(); }

    // The window this one keeps at its right edge while the user moves it (the strategy window
    // whose companion it is); none by default.
    QPointer<QWidget> m_pSideWnd;
    // Account selection: the shown panel, its symbol bound again, the account query.
    void OnAccountSelect();
    // A symbol handed over by another window: into the box of its market's panel (stock for
    // market 1, options when it has a call/put, else futures), whose symbol selection then runs;
    // an option also brings its tab to the front.
    void TakeSymbol(const _KT_SYMINFO& row);

    // Binds the symbol: its registration, its price list and limits and the header values. -1
    // (and no ladder) when the quote has neither a reference nor a comparison price.
    std::int32_t BindSymbol(std::int64_t hInfo);
    // The working orders of the selected account on the ladder of the row's market.
    void ShowMarks(const _KT_SYMINFO* row);
    // The lots of the current tab's panel against its range; false (with the message shown,
    // the panel's m_LotRangeError set) when out of it.
    bool CheckLots();
    void setSymbolCaption(const QString& text);

    // The sends of the panels' order actions.
    void SendFromLadder();
    void SendLimit(const char* price);
    void SendOptionsMarket();
    void SendFuturesMarket();
    void CancelSide(char side, QComboBox* box);

    // Written by the panels.
    bool m_SpreadOn = false;
    std::int32_t m_SpreadLevels = 1;
    std::int32_t m_SpreadGap = 1;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void onBus(const platform::BusEvent& record);
    void OnInitDialog();
    void OnTabChange();
    void RefillAccounts();
    void addAccounts();
    void showPanelOfKind(char kind);
    void writeAccountReady();
    void sendAccountQuery();
    void readSpreadSettings(const TicketPanel* panel);
    void OnSymbolSearch();
    void OnEndFind();
    void OnSymbolPicked();
    void OnSymbolTree();
    void OnRangeChange();
    void OnPresetChanged();
    // The row of a symbol handle (exchange pair, code, name, unit, handle).
    _KT_SYMINFO FillSymRow(std::int64_t hInfo);
    // Selects the row in the panel's box (adding it when new) and binds its symbol.
    void SelectSymbol(const _KT_SYMINFO& row, TicketPanel* panel);
    std::int64_t GetHInfo(const _KT_SYMINFO& row, bool anySubExchange) const;
    void RefreshHeader();
    // The panel of a symbol's market: stock for market 1, options when it has a Poc.
    TicketPanel* panelOfMarket(std::int64_t hInfo);
    void message(int n);
    void placeSymbolList();
    void placeSideWindow();
    void applySizeLimits();
    // The confirmation variant of the window's layout, for the length of a send.
    std::int32_t sendVariant() const;
    // The sends of one ladder click at one price text; -1 when refused.
    std::int32_t sendAt(TicketPanel* panel, const _KT_SYMINFO& row, const char* price, char side);
    void cancelAtPrice(const _KT_SYMINFO& row, bool buy);
    // The common preconditions of a send: the panel's row with its handle bound.
    _KT_SYMINFO* sendRow(TicketPanel* panel);

    COrdaxisCtrl& control_;
    std::unique_ptr<platform::MsgWnd> wnd_;
    KtLangText texts_;
    QComboBox* accounts_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QLabel* caption_ = nullptr;
    TicketPanel* panels_[3] = {};
    std::unique_ptr<Dlg_SymInfo> symbolList_;
    quonda::SymbolAuxDriver symbolAux_;
    quonda::QuoteAuxDriver quoteAux_;
    std::vector<std::unique_ptr<tagSETACCOUNTEVENT>> m_Accounts;
    std::vector<std::unique_ptr<_KT_SYMINFO>> m_SymRows;
    std::vector<tagQUICKORDERNUMBER> m_OrderMarks;
    std::vector<double> m_PriceSteps;
    std::vector<double> m_LadderPrices;
    std::int64_t m_hInfo = 0;
    std::int64_t m_hRegQuote = 0;
    double m_LimitUp = kNoValue;
    double m_LimitDown = kNoValue;
    std::int32_t m_Decimals = -1;
    std::int32_t m_Unit = 0;
    bool m_StandardLayout = true;
    bool initialised_ = false;
    QRect initialRect_;
};

} // namespace ordaxis
