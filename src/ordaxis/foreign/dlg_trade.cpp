/*
 * Lays out a small window with a group box, a Set button and a grid of contract names, and passes
 * a clicked contract to the order window that owns it. FillCells writes names and handles in one
 * row-by-row order, and OnCellClick turns a row and column back into an index into handles_, so
 * the two formulas must change together. Clicks arrive through an event filter. A change of group,
 * or a callback from the settings editor, refills the cells and forgets the highlighted one.
 */
#include "ordaxis/foreign/dlg_trade.h"

#include "basic/controls/quick_listctrl.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/foreign/foreign_texts.h"
#include "ordaxis/foreign/form_builder.h"
#include "ordaxis/foreign/futures_order_dlg.h"
#include "ordaxis/windows/quick_sym_dlg.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>

namespace ordaxis {

CDlgTrade::CDlgTrade(COrdaxisCtrl& control, CFuturesOrderDlg& owner, bool normalSize)
    : QDialog(&owner), control_(control), owner_(owner), normal_(normalSize)
{
    setWindowTitle(foreign::ByLanguage(u"Trade Shortcut", u"交易快捷", u"交易快捷"));
    const foreign::FormBuilder form(this, normalSize ? 10 : 16);
    groups_ = form.place(new QComboBox(this), 4, 4, 70, 13);
    set_ = form.pushButton(foreign::ByLanguage(u"Set", u"设定", u"設定"), 78, 4, 40, 13);
    grid_ = new basic::QuickListCtrl(this);
    grid_->m_bCellMode = true;
    grid_->m_bHoverTrack = true;
    grid_->options = basic::KtListCtrl::kNeverSelected;
    grid_->SetRowHeight(32);
    grid_->setFont(foreign::FieldFont(normalSize ? 20 : 28));
    const QRect area = form.at(4, 21, 200, 10);
    // A cell takes a quarter of the area or the width of the sample name, whichever is larger, so
    // the grid may outgrow the area; the dialog is therefore sized from the grid.
    const int cell = std::max(area.width() / kColumns, grid_->fontMetrics().horizontalAdvance(QStringLiteral("OEI2612Dec ")));
    for (int c = 0; c < kColumns; ++c)
        grid_->InsertColumn(c, QString(), basic::hdf::Center, cell);
    grid_->InsertColumn(kColumns, QString(), basic::hdf::Left, 1);
    grid_->header().hide();
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int frame = 2 * grid_->frameWidth();
    // Both scroll bars are off, so the height must hold all rows: 32 * 3 = 96 pixels plus the
    // frame, with the same 32 as in SetRowHeight. The 1 is the narrow extra column, which
    // OnCellClick refuses.
    grid_->setGeometry(area.x(), area.y(), cell * kColumns + 1 + frame, 32 * kRows + frame);
    setFixedSize(grid_->geometry().right() + area.x(), grid_->geometry().bottom() + area.x());
    // Qt sends a scroll area's mouse events to its viewport, so a filter on the grid itself would
    // miss the clicks.
    grid_->viewport()->installEventFilter(this);
    symbolAux_.bind(control_.quoteSite());
    connect(groups_, &QComboBox::currentIndexChanged, this, [this] { FillCells(); });
    connect(set_, &QPushButton::clicked, this, [this] { OpenSettings(); });
    LoadGroups();
    FillCells();
}

// Defined here because unique_ptr needs the complete CSetQuickSym to delete it, and the header
// only declares that class.
CDlgTrade::~CDlgTrade() = default;

void CDlgTrade::LoadGroups()
{
    foreign::LoadQuickGroups(control_, *groups_, foreign::ByLanguage(u"Quick", u"快捷", u"快捷"));
}

void CDlgTrade::FillCells()
{
    grid_->DeleteAllItems();
    handles_.clear();
    grid_->AddRows(kRows);
    int n = 0;
    for (const foreign::QuickCell& c : foreign::QuickGroupCells(control_, groups_->currentIndex(), symbolAux_)) {
        grid_->SetItemText(n / kColumns, n % kColumns, c.name);
        handles_.push_back(c.handle);
        ++n;
    }
    clickedRow_ = clickedColumn_ = -1;
    grid_->viewport()->update();
}

void CDlgTrade::OnCellClick(int row, int column)
{
    if (row < 0 || column < 0 || column >= kColumns)
        return;
    const QColor highlight = palette().color(QPalette::Highlight);
    // The old cell is reset before the new one is coloured, so a second click on the same cell
    // leaves it highlighted.
    if (clickedRow_ >= 0)
        grid_->SetCellColors(clickedRow_, clickedColumn_, platform::CLR_NONE, platform::CLR_NONE, 0);
    grid_->SetCellColors(row, column, platform::rgb(highlight.red(), highlight.green(), highlight.blue()),
                         platform::rgb(highlight.red(), highlight.green(), highlight.blue()), 0);
    clickedRow_ = row;
    clickedColumn_ = column;
    // Row 2, column 1 gives 1 + 4 * 2 = 9; when the group has fewer names, the handle counts as 0.
    const std::size_t index = static_cast<std::size_t>(column + kColumns * row);
    const std::int64_t handle = index < handles_.size() ? handles_[index] : 0;
    if (!handle)
        return;   // an empty cell changes nothing
    symbolAux_.put_Handle(handle);
    const QString name = QString::fromStdU16String(symbolAux_.get_Name());
    const QString code = QString::fromStdU16String(symbolAux_.get_Symbol());
    owner_.chooseCommodity(handle, code, name, CFuturesOrderDlg::WM_SHORTCUT);
    chosen_ = handle;
}

void CDlgTrade::OpenSettings()
{
    editor_.reset();
    editor_ = std::make_unique<CSetQuickSym>(control_, normal_ ? CSetQuickSym::IDD : CSetQuickSym::IDD_NARROW, this);
    editor_->setRefreshers({}, [this] {
        LoadGroups();
        FillCells();
    });
    editor_->initialise();
    editor_->exec();
}

bool CDlgTrade::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        int row = -1, column = -1;
        grid_->SubItemHitTest(mouse->position().toPoint(), row, column);
        if (mouse->button() == Qt::LeftButton && row >= 0)
            OnCellClick(row, column);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ordaxis
