#pragma once
// CDlgSetNum: the captions of the strategy window's six quantity buttons (dialog 349). Shown,
// it copies each button's caption into its edit; "確定" writes the edits back into the
// buttons and hides it. The captions live only in the buttons: a new window starts with its
// own "1", "2", "3", "5", "10", "20".

#include "ordaxis/strategy/strategy_controls.h"

#include <QDialog>

#include <array>
#include <cstddef>

class QLineEdit;
class QPushButton;

namespace ordaxis {

class CDlgStrategyPrice;

class CDlgSetNum : public QDialog {
public:
    enum : int { IDD = 349 };

    explicit CDlgSetNum(CDlgStrategyPrice& window);
    // The edit of the window's i-th quantity button.
    QLineEdit* captionEdit(std::size_t i) const { return captionEdits_[i]; }
    void OnApply();
    QPushButton* applyButton() const { return apply_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void copyCaptions();

    CDlgStrategyPrice& window_;
    QPushButton* apply_ = nullptr;
    std::array<QLineEdit*, StrategyControls::kQuantityButtons> captionEdits_{};
};

} // namespace ordaxis
