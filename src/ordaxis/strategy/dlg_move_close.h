#pragma once
// CMoveClose: the strategy window's trailing close (dialog 394). It lists what the window's
// account can close of its position in the window's commodity, one row per position kind, and
// on Execute turns the chosen row's whole quantity into trailing stops on the window's ladder,
// the stop the given number of rows away from the last price, replacing the orders an earlier
// trailing close placed. Modeless; Execute and Cancel hide it.

#include "ordaxis/strategy/close_rows.h"

#include "basic/langtext.h"

#include <QDialog>

#include <map>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ordaxis {

class COrdaxisCtrl;
class CDlgStrategyPrice;

class CMoveClose : public QDialog {
public:
    enum : int { IDD = 394, IDC_HINT = 539, IDC_TICKS = 489, IDC_EXECUTE = 587, IDC_CANCEL = 586 };
    // The radio and the label of each row, in CloseRow order.
    static constexpr int kRadios[kCloseRowCount] = {588, 585, 1011, 1012, 1013, 1014};
    static constexpr int kLabels[kCloseRowCount] = {589, 590, 611, 612, 613, 614};

    CMoveClose(CDlgStrategyPrice& window, COrdaxisCtrl& control);

    QString text(int n) const;
    // The rows of the account's position in the commodity.
    void FillPositions(const tagSETACCOUNTEVENT& account, const _KT_SYMINFO& commodity);
    void OnSelectPosition(int row);
    void OnExecute();

    QRadioButton* radio(int row) const { return radios_[row]; }
    QLabel* rowLabel(int row) const { return rowLabels_[row]; }
    QLineEdit* ticksEdit() const { return ticks_; }
    QPushButton* executeButton() const { return execute_; }
    std::int32_t closeQuantity() const { return m_nCloseQty; }

private:
    void buildControls(bool securities);
    void showRows(bool securities);

    CDlgStrategyPrice& window_;
    COrdaxisCtrl& control_;
    KtLangText m_Text;
    CloseRows rows_;
    bool securities_ = false;
    std::int32_t m_nCloseQty = 0;
    QLineEdit* ticks_ = nullptr;
    QPushButton* execute_ = nullptr;
    QRadioButton* radios_[kCloseRowCount] = {};
    QLabel* rowLabels_[kCloseRowCount] = {};
    QLabel* captions_[4] = {};   // 350-353: the securities rows' captions
};

} // namespace ordaxis
