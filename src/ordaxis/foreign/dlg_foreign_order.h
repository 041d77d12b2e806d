#pragma once
// DlgForeignOrder: the foreign futures order ticket. One modeless window: an account list, a
// class tree of the data centre's set "NAT_QTE" with the commodities of the chosen class, six
// groups of quick symbols in twelve cells, the buy, sell and last price and the change of the
// chosen commodity (live, red above and green below its reference price), the trade type and
// condition lists of its market, quantity, limit price and (for "STI") a stop price with their
// steppers, the side and Send. Send fills the ticket's order record and hands it to the trading
// control, which opens the confirmation.
//
// The window keeps to the control's GUI thread: the data centre's class notices and quotes
// reach it as bus records of its message window, and every message box runs there too.

#include "ordaxis/core/order_send.h"
#include "ordaxis/core/order_ticket.h"
#include "ordaxis/core/order_windows.h"
#include "ordaxis/core/price_text.h"
#include "ordaxis/core/trading_records.h"
#include "ordaxis/foreign/class_tree.h"

#include "quonda/drivers/aux_drivers.h"

#include "basic/langtext.h"

#include "platform/gdi.h"
#include "platform/message_bus.h"
#include "platform/wnd.h"

#include <QDialog>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace basic {
class DrawButton;
}

namespace ordaxis {

class CImmediateBack;
class COrdaxisCtrl;
class CSetQuickSym;
class OcoOrder;
class DialogWindow;

class DlgForeignOrder : public QDialog, public ForeignTicket {
public:
    enum : int { IDD = 329, IDD_LARGE = 430 };
    enum Control : int {
        IDC_ACCOUNT = 203, IDC_KEYBOARD = 243, IDC_CLASSES = 436, IDC_SYMBOLS = 435, IDC_TAKE_BUY = 433,
        IDC_TAKE_SELL = 245, IDC_TAKE_LAST = 246, IDC_BUY_PRICE = 437, IDC_SELL_PRICE = 226, IDC_LAST_PRICE = 227,
        IDC_CHANGE_TITLE = 229, IDC_CHANGE = 228, IDC_TAKE_PRICE = 438, IDC_TYPE_LABEL = 439, IDC_TRADE_TYPE = 387,
        IDC_CONDITION = 386, IDC_QTY_1 = 247, IDC_QTY_5 = 248, IDC_QTY_10 = 249, IDC_QTY_100 = 250, IDC_QTY_500 = 251,
        IDC_CODE = 440, IDC_NAME = 265, IDC_LIMIT_LABEL = 441, IDC_STOP_LABEL = 442, IDC_QUANTITY = 455,
        IDC_LIMIT = 231, IDC_STOP = 232, IDC_QTY_UP = 254, IDC_QTY_DOWN = 257, IDC_LIMIT_UP = 255,
        IDC_LIMIT_DOWN = 258, IDC_STOP_UP = 256, IDC_STOP_DOWN = 259, IDC_BUY = 252, IDC_SELL = 253, IDC_OCO = 260,
        IDC_SEND = 261, IDC_GROUP = 434, IDC_SET = 262, IDC_QUICK = 432, IDC_REPORTS = 244, IDC_POSITIONS = 263
    };
    // The ticket's texts.
    enum Text : int { kBuyPrice, kSellPrice, kLastPrice, kUpsDowns, kNoAccount, kAuto, kOpen, kFlatten, kCode, kName,
                      kQuick, kIncomplete, kChooseGoods, kDayTrade, kBadNumber, kFutures, kCountRange, kBadPrice,
                      kOutOfSession };
    // The window's colours.
    static constexpr platform::COLORREF kBuyBackground = platform::rgb(198, 216, 240);
    static constexpr platform::COLORREF kSellBackground = platform::rgb(255, 204, 255);
    static constexpr int kQuickRows = 3, kQuickColumns = 4;

    // normalSize: the control's order-panel switch (template 329; clear: 430, larger).
    DlgForeignOrder(COrdaxisCtrl& control, bool normalSize);
    ~DlgForeignOrder() override;

    // ForeignTicket.
    QWidget* widget() override { return this; }
    void SetPointValue(std::int64_t hInfo, std::int32_t type, double price) override;

    // Refills the group list from the quick-symbol file, then the cells of the selected group.
    void LoadQuickSym();
    void OnQuickSymChange();

    // What a user does.
    void chooseClass(QTreeWidgetItem* item);
    void chooseListRow(int row);
    void chooseQuickCell(int row, int column);
    void takePrice(int control);   // IDC_TAKE_BUY, IDC_TAKE_SELL or IDC_TAKE_LAST
    void stepLimit(int step);
    void stepStop(int step);
    void stepQuantity(bool up);
    void selectSide(bool buy);
    void OnSend();
    // Fills the order record from the ticket's commodity, account, trade type and condition with
    // this side, quantity and (whole) limit-price text, and hands it to the control's
    // confirmation; a working price that is a number is the price sent.
    void sendOrder(bool buy, const QString& quantity, const QString& limitPrice, double workingPrice);
    // The reports and positions window on its reports (244) or positions (263) page.
    void OnImmediate(int control);
    // The OCO form (260), opened window-modal over the ticket.
    void OnOco();
    // A key command of the control's keyboard hook ('B', 'S', 'C', 'E', 'O', 'P', 'Q', 37, 39).
    void onKeyCommand(std::uint32_t key);

    // The price stepper: the normalised text moved by `step`; on a zero denominator the price
    // message, the focus on the limit price and an empty text.
    QString StepPriceText(int step, const QString& text);
    // The count steppers on a field's text: the new text; the ticket keeps its quantity text.
    QString StepCount(bool up, const QString& text);

