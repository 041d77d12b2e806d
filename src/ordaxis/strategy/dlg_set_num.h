#pragma once
// CDlgSetNum: the captions of the strategy window's six quantity buttons (dialog 349). Shown,
// it copies each button's caption into its edit; "確定" writes the edits back into the
// buttons and hides it. The captions live only in the buttons: a new window starts with its
// own "1", "2", "3", "5", "10", "20".

#include <QDialog>

class QLineEdit;

namespace ordaxis {

class CDlgStrategyPrice;

class CDlgSetNum : public QDialog {
public:
    enum : int { IDD = 349, IDC_APPLY = 491 };
    // The edits of buttons 226 to 231, in that order.
    static constexpr int kEdits[6] = {225, 205, 208, 301, 227, 303};

    explicit CDlgSetNum(CDlgStrategyPrice& window);
    QLineEdit* edit(int i) const { return edits_[i]; }
    void OnApply();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void copyCaptions();

    CDlgStrategyPrice& window_;
    QLineEdit* edits_[6] = {};
};

} // namespace ordaxis
