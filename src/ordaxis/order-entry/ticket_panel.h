#pragma once
// The market panels of the quick-order window: the stock panel (DlgStock), the futures panel
// (DlgOption) and the options panel (DlgChoice). Each shows the price ladder of its symbol
// (the chart control in ladder mode, driven through its SnatchPriceAux object), the symbol's
// open, high, low and volume, a lot field with quick lots, the spreading settings and the
// cancel-all buttons. A panel never sends: it checks its own state, records the click and
// hands each action to the quick-order window by a private message (order actions posted).
//
// The three differ in their lists, their market buttons and the checks of a ladder click;
// the differences are data and small overrides here, the shared body is this class.

#include "ordaxis/order-entry/quick_records.h"

#include "basic/langtext.h"
#include "plotrix/drivers/panel_drivers.h"
#include "quonda/drivers/aux_drivers.h"

#include "platform/gdi.h"
#include "platform/message_bus.h"
#include "platform/wnd.h"

#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class MsgWnd;
}
namespace plotrix {
class CDPlotrix;
}

namespace ordaxis {

class COrdaxisCtrl;
class DlgQuickOrder;
class LotStepper;

class TicketPanel : public QWidget {
public:
    enum Kind : int { kStock = 0, kFutures = 1, kOptions = 2 };
    // Control ids the window and the tests address. The lists and the price buttons keep their
    // ids in all three panels while what they hold differs: 290 is the stock panel's trading
    // kind, the futures panel's hidden leg mode and the options panel's position kind.
    enum : int {
        IDC_SYMBOL = 293, IDC_QUERY = 292,
        // stock
        IDC_TRADING_KIND = 290, IDC_ORDER_KIND = 220, IDC_LIMIT_UP = 303, IDC_LIMIT_DOWN = 304,
        // futures
        IDC_LEG_MODE = 290, IDC_FUTURES_POSITION_KIND = 220, IDC_FUTURES_TIME_IN_FORCE = 291,
        // options
        IDC_OPTIONS_POSITION_KIND = 290, IDC_OPTIONS_TIME_IN_FORCE = 220,
        // futures and options
        IDC_MARKET_BUY = 303, IDC_MARKET_SELL = 306,
        // all three
        IDC_LOTS = 300, IDC_BUY = 301, IDC_SELL = 302, IDC_AUTOROLL = 305, IDC_RIGHTCANCEL = 586, IDC_SPREAD = 639,
        IDC_LEVELS = 229, IDC_GAP = 640, IDC_ICON_ANCHOR = 1029, IDC_ICON = 642, IDC_CANCEL_BUY = 381, IDC_CANCEL_SELL = 382,
        IDC_RECENTRE = 402, IDC_OPEN = 648, IDC_HIGH = 650, IDC_LOW = 652, IDC_VOLUME = 424, IDC_CHART = 65281,
    };

    ~TicketPanel() override;

    Kind kind() const { return kind_; }
    bool standardLayout() const { return standard_; }

    // The panel's controls.
    QComboBox* symbolBox() const { return symbol_; }
    // The lists, null in a panel that has none: the stock panel's trading kind (regular, fixed
    // price, odd lot) and order kind; the futures panel's leg mode (single or two legs); the
    // position kind and the time in force of the futures and options panels.
    QComboBox* tradingKindBox() const { return tradingKindBox_; }
    QComboBox* orderKindBox() const { return orderKindBox_; }
    QComboBox* legModeBox() const { return legModeBox_; }
    QComboBox* positionKindBox() const { return positionKindBox_; }
    QComboBox* timeInForceBox() const { return timeInForceBox_; }
    QLineEdit* lotEdit() const { return lots_; }
    LotStepper* lotSpin() const { return spin_; }
    QRadioButton* buyRadio() const { return buy_; }
    QRadioButton* sellRadio() const { return sell_; }
    QPushButton* button(int id) const;
    QCheckBox* autoRollCheck() const { return autoRoll_; }
    QCheckBox* rightCancelCheck() const { return rightCancel_; }
    QCheckBox* spreadCheck() const { return spread_; }
    QLineEdit* levelsEdit() const { return levels_; }
    QLineEdit* gapEdit() const { return gap_; }
    QLabel* rangeLabel() const { return range_; }
    QLabel* valueStatic(int id) const;
    QLabel* infoIcon() const { return icon_; }
    plotrix::CDPlotrix* chart() const { return chart_; }
    platform::HWND messageWindow() const;

    // Whether every list the panel has holds a selection.
    bool listsChosen() const;
    // The lot field's integer (0 when it is not a number).
    std::int64_t lots() const;
    // The selected row of the symbol box: FindComboText's row for the stock and futures panels,
    // the selection for the options panel; null when none.
    _KT_SYMINFO* currentRow() const;
    // The text of the panel's language table.
    QString text(int n) const;

