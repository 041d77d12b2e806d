#pragma once
// CDlgStrategyPrice: the strategy order window (dialog 347). A price ladder for one commodity
// of one account, with the account, commodity and position panel above it, twenty quick-symbol
// buttons beside it and the window's daily log. The trading control's COM object makes up to
// five of them, numbered "1" to "5"; a closed window hides, gives its number back and is
// destroyed by the next request.
//
// The window registers its message window on the control's bus and follows the quotes of its
// commodity there: the five levels on every quote, the marking and the profit and loss when
// the last price's text changed. Nothing waits: every read is a call on the data centre.

#include "ordaxis/core/order_send.h"
#include "ordaxis/core/trading_records.h"
#include "ordaxis/order-entry/quick_records.h"
#include "ordaxis/strategy/strategy_book.h"
#include "ordaxis/strategy/strategy_controls.h"
#include "ordaxis/strategy/strategy_log.h"
#include "ordaxis/strategy/strategy_ladder.h"
#include "ordaxis/strategy/strategy_levels.h"
#include "ordaxis/strategy/strategy_send.h"

#include "basic/langtext.h"
#include "quonda/drivers/aux_drivers.h"

#include "platform/message_bus.h"
#include "platform/wnd.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace basic {
class KtListCtrl;
}
namespace platform {
class MsgWnd;
}

namespace ordaxis {

class COrdaxisCtrl;
class StrategyFamily;
class CSetQuickSym;
class CMoveClose;
class CDlgSetNum;
class CDlgExplain;
class CDlgQueryStock;
class CStrategyLogDlg;
class CQuotaDlg;
class Dlg_SymInfo;
class DlgQuickOrder;

class CDlgStrategyPrice : public QDialog, public StrategyHost, public OrderSentListener {
public:
    enum : int { IDD = 347, IDC_LADDER = 492 };
    static constexpr int kQuickButtons = StrategyControls::kQuickSymbols;
    static constexpr int kLadderLeftEdge = 94;
    static constexpr QSize kInitialSize{570, 755};
    static constexpr QSize kMinTrackSize{1100, 680};

    // The window numbered `number` of a control's strategy family (made hidden; its creator
    // shows it).
    CDlgStrategyPrice(StrategyFamily& family, std::u16string number, QWidget* parent = nullptr);
    ~CDlgStrategyPrice() override;

    platform::HWND messageWindow() const;
    const std::u16string& windowNo() const { return m_WindowNo; }
    const std::u16string& orderTag() const { return m_OrderTag; }
    const std::string& logPath() const { return log_.path(); }
    QString text(int n) const;
    QString logText(int n) const override;
    // Appends one line to the window's log (the time from the data centre's server time); during
    // an evaluation pass the line waits and the pass's lines are written together after it.
    bool WriteLog(std::u16string_view text);
    void WriteLog(const QString& line) override;

    // The account, commodity and position panel.
    void OnAccountChange(int index);
    void OnQuickSymbol(int index);
    // The commodity box's typed search (the symbol list under the box), the list's pick and the
    // futures tree picker. A pick of another commodity clears the running strategies
    // after asking, as the quick-symbol buttons do.
    void OnCommodityEdit();
    void OnSymbolPicked();
    void OnPickFromTree();
    Dlg_SymInfo* symbolList() const { return m_pSymInfo.get(); }
    void SelectCommodity(const _KT_SYMINFO& entry);
    void OnCommodityChange();
    void LoadQuickSymbols();
    void OnQuickSymbolSetup();
    // Another commodity for the window, asking first when strategies run; false when the user
    // keeps them (the commodity stays).
    bool ChangeCommodity(const _KT_SYMINFO& entry);
    void ShowPosition();
    // The position's profit and loss into the label while `held`, else "--".
    void ShowStockProfit(const tagSETOPENINTERESTEVENTSTOCK& record, QLabel* label, bool held);
    void ShowFutureProfit(const tagSETOPENINTERESTEVENTOPTION& record, QLabel* label, bool held);
    void LoadLotRanges();
    bool CheckQuantityRange(const QString& text);
    // The ladder's tooltip for the hovered cell: the buy strategies of the row over column 1,
    // the sell strategies over column 9, nothing over any other column.
    void ShowLevelTooltip(int column, int row);
    const QString& levelTooltip() const { return levelTip_; }
    // The ladder of a commodity: its registration, tick table and rows; -1 without a price.
    int BuildLadder(std::int64_t hInfo);
    // Removes every strategy level.
    void DeleteAllStrategies();

