#pragma once
// CAccounting: the account page window. The order-report window makes it when it has none (or
// its window is gone), navigates its browser and shows it. It opens at the screen's top left,
// 800 x 600, keeps the page over its whole client area, and has no system menu while it is
// minimised (nor, with it, its caption buttons): they come back when the window is shown or
// restored.

#include "ordaxis/windows/web_page_dialog.h"

namespace ordaxis {

class CAccounting : public WebPageDialog {
public:
    static constexpr int IDD = 374;

    explicit CAccounting(QWidget* parent);

    bool hasSystemMenu() const { return windowFlags().testFlag(Qt::WindowSystemMenuHint); }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Changing a window's flags hides it: a visible window is shown again in its state.
    void setSystemMenu(bool on);
};

} // namespace ordaxis