    // Symbol selection (selection change; on close-up after clearing m_Rebind).
    void OnSymbolSelect();
    // The ladder's click event.
    void OnItemCheck(std::int64_t handle, double price, std::uint16_t flags);
    // The buy radio clicked: the day-trade-sell-first kind goes back to the first kind.
    void OnBuyRadio();
    // The working-order size at a price of the ladder (0 clears it).
    void SetSize(double price, std::int32_t lots, bool buy);
    bool GetAutoRoll() const;
    void PutAutoRoll(bool on);
    // The value colours the window wrote (m_OpenColor ...) take effect.
    void applyValueColours();

    DlgQuickOrder* m_pHost = nullptr;
    COrdaxisCtrl* m_pCtrl = nullptr;
    platform::HWND m_hHostWnd = nullptr;
    bool m_AccountReady = false;
    std::int32_t m_LotRangeError = 0;
    std::int32_t m_NumUp = 1, m_NumDown = 499;
    std::int32_t m_SymIndex = -1;
    bool m_Rebind = true;
    bool m_FirstQuotePending = true;
    std::int64_t m_hRegQuote = 0;
    std::int64_t m_ClickHandle = 0;
    double m_ClickPrice = 0;
    std::uint16_t m_ClickFlags = 0;
    platform::COLORREF m_OpenColor = 0, m_HighColor = 0, m_LowColor = 0;
    bool m_MarketBuy = true;   // futures and options: the market button used last
    QRect m_InitRect;
    // The prices where the window put sizes on this ladder.
    std::vector<tagPRINCEINFO> m_Marks;

protected:
    TicketPanel(Kind kind, DlgQuickOrder& host, COrdaxisCtrl& control, bool standard, QWidget* parent);

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void fillLists();
    void readLotRange();
    void createLadder();
    void layOut();
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void onBus(const platform::BusEvent& record);
    // Selects the first box item whose text equals the box's text exactly.
    void selectExactMatch();
    // The order conditions of a click or a market button; the message row when they fail.
    bool conditionsHold() const;
    void message(int row, bool warning);
    // A click or button whose order is not complete: the commodity missing in the words of every
    // order window, anything else in the panel's own (its text row).
    void reportMissing(int conditionsRow);
    void onLimitButton(bool up);
    void onMarketButton(bool buy);
    void onSpreadEdit(QLineEdit* edit, bool levels);
    void postToHost(platform::UINT msg, platform::WPARAM wParam = 0);
    void sendToHost(platform::UINT msg, platform::WPARAM wParam = 0, platform::LPARAM lParam = 0);
    void sendToWindow(platform::UINT msg);

    Kind kind_;
    bool standard_;
    KtLangText texts_;
    KtLangText captions_;
    std::unique_ptr<platform::MsgWnd> wnd_;
    QComboBox* symbol_ = nullptr;
    QComboBox* tradingKindBox_ = nullptr;
    QComboBox* orderKindBox_ = nullptr;
    QComboBox* legModeBox_ = nullptr;
    QComboBox* positionKindBox_ = nullptr;
    QComboBox* timeInForceBox_ = nullptr;
    QLineEdit* lots_ = nullptr;
    LotStepper* spin_ = nullptr;
    QRadioButton* buy_ = nullptr;
    QRadioButton* sell_ = nullptr;
    QCheckBox* autoRoll_ = nullptr;
    QCheckBox* rightCancel_ = nullptr;
    QCheckBox* spread_ = nullptr;
    QLineEdit* levels_ = nullptr;
    QLineEdit* gap_ = nullptr;
    QLabel* range_ = nullptr;
    QLabel* icon_ = nullptr;
    QLabel* iconAnchor_ = nullptr;
    std::map<int, QPushButton*> buttons_;
    std::map<int, QLabel*> statics_;
    std::vector<QWidget*> headings_;
    std::vector<QWidget*> rowWidgets_[7];   // the control rows above (or beside) the ladder
    plotrix::CDPlotrix* chart_ = nullptr;
    plotrix::SnatchPriceAuxDriver ladder_;
    quonda::SymbolAuxDriver symbolAux_;
    quonda::QuoteAuxDriver quoteAux_;
};

class DlgStock : public TicketPanel {
public:
    enum : int { IDD = 129, IDD_LARGE = 322 };
    DlgStock(DlgQuickOrder& host, COrdaxisCtrl& control, bool standard, QWidget* parent)
        : TicketPanel(kStock, host, control, standard, parent) {}
};

class DlgOption : public TicketPanel {
public:
    enum : int { IDD = 130, IDD_LARGE = 323 };
    DlgOption(DlgQuickOrder& host, COrdaxisCtrl& control, bool standard, QWidget* parent)
        : TicketPanel(kFutures, host, control, standard, parent) {}
};

class DlgChoice : public TicketPanel {
public:
    enum : int { IDD = 131, IDD_LARGE = 324 };
    DlgChoice(DlgQuickOrder& host, COrdaxisCtrl& control, bool standard, QWidget* parent)
        : TicketPanel(kOptions, host, control, standard, parent) {}
};

} // namespace ordaxis
