#pragma once
// DlgChangePrice: the modal dialog that lowers a working order's quantity, changes its price or
// cancels it, on one order report of a report list. It copies the report's fields when it opens
// and finds the order again in the control's report list (by key number and book date) when the
// user confirms, so nothing it holds points into lists the control may empty meanwhile.

#include "basic/langtext.h"
#include "ordaxis/core/trading_records.h"
#include "platform/wnd.h"
#include "quonda/drivers/aux_drivers.h"

#include <QDialog>

#include <cstdint>
#include <memory>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace platform {
class MsgWnd;
}

namespace ordaxis {

class COrdaxisCtrl;
class Dlg_SymBidAsk;

class DlgChangePrice : public QDialog {
public:
    enum : int { IDD = 207, IDD_LARGE = 315 };
    enum : int {
        IDC_SHEET = 271, IDC_ACCOUNT = 203, IDC_SYMBOL = 265, IDC_QUANTITY = 266, IDC_PRICE = 267,
        IDC_BID_ASK = 739, IDC_QUANTITY_MODE = 333, IDC_PRICE_MODE = 334, IDC_CANCEL_ALL = 340, IDC_CONFIRM = 268
    };
    // The dialog's texts by number.
    enum : int {
        kChangeFrom, kTo, kClickSends, kOnlyLower, kPriceFrom, kCancelWhole, kLimitUp, kLimitDown, kMarket,
        kUnchanged, kBlockPrice, kEmptyPrice, kNotANumber, kNoMarketChange, kOrderGone, kChangeNotSent
    };

    // `template` is IDD (standard layout) or IDD_LARGE (large print).
    DlgChangePrice(COrdaxisCtrl& control, const tagORDERREPORT& report, int templateId, QWidget* parent = nullptr);
    ~DlgChangePrice() override;

    // Checks the input, asks, and hands the change or the cancellation to the control; true
    // when the dialog is done (a question was asked, whatever the answer).
    bool OnConfirm();
    void OnQuantityMode();
    void OnPriceMode();
    void ShowBidAsk();
    void OnPricePicked();
    // The order price as text: tprice "M0"/"D0"/"S0" as words (S0 as the market word when
    // `marketWord` or the commodity trades on market 2 or at "MKT", else the block-price word).
    QString PriceText(bool marketWord);
    // The price to send for a typed text, or empty when it is not one.
    std::string ClassifyPrice(const QString& text);
    std::int32_t BidAskMarketState() const;

    QString text(int n);
    QLineEdit* field(int id) const;
    QSpinBox* quantity() const { return quantity_; }
    QRadioButton* radio(int id) const;
    QPushButton* button(int id) const;
    Dlg_SymBidAsk* bidAsk() const { return bidAsk_; }
    int shownQuantity() const { return shown_; }
    platform::HWND messageWindow() const;

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void accept() override;

private:
    void OnInitDialog();
    void createControls();
    void onPriceEdited();
    // An order of the foreign market (listed with the foreign reports).
    bool foreignOrder() const;
    void pauseHook(bool pause);
    // The order as the control lists it now, or null when it is no longer listed.
    const tagORDERREPORT* findOrder() const;
    // Shares for the lots typed, for a listed order of trade kind 'C' or 'F'.
    std::uint32_t sharesOf(int lots) const;
    bool lotsInUnits() const;
    int ask(const QString& text, unsigned buttons);
    void say(const QString& text, unsigned icon);
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);

    COrdaxisCtrl& control_;
    tagORDERREPORT report_;   // a copy taken at opening
    bool large_;
    KtLangText texts_;
    quonda::SymbolAuxDriver symbolAux_;
    std::int64_t hInfo_ = 0;
    std::uint32_t unit_ = 0;
    int shown_ = 0;
    std::int32_t marketState_ = 0;
    std::unique_ptr<platform::MsgWnd> wnd_;
    QLineEdit* sheet_ = nullptr;
    QLineEdit* account_ = nullptr;
    QLineEdit* symbol_ = nullptr;
    QSpinBox* quantity_ = nullptr;
    QLineEdit* price_ = nullptr;
    QPushButton* bidAskButton_ = nullptr;
    QRadioButton* quantityMode_ = nullptr;
    QRadioButton* priceMode_ = nullptr;
    QPushButton* cancelAll_ = nullptr;
    QPushButton* confirm_ = nullptr;
    Dlg_SymBidAsk* bidAsk_ = nullptr;
};

} // namespace ordaxis
