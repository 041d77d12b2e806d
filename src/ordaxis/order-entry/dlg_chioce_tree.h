#pragma once
// The options picker: the option classes in a list (289) on the left, each top-level class as a
// separator row followed by its member classes, and the chart control's option list on the
// right. Choosing a row registers its class; when the data centre announces a class's members
// the chart lists them. An option chosen in the chart (unit not 0) is the pick, and the dialog
// closes.

#include "ordaxis/order-entry/class_tree_picker.h"

#include "plotrix/drivers/panel_drivers.h"
#include "platform/dispatch_driver.h"

#include <vector>

class QListWidget;

namespace plotrix {
class CDPlotrix;
}

namespace ordaxis {

class DlgChioceTree : public ClassTreePicker {
public:
    enum : int { kTemplate = 227, kTemplateLarge = 313 };
    static constexpr int kChartId = 65281;

    DlgChioceTree(COrdaxisCtrl& control, int templateId = kTemplate, QWidget* parent = nullptr);
    ~DlgChioceTree() override;

    QListWidget* classList() const { return list_; }
    plotrix::CDPlotrix* chart() const { return chart_; }
    // The class handle of each row.
    const std::vector<std::int64_t>& rowClasses() const { return classes_; }

    // LBN_SELCHANGE: registers the row's class.
    void OnSelectRow(int row);
    // The chart's SymbolChange: a tradable option becomes the pick and the dialog closes.
    void OnSymbolChange(std::int64_t hInfo);

protected:
    void onNotice(const platform::QuoteNoticeRecord& notice) override;

private:
    void BuildList();

    QListWidget* list_ = nullptr;
    plotrix::CDPlotrix* chart_ = nullptr;
    plotrix::OptSelAuxDriver optSel_;
    std::vector<std::int64_t> classes_;
};

} // namespace ordaxis
