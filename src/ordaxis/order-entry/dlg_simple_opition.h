#pragma once
// DlgSimpleOpition: the futures input bar. Open or close, time in force, symbol, price,
// quantity and side on one line, like the stock bar. Choosing a symbol tells the trading
// control (event 4132 with the symbol's handle) and switches the hidden spread list and the
// price label for a calendar spread; leaving the quantity checks it against the futures lot
// range unless the order flattens. Its trial button asks the margin gateway for the order's
// margin.

#include "basic/langtext.h"
#include "ordaxis/order-entry/input_bar.h"
#include "quonda/drivers/aux_drivers.h"

#include <cstdint>
#include <memory>

namespace ordaxis {

class COrdaxisCtrl;
class MarginTrial;

class DlgSimpleOpition : public InputBar {
public:
    enum : int { IDC_SPREAD = 221, IDC_OPEN_CLOSE = 222, IDC_TIME_IN_FORCE = 204, IDC_QUERY = 298, IDC_SYMBOL = 219,
                 IDC_PRICE = 225, IDC_PRICE_LABEL = 379, IDC_DETAIL = 306, IDC_QUANTITY = 205, IDC_STEPPER = 254,
                 IDC_LOT_LABEL = 325, IDC_SIDE = 229, IDC_TRIAL = 556, IDC_TRIAL_RESULT = 557, IDC_TRIAL_LABEL = 592,
                 IDC_CONFIRM = 230, IDC_CLEAR = 231 };
    enum : int { kTemplate = 234, kTemplateLarge = 306 };

    explicit DlgSimpleOpition(QWidget* parent = nullptr, int templateId = kTemplate);
    ~DlgSimpleOpition() override;

    // The trading control, written by the host: the symbol choice and the trial use it.
    void setControl(COrdaxisCtrl* control) { control_ = control; }

    void ClearInput();
    void UpdateSideColor();

    basic::KtComboBox* spreadList() const { return spread_; }
    basic::KtComboBox* openCloseList() const { return openClose_; }
    basic::KtComboBox* timeInForceList() const { return timeInForce_; }
    basic::KtComboBox* symbolCombo() const { return symbol_; }
    basic::KtComboBox* sideList() const { return side_; }
    QLineEdit* priceEdit() const { return price_; }
    QLineEdit* quantityEdit() const { return quantity_; }
    QLineEdit* trialResult() const { return trialResult_; }
    LotStepper* stepper() const { return stepper_; }
    QLabel* lotLabel() const { return lotLabel_; }
    QLabel* priceLabel() const { return priceLabel_; }
    QPushButton* queryButton() const { return query_; }
    QPushButton* detailButton() const { return detail_; }
    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* clearButton() const { return clear_; }
    QLabel* trialLabel() const { return trialLabel_; }
    QPushButton* trialButton() const { return trial_; }
    // The margin trial (button 556).
    void OnTrial();

protected:
    void onFieldFocus(int id, bool gained) override;
    void onSurfacePressed() override;

private:
    void layOut(int templateId);
    void OnInitDialog();
    void onSymbolChosen();
    void checkRange();
    void onConfirm();
    const char16_t* text(int n) { return texts_.GetText(n); }

    KtLangText texts_;
    KtLangText captions_;
    COrdaxisCtrl* control_ = nullptr;
    quonda::SymbolAuxDriver symbolAux_;
    basic::KtComboBox* spread_ = nullptr;
    basic::KtComboBox* openClose_ = nullptr;
    basic::KtComboBox* timeInForce_ = nullptr;
    basic::KtComboBox* symbol_ = nullptr;
    basic::KtComboBox* side_ = nullptr;
    QLineEdit* price_ = nullptr;
    QLineEdit* quantity_ = nullptr;
    QLineEdit* trialResult_ = nullptr;
    LotStepper* stepper_ = nullptr;
    QLabel* lotLabel_ = nullptr;
    QLabel* priceLabel_ = nullptr;
    QLabel* trialLabel_ = nullptr;
    QPushButton* query_ = nullptr;
    QPushButton* detail_ = nullptr;
    QPushButton* trial_ = nullptr;
    QPushButton* confirm_ = nullptr;
    QPushButton* clear_ = nullptr;
    std::unique_ptr<MarginTrial> marginTrial_;
};

} // namespace ordaxis
