#pragma once
// CFuturesOrderDlg: the foreign futures price-ladder window. The user picks a contract (the
// class-tree picker "<<" or the shortcut list, Ctrl+L), sets a quantity under a hand-count
// limit, and trades on a 101-row ladder that follows the last price: a click in the buy or sell
// column sends at the row's price through the foreign confirmation, the cancel column cancels
// the account's orders at that price, the side columns show the working orders, and three
// buttons (Ctrl+A, Ctrl+B, Ctrl+S) cancel in bulk. The reports and positions window opens from
// here and tells it when the positions changed.
//
// The window keeps to the control's GUI thread: quotes, the control's codes, the keyboard
// hook's commands and the companions' choices reach it as messages of its message window.

#include "ordaxis/core/ladder_window.h"
#include "ordaxis/core/order_send.h"
#include "ordaxis/core/order_ticket.h"
#include "ordaxis/core/order_windows.h"
#include "ordaxis/core/price_text.h"
#include "ordaxis/core/trading_records.h"
#include "ordaxis/foreign/immediate_back.h"
#include "ordaxis/foreign/price_ladder.h"

#include "quonda/drivers/aux_drivers.h"

#include "platform/gdi.h"
#include "platform/message_bus.h"
#include "platform/wnd.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace basic {
class QuickListCtrl;
}

namespace ordaxis {

class CDlgTrade;
class CGoodsInfo;
class COrdaxisCtrl;
class DialogWindow;

class CFuturesOrderDlg : public QDialog, public FuturesLadderWindow, public ImmediateBackOwner {
public:
    enum : int { IDD = 325, IDD_LARGE = 336 };
    enum Control : int {
        IDC_ACCOUNT = 408, IDC_PICKER = 254, IDC_KEYBOARD = 253, IDC_FIXED = 410, IDC_POSITION_TITLE = 411,
        IDC_POSITION = 412, IDC_CLEAR_ALL = 256, IDC_LIMIT = 226, IDC_QTY_1 = 406, IDC_QTY_5 = 407, IDC_QTY_10 = 415,
        IDC_QTY_100 = 258, IDC_QTY_500 = 259, IDC_QTY_UP = 260, IDC_QUANTITY = 229, IDC_QTY_DOWN = 257,
        IDC_TRADE_TYPE = 416, IDC_CONDITION = 220, IDC_STOP_LABEL = 414, IDC_STOP_UP = 263, IDC_STOP = 413,
        IDC_STOP_DOWN = 261, IDC_REPORTS = 252, IDC_POSITIONS = 251, IDC_LATEST = 249, IDC_CANCEL_ALL = 250,
        IDC_CANCEL_BUYS = 248, IDC_CANCEL_SELLS = 247, IDC_SHORTCUTS = 246, IDC_LINE_UP = 255, IDC_LINE_DOWN = 264,
        IDC_CODE = 418, IDC_NAME = 417, IDC_LADDER = 409
    };
    // Messages to the window: the picker and the shortcut list chose a contract; the ladder's wheel.
    static constexpr platform::UINT WM_PICKED = 1317, WM_SHORTCUT = 1328, WM_LINE_DOWN = 1329, WM_LINE_UP = 1330;
    // The window's texts, by their numbers.
    enum Text : int { kIncomplete = 51, kLogin = 62, kBadLimit = 76, kAuto = 78, kOpen = 79, kFlatten = 80,
                      kDayTrade = 81, kRange = 82, kBadQuantity = 83, kPosition = 84, kNoPrice = 85 };
    // Ladder columns and colours.
    enum Column : int { kOrdersBuy = 0, kBuy = 1, kPrice = 2, kSell = 3, kConditions = 4, kCancel = 5 };
    static constexpr platform::COLORREF kBuyCell = platform::rgb(198, 216, 240), kSellCell = platform::rgb(255, 204, 255),
                                        kSelectedRow = platform::rgb(162, 224, 249);

    // normalSize: the control's quick-order panel switch (template 325; clear: 336, larger).
    CFuturesOrderDlg(COrdaxisCtrl& control, bool normalSize);
    ~CFuturesOrderDlg() override;

    // FuturesLadderWindow.
    QWidget* widget() override { return this; }

    // ImmediateBackOwner: the net position of a contract in the position field.
    void ShowPosition(const std::string& symbol, std::uint16_t mExch) override;
    std::string currentSymbol() const override { return positionSymbol_; }
    std::uint16_t currentExch() const override { return positionExch_; }

    // A contract chosen by a companion: the lists of its market, the ladder on its last price,
    // and its code and name through `message` (WM_PICKED or WM_SHORTCUT).
    void chooseCommodity(std::int64_t hInfo, const QString& code, const QString& name, platform::UINT message);
    void SelectSymbol(std::int64_t hInfo);

    // The ladder.
    int BuildLadder(std::int64_t hInfo, int mode);   // 0 centre, 1 shift up, -1 shift down
    void FollowLastPrice();
    // While the pointer is over the ladder or a button is down on it, the rows stay as painted,
    // so a click sends the price the trader saw; a new last price only moves the marker.
    bool holdingRows() const { return pointerOnLadder_ || buttonOnLadder_; }
    void ScrollToCentre();
    void LineUp();
    void LineDown();
    void RenderPrices();
    QString FormatLadderPrice(double price) const;
    void CollectOrders();

