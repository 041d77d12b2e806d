#pragma once
// CDlgExplain: the strategy window's help popup (dialog 421, no caption): four buttons that
// open the window's disclaimer, risk notice, special mark and instructions pages. It hides as
// soon as it is no longer the active window.

#include <QDialog>

#include <functional>

namespace ordaxis {

class CDlgExplain : public QDialog {
public:
    enum : int { IDD = 421 };
    // Buttons from top to bottom; each runs the window's page command of the same number.
    static constexpr int kCommands[4] = {1016, 1017, 578, 1015};

    CDlgExplain(QWidget* window, std::function<void(int)> openPage);

protected:
    void changeEvent(QEvent* event) override;
};

} // namespace ordaxis