    // The strategies and orders (dlg_strategy_orders.cpp): the mode and kind radios (0 direct
    // ordering, 1 touch, 2 OCO, 3 stop-loss/take-profit, 4 trailing), the ladder's clicks, the
    // sends and cancels, and the order reports.
    StrategyBook& book() { return *book_; }
    void OnKindRadio(int kind);
    void OnTradeKind(int index);
    void OnSendPriceKind(int kind);
    void OnTickOffsetKillFocus();
    void OnLadderClick(int row, int column);
    void OnLadderRightClick(int row, int column);
    void OnLadderCommand(int row, int column);
    void SendDirectOrder(const std::u16string& price, char side);
    void OnCancelOrders(char side);
    void OnCancelEverything();
    void OnClosePosition();
    void ReloadStrategyList();
    void ShowOrderQuantities();
    void EnableStopItems(bool on);
    // The quick-order companion (its button, quickOrder): opened docked to the window's left edge (the window
    // beside it when maximised), closed by the second click; it takes the window's account and
    // commodity while it is shown.
    void OnQuickOrderWindow();
    void SyncQuickOrder(int which);
    DlgQuickOrder* quickOrder() const { return m_pQuickOrder.get(); }
    // 3 while the companion is open, 2 otherwise: the marker drawn 60 pixels left of its button.
    std::int32_t quickOrderState() const { return m_QuickOrderState; }
    QRect quickOrderMarkRect() const;
    // The small dialogs (dlg_strategy_dialogs.cpp): the trailing close, the quantity button
    // captions, the help popup and the holdings list.
    void OnTrailingClose();
    void OnSetQuantities();
    void OnExplain();
    void OnHoldings();
    CMoveClose* moveClose() const { return m_pMoveClose.get(); }
    CDlgSetNum* setNum() const { return m_pSetNum.get(); }
    CDlgExplain* explain() const { return m_pExplain.get(); }
    CDlgQueryStock* queryStock() const { return m_pQueryStock.get(); }
    bool strategyReady() const { return m_StrategyReady; }
    // Where the ready light is drawn: under the last quick-symbol button, 5 pixels below it.
    QRect readyLightRect() const;
    // The after-send clearing presets, read after each order the control passed on while this
    // window is its current one; this window clears nothing of its own.
    struct AfterSendPresets {
        std::int32_t clearItem = 0, clearOn = 0, lotMin = 1;
    };
    AfterSendPresets ApplyPreSetAfterSend() const;
    const std::vector<tagSTRATEGY>& strategies() const { return m_Strategies; }

    // The book's host.
    QString uiText(int n) const override;
    void showMessage(const QString& text) override;
    std::u16string timeOfDay() override;
    bool hasCommodity() const override;
    bool commoditySelected() const override;
    bool securities() const override;
    std::int32_t SendStrategyOrder(const StrategySendRequest& request) override;
    void clearPendingCheck() override;
    void repaintStrategies() override;
    QString kindCaption(std::int32_t kind) const override;
    void cancelEntryOrder(const std::u16string& keyNo, const std::u16string& orderSheet) override;
    QString limitRefusal() const override;
    // The control after each order it passed on.
    void OnOrderSent(std::int32_t result, std::string_view info, bool direct) override;
    void OnTimer();

