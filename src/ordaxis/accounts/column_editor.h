#pragma once
// The column chooser of the report lists: which of the 18 report columns are shown and in which
// order. It works on copies of the trading control's shown and hidden column lists and writes
// them back only on Apply, then has the window that opened it rebuild its report page and tells
// every report window through the control's bus.

#include "basic/langtext.h"
#include "ordaxis/order-report/report_columns.h"

#include <QDialog>

#include <vector>

class QListWidget;
class QPushButton;

namespace ordaxis {

class COrdaxisCtrl;

class CColumnEditor : public QDialog {
public:
    static constexpr int IDD = 376;
    enum : int {
        IDC_HIDDEN = 532, IDC_SHOWN = 530, IDC_SHOW = 445, IDC_HIDE = 340, IDC_UP = 245, IDC_DOWN = 246,
        IDC_APPLY = 498, IDC_CLOSE = 531
    };

    // `opener` is the report window or the order-and-account window whose report page Apply
    // rebuilds (either may be absent).
    CColumnEditor(COrdaxisCtrl& control, QWidget* opener);
    ~CColumnEditor() override;

    void OnAdd();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    void OnOK();

    QListWidget* hiddenList() const { return hiddenView_; }
    QListWidget* shownList() const { return shownView_; }
    QPushButton* button(int id) const;
    // The column ids of a list as the dialog holds it.
    std::vector<int> shownIds() const;
    std::vector<int> hiddenIds() const;

private:
    void OnInitDialog();
    void FillLists();
    void Renumber();
    // Moves the selected rows of a view from one of the dialog's lists to the end of the other.
    void transfer(QListWidget* view, std::vector<reportcolumns::ColumnEntry>& from,
                  std::vector<reportcolumns::ColumnEntry>& to);
    void moveSelected(int step);

    COrdaxisCtrl& control_;
    QWidget* opener_;
    KtLangText texts_;
    std::vector<reportcolumns::ColumnEntry> shown_, hidden_;
    QListWidget* hiddenView_ = nullptr;
    QListWidget* shownView_ = nullptr;
};

} // namespace ordaxis
