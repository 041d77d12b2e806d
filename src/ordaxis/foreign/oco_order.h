#pragma once
// OcoOrder: the one-cancels-the-other form of the foreign futures ticket. For the ticket's
// commodity it holds a quantity, a limit price, a take-profit and a stop-loss value and a side;
// it starts from the ticket's texts and shares the ticket's price stepper and count steppers
// (whose quantity text it writes). Send hands the ticket's order, condition "OCO", with this
// form's side, quantity and limit price to the confirmation. The take-profit and stop-loss
// values are checked and stepped but not sent: the order record has no place for them.

#include "platform/gdi.h"
#include "platform/wnd.h"

#include "basic/langtext.h"

#include <QDialog>
#include <QFont>

#include <cstdint>
#include <memory>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

namespace basic {
class DrawButton;
}

namespace ordaxis {

class DialogWindow;
class DlgForeignOrder;

class OcoOrder : public QDialog {
public:
    enum : int { IDD = 332, IDD_LARGE = 428 };
    enum Control : int {
        IDC_CODE = 448, IDC_NAME = 265, IDC_QTY_1 = 243, IDC_QTY_5 = 450, IDC_QTY_10 = 451, IDC_QTY_100 = 250,
        IDC_QTY_500 = 251, IDC_LIMIT_LABEL = 449, IDC_QUANTITY = 455, IDC_QTY_UP = 457, IDC_QTY_DOWN = 261,
        IDC_LIMIT = 231, IDC_LIMIT_UP = 262, IDC_LIMIT_DOWN = 263, IDC_PROFIT = 228, IDC_PROFIT_UP = 458,
        IDC_PROFIT_DOWN = 459, IDC_LOSS = 227, IDC_LOSS_UP = 460, IDC_LOSS_DOWN = 461, IDC_BUY = 258,
        IDC_SELL = 257, IDC_SEND = 259
    };
    enum Text : int { kBadNumber, kCountRange, kBadPrice };
    static constexpr platform::COLORREF kBuyBackground = platform::rgb(141, 177, 226);
    static constexpr platform::COLORREF kSellBackground = platform::rgb(255, 153, 255);

    // normalSize: the control's order-panel switch (template 332, else 428).
    OcoOrder(DlgForeignOrder& ticket, bool normalSize);
    ~OcoOrder() override;

    void selectSide(bool buy);
    // The count steppers of 455, 228 and 227 (the ticket's, which keep its quantity text).
    void stepCount(int field, bool up);
    void stepLimit(int step);
    void OnSend();
    // A key command of the control's keyboard hook ('B', 'S', 'O', 'P', 'Q').
    void onKeyCommand(std::uint32_t key);

    bool normalSize() const { return normal_; }
    bool buySide() const { return buy_; }
    platform::COLORREF background() const { return buy_ ? kBuyBackground : kSellBackground; }
    QFont formFont() const { return font_; }
    QLineEdit* edit(int control) const;   // 455, 231, 228, 227
    QLabel* label(int control) const;     // 448, 265
    QAbstractButton* button(int control) const;
    platform::HWND messageWindow() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildControls();
    void onCountChanged(QLineEdit* field);
    void onLimitChanged();
    void fit(QWidget* field, const QString& full);
    void warn(int textNo);

    DlgForeignOrder& ticket_;
    const bool normal_;
    KtLangText texts_;
    std::unique_ptr<DialogWindow> wnd_;
    QFont font_;
    bool buy_ = true;
    bool warned_ = false;
    bool writing_ = false;   // the form itself writes a field
    QString fullPriceText_;

    QLabel* code_ = nullptr;
    QLabel* name_ = nullptr;
    QLineEdit* quantity_ = nullptr;
    QLineEdit* limit_ = nullptr;
    QLineEdit* profit_ = nullptr;
    QLineEdit* loss_ = nullptr;
    QPushButton* counts_[5] = {};
    QPushButton* steppers_[8] = {};   // 457, 261, 262, 263, 458, 459, 460, 461
    basic::DrawButton* buyButton_ = nullptr;
    basic::DrawButton* sellButton_ = nullptr;
    basic::DrawButton* sendButton_ = nullptr;
};

} // namespace ordaxis