    StrategyLadder& ladder() { return *ladder_; }
    basic::KtListCtrl* ladderList() const { return list_; }
    QComboBox* accountBox() const { return accounts_; }
    QComboBox* commodityBox() const { return commodities_; }
    QLineEdit* quantityEdit() const { return quantity_; }
    QPushButton* quickButton(int i) const { return ui_.quickSymbols[std::size_t(i)]; }
    // Every other control, by name.
    const StrategyControls& controls() const { return ui_; }
    const tagSETACCOUNTEVENT* account() const { return m_pAccount; }
    const _KT_SYMINFO* commodity() const { return m_pCommodity; }
    std::int64_t symbolHandle() const { return m_hInfo; }
    std::int64_t quoteRegistration() const { return m_hRegQuote; }
    std::int32_t lotMin() const { return m_LotMin; }
    std::int32_t lotMax() const { return m_LotMax; }
    bool inTrading() const { return m_InTrading; }
    // Where the session state is read (each second and when the ladder is built): the data
    // centre's IsInTrading of the commodity unless a reader is given.
    void setSessionReader(std::function<bool()> reader) { sessionReader_ = std::move(reader); }
    std::vector<tagSTRATEGYQUICKSYMINFO>& levels() { return book_->levels(); }
    CStrategyLogDlg* logViewer() const { return m_pLogDlg.get(); }
    QWidget* webPage() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void accept() override;

private:
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void OnBusEvent(const platform::BusEvent& record);
    void OnQuote();
    void OnInitDialog();
    void buildControls();
    void LayoutControls();
    void fillAccounts();
    void OnClose();
    // A page command: its page window shows once the page has loaded, centred on this window.
    // A page that cannot load shows no window: when the trader asked for it (asked), this
    // window says so; the one-time notice, which nobody asked for, goes without a word.
    void openPage(int command, bool asked = true);
    void pageFailed(const QWidget* page, bool asked);
    // The companion at the window's left edge: same top and height, its own width.
    void dockQuickOrder();
    void closeQuickOrder();
    // Maximised with the companion open: the companion at the screen's left edge as tall as the
    // maximised window, the window restored beside it with the maximised top, right and bottom.
    void placeBesideCompanion();
    void createSmallDialogs();
    // The open trailing close follows the control's position frames.
    void refillTrailingClose();
    void openLogViewer();
    void applyTextColours();
    bool confirmClearStrategies();
    // Before another commodity: false when the user keeps the running strategies.
    bool leaveStrategies(bool ask);
    bool isCurrentCommodity(const _KT_SYMINFO& entry) const;
    void message(const QString& text);
    double quoteField(std::int16_t field) const;
    double currentPrice() const;
    void setTradeKindLabels(bool securities);
    QString groupedCount(std::int64_t value) const;
    QLabel* makeLabel(const QString& name, const QString& caption = QString());
    QPushButton* makeButton(const QString& name, const QString& caption, std::function<void()> handler);
    QRadioButton* makeRadio(const QString& name, const QString& caption);
    QLineEdit* makeEdit(const QString& name, const QString& value);
    void buildPositionRow(PositionRow& row, const QString& name, const QString& leftSide, const QString& rightSide);
    void buildOrderControls();
    int layoutOrderControls(int top, int right);
    // Places a row of controls from left, each at least as wide as its caption needs (font
    // metrics), the width left over shared evenly.
    static void placeRow(std::initializer_list<QWidget*> row, int left, int top, int width, int height);
    void ShowKindControls();
    void checkKindRadio(int kind);
    QRadioButton* sendPriceRadio(int kind) const;   // 0 market, 1 limit, -1 the last price moved by ticks
    void checkSendPriceRadio(int kind);
    void setTradeKindChecks(int index);
    QString TradeKindText() const;
    std::int32_t tickOffset() const;
    void logLine(const QString& format, std::initializer_list<QString> args);
    void SendEntryOrder(char side, const std::u16string& price);
    OrderContext orderContext() const;
    // One order to the control; `besideOpen`: its confirmation may open while another is open.
    std::int32_t sendArgs(const StrategyOrderArgs& args, bool besideOpen = false);
    void CancelWorkingOrders(char side, double price);
    template <typename Pick> void cancelWorking(Pick pick);
    bool ownReport(const tagORDERREPORT& report, std::string_view symbol) const;
    const tagORDERREPORT* lastFillReport() const;
    void OnOrderReport();
    void ArmFromReport();
    void OnOrderBusEvent(const platform::BusEvent& record);