    // Orders.
    void onCellClick(int row, int column);
    void SendAtRow(bool buy, int row);
    void CancelAtRow(int row);
    void CancelAllOrders(char side);   // ' ' all, 'B' or 'S'
    void onKeyCommand(std::uint32_t key);

    // Quantity.
    void presetQuantity(int count);
    void StepQuantity(int step);

    // Companions.
    void TogglePicker();
    void OpenTradeShortcuts();
    void OnImmediate(int control);   // IDC_REPORTS or IDC_POSITIONS
    void PlacePicker();

    platform::HWND messageWindow() const;
    bool normalSize() const { return normal_; }
    std::int64_t commodity() const { return hInfo_; }
    double lastPrice() const { return last_; }
    std::int64_t quoteRegistration() const { return registration_; }
    int handLimit() const { return limit_; }
    int selectionMark() const { return mark_; }
    const std::vector<double>& rowPrices() const { return ladder_.rows(); }
    // The last order sent, as the confirmation got it.
    OrderStrRecordEx record() const { return ToOrderRecord(ticket_); }
    QString text(int n) const;

    basic::QuickListCtrl* ladder() const { return ladderList_; }
    QComboBox* accounts() const { return accounts_; }
    QComboBox* tradeTypes() const { return tradeTypes_; }
    QComboBox* conditions() const { return conditions_; }
    QCheckBox* fixedBox() const { return fixed_; }
    QLineEdit* edit(int control) const;   // 412, 226, 229, 413
    QLabel* label(int control) const;     // 418, 417
    QAbstractButton* button(int control) const;
    CGoodsInfo* picker() const { return picker_.get(); }
    CDlgTrade* shortcuts() const { return shortcuts_.get(); }
    CImmediateBack* immediateWindow() const { return immediate_.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void OnInitDialog();
    void fillAccounts();
    void setupLadder();
    void enableLadder(bool enable);
    void onLimitChanged();
    void onQuantityChanged();
    void onFixedClicked();
    void backToLatest();
    void fitLabel(QLabel* label, const QString& text);
    void warn(int textNo, bool warning);
    const tagSETACCOUNTEVENT* selectedAccount() const;
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void onBus(const platform::BusEvent& record);
    void selectRow(int row);
    void scrollRows(int rows);
    void releaseRows();

    COrdaxisCtrl& control_;
    const bool normal_;
    std::unique_ptr<DialogWindow> wnd_;
    quonda::SymbolAuxDriver symbolAux_;
    quonda::QuoteAuxDriver quoteAux_;
    NumberText numbers_;
    KtFormatValue priceRecord_;
    QFont tipFont_;
    std::vector<tagSETACCOUNTEVENT> accountCopies_;
    std::int64_t hInfo_ = 0;
    std::int64_t registration_ = 0;
    double last_ = 0;
    bool pointerOnLadder_ = false;
    bool buttonOnLadder_ = false;
    std::optional<double> heldFrom_;   // the last price when the rows were last moved
    std::vector<double> ticks_;
    foreign::LadderPrices ladder_;
    std::int32_t unit_ = 0;
    int mark_ = -1;
    int limit_ = 1;
    bool warned_ = false;
    std::string positionSymbol_;
    std::uint16_t positionExch_ = 0;
    OrderTicket ticket_;
    std::unique_ptr<CGoodsInfo> picker_;
    std::unique_ptr<CDlgTrade> shortcuts_;
    std::unique_ptr<CImmediateBack> immediate_;

    QComboBox* accounts_ = nullptr;
    QPushButton* pickerButton_ = nullptr;
    QPushButton* keyboard_ = nullptr;
    QCheckBox* fixed_ = nullptr;
    QLineEdit* positionTitle_ = nullptr;
    QLineEdit* position_ = nullptr;
    QPushButton* clearAll_ = nullptr;
    QLineEdit* limitEdit_ = nullptr;
    QPushButton* presets_[5] = {};
    QPushButton* quantityUp_ = nullptr;
    QLineEdit* quantity_ = nullptr;
    QPushButton* quantityDown_ = nullptr;
    QComboBox* tradeTypes_ = nullptr;
    QComboBox* conditions_ = nullptr;
    QLabel* stopLabel_ = nullptr;
    QPushButton* stopUp_ = nullptr;
    QLineEdit* stop_ = nullptr;
    QPushButton* stopDown_ = nullptr;
    QPushButton* reports_ = nullptr;
    QPushButton* positions_ = nullptr;
    QPushButton* latest_ = nullptr;
    QPushButton* cancelAll_ = nullptr;
    QPushButton* cancelBuys_ = nullptr;
    QPushButton* cancelSells_ = nullptr;
    QPushButton* shortcutsButton_ = nullptr;
    QPushButton* lineUp_ = nullptr;
    QPushButton* lineDown_ = nullptr;
    QLabel* code_ = nullptr;
    QLabel* name_ = nullptr;
    basic::QuickListCtrl* ladderList_ = nullptr;
};

} // namespace ordaxis
