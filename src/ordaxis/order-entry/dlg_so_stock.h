#pragma once
// DlgSOStock: the stock input bar. Trade mode, order kind, time in force, symbol, price,
// quantity and side on one line, with Confirm and Clear. It checks that the order is complete
// and posts WM_BAR_SEND to its host, which reads the fields itself; it enforces the sell-only
// order kind, and it keeps the lot range of Order\PreSet on its quantity stepper and label. Its
// commodity box widens to the widest entry chosen into it, and the bar with it.

#include "basic/controls/kt_combobox.h"
#include "basic/langtext.h"
#include "ordaxis/order-entry/input_bar.h"

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ordaxis {

class LotStepper;

class DlgSOStock : public InputBar {
public:
    // Control ids; the focus indexes 0-8 follow the fields from the trade mode to Clear.
    enum : int { IDC_TRADE_MODE = 221, IDC_ORDER_KIND = 222, IDC_TIME_IN_FORCE = 711, IDC_QUERY = 298,
                 IDC_SYMBOL = 223, IDC_PRICE = 225, IDC_DETAIL = 306, IDC_QUANTITY = 205, IDC_STEPPER = 254,
                 IDC_LOT_LABEL = 324, IDC_UNIT_LABEL = 577, IDC_SIDE = 229, IDC_CONFIRM = 230, IDC_CLEAR = 231 };
    // Template 231, and its large-print twin 305 with the same controls.
    enum : int { kTemplate = 231, kTemplateLarge = 305 };

    // Laid out from the template; the host then writes the host window and the ready byte.
    explicit DlgSOStock(QWidget* parent = nullptr, int templateId = kTemplate);
    ~DlgSOStock() override;

    void ClearInput();
    void UpdateSideColor();
    void CheckSideForKind();

    basic::KtComboBox* tradeModeList() const { return tradeMode_; }
    basic::KtComboBox* orderKindList() const { return orderKind_; }
    basic::KtComboBox* timeInForceList() const { return timeInForce_; }
    basic::KtComboBox* symbolCombo() const { return symbol_; }
    basic::KtComboBox* sideList() const { return side_; }
    QLineEdit* priceEdit() const { return price_; }
    QLineEdit* quantityEdit() const { return quantity_; }
    LotStepper* stepper() const { return stepper_; }
    QLabel* lotLabel() const { return lotLabel_; }
    // The trading unit's label under the symbol, hidden unless the host shows it.
    QLabel* unitLabel() const { return unitLabel_; }
    QPushButton* detailButton() const { return detail_; }
    QPushButton* queryButton() const { return query_; }
    QPushButton* confirmButton() const { return confirm_; }
    QPushButton* clearButton() const { return clear_; }

protected:
    void onFieldFocus(int id, bool gained) override;
    void onSurfacePressed() override;

private:
    void layOut(int templateId);
    void OnInitDialog();
    void onConfirm();

    KtLangText texts_;
    KtLangText captions_;
    basic::KtComboBox* tradeMode_ = nullptr;
    basic::KtComboBox* orderKind_ = nullptr;
    basic::KtComboBox* timeInForce_ = nullptr;
    basic::KtComboBox* symbol_ = nullptr;
    basic::KtComboBox* side_ = nullptr;
    QLineEdit* price_ = nullptr;
    QLineEdit* quantity_ = nullptr;
    LotStepper* stepper_ = nullptr;
    QLabel* lotLabel_ = nullptr;
    QLabel* unitLabel_ = nullptr;
    QPushButton* query_ = nullptr;
    QPushButton* detail_ = nullptr;
    QPushButton* confirm_ = nullptr;
    QPushButton* clear_ = nullptr;
};

} // namespace ordaxis
