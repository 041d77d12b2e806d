/*
 * Offers the option classes in a list and the options of a class in a chart control beside it.
 * Selecting a row registers its class with the trading control; the answer arrives later in
 * onNotice(), which passes the class's members to the chart, and a symbol chosen there becomes the
 * pick. classes_ runs parallel to the rows of the list, so the two have to be filled in step.
 */
#include "ordaxis/order-entry/dlg_chioce_tree.h"

#include "ordaxis/core/ordaxis_ctrl.h"
#include "plotrix/drivers/cdplotrix.h"
#include "plotrix/drivers/optselaux_ids.h"
#include "plotrix/drivers/plotrixctrl_ids.h"

#include <QListWidget>

namespace ordaxis {

namespace {

constexpr char16_t kOptionSets[] = u"TWFX_TG_QOPT|TWFX_TG_SOPT";
constexpr std::int32_t kOptionListApp = 0x2000000;

} // namespace

DlgChioceTree::DlgChioceTree(COrdaxisCtrl& control, int templateId, QWidget* parent)
    : ClassTreePicker(control, templateId == kTemplateLarge, parent)
{
    setFixedSize(at(0, 0, 420, 220).size());
    list_ = new QListWidget(this);
    list_->setObjectName(QString::number(IDC_LIST));
    list_->setGeometry(at(7, 7, 96, 206));
    // The chart starts 11 pixels right of the list's last column and leaves 10 free at the
    // window's edge.
    const QRect beside(list_->geometry().right() + 11, list_->geometry().top(),
                       width() - 10 - (list_->geometry().right() + 11), list_->geometry().height());
    chart_ = new plotrix::CDPlotrix(this);
    // If the chart can't be created, neither its events nor optSel_ are connected, but the class
    // list is still built.
    if (chart_->Create(u"A0001", true, beside, this, kChartId)) {
        chart_->SetAppType(kOptionListApp);
        chart_->SetQuoteOcxHandle(static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(control_.quoteSite())));
        chart_->events().on(plotrix::plotrixctrl::event::kSymbolChange,
                            [this](platform::Args a) { OnSymbolChange(a.size() > 0 ? a[0].toInt64() : 0); });
        optSel_.bind(plotrix::OptSelAuxDriver::kClsid, chart_->GetHandle());
    }
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { OnSelectRow(row); });
    BuildList();
}

DlgChioceTree::~DlgChioceTree()
{
    // optSel_ is bound to the chart's handle, so it is released while the chart, a child widget,
    // still exists.
    optSel_.release();
}

// Each top-level class as "-------name-------", then its member classes in enumeration order.
void DlgChioceTree::BuildList()
{
    struct Top {
        std::int64_t handle;
        QString name;
    };
    std::vector<Top> tops;
    forEachClass(kOptionSets, [&](std::int64_t handle, const QString& name) {
        if (qtegrpAux_.GetGrpID(handle) == -1)
            tops.push_back({handle, name});
    });
    QStringList rows;
    for (const Top& top : tops) {
        rows << QStringLiteral("-------") + top.name + QStringLiteral("-------");
        // A separator row has a handle as well, so selecting it registers the top-level class. A
        // class A with members b and c gives three rows and three handles.
        classes_.push_back(top.handle);
        forEachClass(kOptionSets, [&](std::int64_t handle, const QString& name) {
            // A member belongs to the top-level class that agrees with it in all three values.
            if (qtegrpAux_.GetGrpID(handle) == -1 || qtegrpAux_.GetSgrp(handle) != qtegrpAux_.GetSgrp(top.handle) ||
                qtegrpAux_.GetExch(handle) != qtegrpAux_.GetExch(top.handle) ||
                qtegrpAux_.GetGrptp(handle) != qtegrpAux_.GetGrptp(top.handle))
                return;
            rows << name;
            classes_.push_back(handle);
        });
    }
    list_->addItems(rows);
}

void DlgChioceTree::OnSelectRow(int row)
{
    // Qt reports row -1 when nothing is current.
    if (row >= 0 && row < static_cast<int>(classes_.size()))
        control_.RegClassify(classes_[static_cast<std::size_t>(row)]);
}

// Any announced class fills the chart, selected or not.
void DlgChioceTree::onNotice(const platform::QuoteNoticeRecord& notice)
{
    if (!isClassReady(notice))
        return;
    // The handle and the update come before members(), which is asked about the class set here.
    qtegrpAux_.put_Handle(notice.ObjHandle);
    qtegrpAux_.UpDate();
    const std::vector<std::int64_t> members = qtegrpAux_.members();
    optSel_.SetSymList(members.data(), static_cast<std::int32_t>(members.size()));
}

void DlgChioceTree::OnSymbolChange(std::int64_t hInfo)
{
    if (quonda::ReadSymbolRow(symbolAux_, hInfo).unit == 0)
        return;
    pick(hInfo);
    // The close is queued because this runs inside the chart's own event, which can then finish
    // first.
    QMetaObject::invokeMethod(this, &QDialog::close, Qt::QueuedConnection);
}

} // namespace ordaxis
