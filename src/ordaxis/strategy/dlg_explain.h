#pragma once
// CDlgExplain: the strategy window's help popup (dialog 421, no caption): four buttons that
// open the window's disclaimer, risk notice, special mark and instructions pages. It hides as
// soon as it is no longer the active window.

#include <QDialog>

#include <array>
#include <functional>

class QPushButton;

namespace ordaxis {

class CDlgExplain : public QDialog {
public:
    enum : int { IDD = 421 };
    // Buttons from top to bottom; each runs the window's page command of the same number.
    static constexpr int kCommands[4] = {1016, 1017, 578, 1015};

    CDlgExplain(QWidget* window, std::function<void(int)> openPage);

    QPushButton* disclaimer() const { return pages_[0]; }
    QPushButton* riskNotice() const { return pages_[1]; }
    QPushButton* specialMarks() const { return pages_[2]; }
    QPushButton* instructions() const { return pages_[3]; }

protected:
    void changeEvent(QEvent* event) override;

private:
    std::array<QPushButton*, 4> pages_{};   // in the order of kCommands
};

} // namespace ordaxis
