#pragma once
// DlgSimpleChioce: the options input bar. Open or close, time in force, the option symbol with
// its description beside it (both lists kept at the same index), price, quantity and side on one
// line, like the stock bar. Choosing an option tells the trading control (event 4132); leaving
// the quantity checks it against the options lot range unless the order flattens. Its trial
// button asks the margin gateway for the order's premium or margin; its multi-leg button opens
// the multi-leg window (one at a time, destroyed with the bar).

#include "basic/langtext.h"
#include "ordaxis/order-entry/input_bar.h"
#include "quonda/drivers/aux_drivers.h"

#include <cstdint>
#include <memory>

namespace ordaxis {

class AccountHost;
class COrdaxisCtrl;
class DlgDoubleOrder;
class MarginTrial;

class DlgSimpleChioce : public InputBar {
public:
    enum : int { IDC_OPEN_CLOSE = 221, IDC_TIME_IN_FORCE = 222, IDC_MULTI_LEG = 310, IDC_QUERY = 298,
                 IDC_SYMBOL = 223, IDC_DESCRIPTION = 219, IDC_PRICE = 225, IDC_DETAIL = 306, IDC_QUANTITY = 205,
                 IDC_STEPPER = 254, IDC_LOT_LABEL = 329, IDC_SIDE = 229, IDC_TRIAL = 556, IDC_TRIAL_RESULT = 557,
                 IDC_TRIAL_LABEL = 592, IDC_CONFIRM = 230, IDC_CLEAR = 231 };
    enum : int { kTemplate = 233, kTemplateLarge = 303 };

    explicit DlgSimpleChioce(QWidget* parent = nullptr, int templateId = kTemplate);
    ~DlgSimpleChioce() override;

    void setControl(COrdaxisCtrl* control) { control_ = control; }

    void ClearInput();
    void UpdateSideColor();

    basic::KtComboBox* openCloseList() const { return openClose_; }
    basic::KtComboBox* timeInForceList() const { return timeInForce_; }
    basic::KtComboBox* symbolList() const { return symbol_; }
    basic::KtComboBox* descriptionList() const { return description_; }
    basic::KtComboBox* sideList() const { return side_; }
    QLineEdit* priceEdit() const { return price_; }
    QLineEdit* quantityEdit() const { return quantity_; }
    QLineEdit* trialResult() const { return trialResult_; }
    LotStepper* stepper() const { return stepper_; }
    QLabel* lotLabel() const { return lotLabel_; }
    QPushButton* queryButton() const { return query_; }
    QPushButton* detailButton() const { return detail_; }
    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* clearButton() const { return clear_; }
    QLabel* trialLabel() const { return trialLabel_; }
    QPushButton* trialButton() const { return trial_; }
    QPushButton* multiLegButton() const { return multiLeg_; }
    // The host whose selected account the multi-leg window sends with, written by the host.
    void setAccountHost(const AccountHost* host) { accountHost_ = host; }
    // The premium or margin trial (button 556) and the multi-leg window (button 310).
    void OnTrial();
    void OnMultiLeg();
    DlgDoubleOrder* multiLegWindow() const { return multiLegWindow_.get(); }

protected:
    void onFieldFocus(int id, bool gained) override;

private:
    void layOut(int templateId);
    void OnInitDialog();
    void onConfirm();
    const char16_t* text(int n) { return texts_.GetText(n); }

    KtLangText texts_;
    KtLangText captions_;
    COrdaxisCtrl* control_ = nullptr;
    quonda::SymbolAuxDriver symbolAux_;
    basic::KtComboBox* openClose_ = nullptr;
    basic::KtComboBox* timeInForce_ = nullptr;
    basic::KtComboBox* symbol_ = nullptr;
    basic::KtComboBox* description_ = nullptr;
    basic::KtComboBox* side_ = nullptr;
    QLineEdit* price_ = nullptr;
    QLineEdit* quantity_ = nullptr;
    QLineEdit* trialResult_ = nullptr;
    LotStepper* stepper_ = nullptr;
    QLabel* lotLabel_ = nullptr;
    QPushButton* multiLeg_ = nullptr;
    QPushButton* query_ = nullptr;
    QPushButton* detail_ = nullptr;
    QPushButton* trial_ = nullptr;
    QPushButton* confirm_ = nullptr;
    QPushButton* clear_ = nullptr;
    QLabel* trialLabel_ = nullptr;
    const AccountHost* accountHost_ = nullptr;
    std::unique_ptr<MarginTrial> marginTrial_;
    std::unique_ptr<DlgDoubleOrder> multiLegWindow_;   // destroyed with the bar
};

} // namespace ordaxis