    StrategyFamily& family_;
    COrdaxisCtrl& control_;
    std::unique_ptr<platform::MsgWnd> wnd_;
    KtLangText m_Text;
    KtLangText m_LogText;
    quonda::SymbolAuxDriver m_SymbolAux;
    quonda::QuoteAuxDriver m_QuoteAux;
    std::u16string m_WindowNo;
    std::u16string m_OrderTag;
    // The window's daily log, its lines held during an evaluation pass and written after it.
    StrategyLogFile log_;

    std::vector<tagSTRATEGY> m_Strategies;
    std::vector<std::pair<int, int>> orderCells_;   // (row, column) of the order quantities shown
    std::unique_ptr<StrategyBook> book_;   // kind, mode, position and send price kinds, levels
    bool m_StrategyReady = true;
    bool besideOpenNext_ = false;   // the book's next order may stand beside an open confirmation
    std::int32_t m_ReadyLight = 1;
    int m_TradeKindRadio = 0;
    std::int32_t m_CloseCount = 0;
    std::string m_LastFillSheet = "--";
    std::int32_t m_LotUnit = 0;
    std::vector<std::unique_ptr<tagSETACCOUNTEVENT>> m_Accounts;
    tagSETACCOUNTEVENT* m_pAccount = nullptr;
    int m_AccountIndex = 0;
    std::vector<std::unique_ptr<_KT_SYMINFO>> m_Commodities;
    _KT_SYMINFO* m_pCommodity = nullptr;
    std::int64_t m_hInfo = 0;
    std::int64_t m_hRegQuote = 0;
    std::int32_t m_Decimals = 0;
    std::vector<double> m_PriceSteps;
    bool m_InTrading = false;
    std::function<bool()> sessionReader_;
    bool readSession() const;
    std::int32_t m_LotMin = 1, m_LotMax = 100;
    std::int32_t m_FutLotMin = 1, m_FutLotMax = 100, m_OptLotMin = 1, m_OptLotMax = 200;
    bool m_IsOption = false;
    tagSETOPENINTERESTEVENTSTOCK m_StockPosition;
    tagSETOPENINTERESTEVENTOPTION m_FuturePosition;
    int timerId_ = 0;
    bool closing_ = false;
    // The one-time notice waits for the window's first show: only then is the window where the
    // trader sees it, and the notice is centred on it.
    bool noticeDue_ = false;
    // Centres a page or viewer on this window, kept inside the screen's work area.
    void centreOnWindow(QWidget& dialog) const;

    // Controls.
    std::unique_ptr<platform::MsgWnd> listWnd_;
    basic::KtListCtrl* list_ = nullptr;
    std::unique_ptr<StrategyLadder> ladder_;
    QComboBox* accounts_ = nullptr;
    QComboBox* commodities_ = nullptr;
    QLineEdit* quantity_ = nullptr;
    QSpinBox* quantitySpin_ = nullptr;
    QGroupBox* tradeKind_ = nullptr;
    QCheckBox* centreOnQuote_ = nullptr;
    QGroupBox* sendPrice_ = nullptr;
    StrategyControls ui_;
    std::unique_ptr<CStrategyLogDlg> m_pLogDlg;
    std::unique_ptr<CQuotaDlg> m_pWebPage;
    std::unique_ptr<CSetQuickSym> m_pSetQuickSym;
    std::unique_ptr<Dlg_SymInfo> m_pSymInfo;
    std::unique_ptr<CDlgQueryStock> m_pQueryStock;
    std::unique_ptr<CDlgSetNum> m_pSetNum;
    std::unique_ptr<CDlgExplain> m_pExplain;
    std::unique_ptr<CMoveClose> m_pMoveClose;
    std::unique_ptr<DlgQuickOrder> m_pQuickOrder;
    std::int32_t m_QuickOrderState = 2;
    QString levelTip_;
    QPoint tipCell_{-1, -1};   // column and row of the cell whose tooltip was built last
};

} // namespace ordaxis
