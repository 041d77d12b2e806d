#pragma once
// Dlg_ReportDetail: everything the trading control knows of one order, its reports in an upper
// list and its fills (newest first) in a lower one, under the order's numbers, account and
// commodity. It keeps a copy of the selected report's keys (never a pointer into the control's
// lists) and rebuilds from the control's grouped lists when it opens and on every 4130.

#include "basic/langtext.h"
#include "ordaxis/core/trading_records.h"
#include "platform/wnd.h"
#include "quonda/drivers/aux_drivers.h"

#include <QDialog>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace basic {
class KtListCtrl;
}
namespace platform {
class MsgWnd;
}

namespace ordaxis {

class COrdaxisCtrl;

class Dlg_ReportDetail : public QDialog {
public:
    enum : int { IDD = 260, IDD_LARGE = 314 };
    enum : int {
        IDC_SHEET = 370, IDC_KEY = 369, IDC_ACCOUNT = 203, IDC_SYMBOL = 265, IDC_CLOSE = 371, IDC_ORDER_CAPTION = 372,
        IDC_ORDERS = 373, IDC_MESSAGE = 374, IDC_CANCELLED = 375, IDC_FILL_CAPTION = 376, IDC_FILLS = 363,
        IDC_FILLED = 378
    };

    // `selected` may be null (an empty window); `foreignLists` reads the trade-kind 'S' lists.
    Dlg_ReportDetail(COrdaxisCtrl& control, const tagORDERREPORT* selected, int templateId, QWidget* parent = nullptr,
                     bool foreignLists = false);
    ~Dlg_ReportDetail() override;

    void Refresh();

    basic::KtListCtrl& orders() const { return *orders_; }
    basic::KtListCtrl& fills() const { return *fills_; }
    QString labelText(int id) const;
    platform::HWND messageWindow() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The lines between the two lists (the server's message only when shown) and the fill list.
    void layOutUnderOrders();

private:
    void createControls();
    int AddOrderRows(const tagORDERREPORT& r, int row, bool firstPass);
    void AddFillRows(const tagORDERREPORT& r);
    void fitColumns();
    QString BSText(char tranType, char buySell, char oType, char dayTrade);
    QString PriceText(const tagORDERREPORT& r);
    QString nameOf(std::uint16_t mExch, std::string_view symbol);
    QString text(int n);
    QLabel* label(int id) const;
    platform::LRESULT onMessage(platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam);

    COrdaxisCtrl& control_;
    std::optional<tagORDERREPORT> selected_;   // a copy of the report the window was opened on
    bool foreign_;
    bool large_;
    KtLangText texts_;
    quonda::SymbolAuxDriver symbolAux_;
    std::int32_t filledTotal_ = 0;
    std::unique_ptr<platform::MsgWnd> wnd_;
    basic::KtListCtrl* orders_ = nullptr;
    basic::KtListCtrl* fills_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace ordaxis