    platform::HWND messageWindow() const;
    bool normalSize() const { return normal_; }
    bool buySide() const { return buy_; }
    std::int64_t commodity() const { return hInfo_; }
    std::int64_t quoteRegistration() const { return registration_; }
    std::int64_t selectedClass() const { return selectedClass_; }
    double workingPrice() const { return workingPrice_; }
    const QString& priceText() const { return priceText_; }
    const QString& quantityText() const { return quantityText_; }
    const QString& codeText() const { return code_; }
    const QString& nameText() const { return name_; }
    CImmediateBack* immediateWindow() const { return immediate_.get(); }
    OcoOrder* ocoForm() const { return oco_.get(); }
    // The last order sent, as the confirmation got it.
    OrderStrRecordEx record() const { return ToOrderRecord(ticket_); }
    const std::vector<std::int64_t>& classCommodities() const { return commodities_; }
    const std::vector<std::int64_t>& quickCommodities() const { return quickCells_; }
    QString text(int n) const;
    QFont ticketFont() const { return font_; }
    platform::COLORREF background() const { return buy_ ? kBuyBackground : kSellBackground; }

    QComboBox* accounts() const { return accounts_; }
    QTreeWidget* classTree() const { return classTree_; }
    QTreeWidget* symbolList() const { return symbols_; }
    QTableWidget* quickCells() const { return quick_; }
    QComboBox* groups() const { return groups_; }
    QComboBox* tradeTypes() const { return tradeTypes_; }
    QComboBox* conditions() const { return conditions_; }
    QLineEdit* edit(int control) const;   // 437, 226, 227, 228, 229, 455, 231, 232
    QLabel* label(int control) const;     // 440, 265, 441, 442
    QAbstractButton* button(int control) const;
    QCheckBox* takePriceBox() const { return takePrice_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void OnInitDialog();
    // The foreign accounts while trading is logged in (none while logged out), and Send enabled
    // only with them.
    void fillAccounts(bool loggedIn);
    void buildClassTree();
    void fillClassCommodities();
    void chooseCommodity(std::int64_t hInfo);
    void showQuote();
    void fillTradeLists(std::uint16_t exch, std::uint16_t sExch);
    void onConditionChanged();
    void setPriceRecord();
    void fit(int control, const QString& text);
    void onLimitChanged();
    void onQuantityChanged();
    // A message over the ticket, with the caption every foreign order box has ("Prompt(S)").
    void warn(int textNo);
    void applySideColours();
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);
    void onBus(const platform::BusEvent& record);
    void colourPrice(QLineEdit* edit, double value, double reference);

    COrdaxisCtrl& control_;
    const bool normal_;
    KtLangText texts_;
    std::unique_ptr<DialogWindow> wnd_;
    quonda::QtegrpAuxDriver qtegrpAux_;
    quonda::SymbolAuxDriver symbolAux_;
    quonda::QuoteAuxDriver quoteAux_;
    NumberText numbers_;
    KtFormatValue priceRecord_;
    QFont font_;
    std::vector<tagSETACCOUNTEVENT> accountCopies_;
    std::vector<foreign::ClassItem> classes_;
    std::int64_t selectedClass_ = 0;
    std::vector<std::int64_t> commodities_;
    std::vector<std::int64_t> quickCells_;
    int highlightRow_ = 0, highlightColumn_ = 0;
    std::int64_t hInfo_ = 0;
    QString code_, name_;
    std::int64_t registration_ = 0;
    double buyPrice_ = std::nan(""), sellPrice_ = std::nan(""), lastPrice_ = std::nan("");
    double workingPrice_ = 0;
    QString priceText_, fullPriceText_, quantityText_;
    bool warned_ = false;
    bool buy_ = true;
    bool writing_ = false;   // the window itself writes a field: its check runs all the same
    OrderTicket ticket_;
    std::unique_ptr<CSetQuickSym> quickEditor_;
    std::unique_ptr<CImmediateBack> immediate_;
    std::unique_ptr<OcoOrder> oco_;

    QComboBox* accounts_ = nullptr;
    QPushButton* keyboard_ = nullptr;
    QPushButton* reportsButton_ = nullptr;
    QPushButton* positionsButton_ = nullptr;
    QTreeWidget* classTree_ = nullptr;
    QTreeWidget* symbols_ = nullptr;
    QPushButton* takeButtons_[3] = {};
    QLineEdit* prices_[3] = {};   // 437, 226, 227
    QLineEdit* changeTitle_ = nullptr;
    QLineEdit* change_ = nullptr;
    QCheckBox* takePrice_ = nullptr;
    QLabel* typeLabel_ = nullptr;
    QComboBox* tradeTypes_ = nullptr;
    QComboBox* conditions_ = nullptr;
    QPushButton* quantityButtons_[5] = {};
    QLabel* codeLabel_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLabel* limitLabel_ = nullptr;
    QLabel* stopLabel_ = nullptr;
    QLineEdit* quantity_ = nullptr;
    QLineEdit* limit_ = nullptr;
    QLineEdit* stop_ = nullptr;
    QPushButton* steppers_[6] = {};   // 254, 255, 256, 257, 258, 259
    basic::DrawButton* buyButton_ = nullptr;
    basic::DrawButton* sellButton_ = nullptr;
    basic::DrawButton* ocoButton_ = nullptr;
    basic::DrawButton* sendButton_ = nullptr;
    QComboBox* groups_ = nullptr;
    QPushButton* setButton_ = nullptr;
    QTableWidget* quick_ = nullptr;
};

} // namespace ordaxis
