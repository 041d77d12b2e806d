/*
 * Lets the user divide the report columns between a hidden and a shown list and put the shown ones
 * in order. The two vectors are the real state and the list widgets only mirror them: an edit
 * reads the selection from a widget, changes the vectors, then renumbers the positions and refills
 * both widgets. Row n of a widget therefore matches entry n of its vector, which moving rows
 * relies on. A column id is also its row in the text table and the data stored on its list item.
 */
#include "ordaxis/accounts/column_editor.h"

#include "ordaxis/accounts/dlg_money_query.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/trading_bus.h"
#include "ordaxis/order-report/order_report_dlg.h"
#include "ordaxis/order-report/report_cells.h"
#include "ordaxis/windows/dialog_frame.h"

#include "basic/langtext_rows.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <array>

namespace ordaxis {

namespace {

using reportcolumns::ColumnEntry;
constexpr int kColumns = reportcell::kColumnTypes;

// The column texts by column id, then the captions.
enum : int { kGroupHidden = kColumns, kGroupShown, kShow, kHide, kApply, kClose };

// GetText is called with the row number, so the rows must keep the order of the column ids and
// then of the enum above. Each row holds English, simplified Chinese and traditional Chinese.
constexpr KtTextRow kColumnEditorTexts[] = {
    {u"Check", u"勾选", u"勾選"},
    {u"Delete/Chg", u"删/改", u"刪/改"},
    {u"Status", u"委托状态", u"委託狀態"},
    {u"Commodity", u"商品", u"商品"},
    {u"Combination", u"组合", u"組合"},
    {u"Order No", u"委托书号", u"委託書號"},
    {u"B/S", u"买卖别", u"買賣別"},
    {u"Types", u"委托条件", u"委託條件"},
    {u"Price", u"委托价", u"委託價"},
    {u"Order Qty (sh/lots)", u"委托量", u"委託量"},
    {u"Del Qty (sh/lots)", u"委删量", u"委刪量"},
    {u"Fill Price", u"成交价", u"成交價"},
    {u"Fill Qty (sh/lots)", u"成交量", u"成交量"},
    {u"Source", u"委托来源", u"委託來源"},
    {u"Send", u"委托时间", u"委託時間"},
    {u"Matched", u"成交时间", u"成交時間"},
    {u"Expire", u"有效日期", u"有效日期"},
    {u"Order ID", u"电子单号", u"電子單號"},
    {u"Hidden", u"未选取栏位", u"未選取欄位"},
    {u"Shown", u"已选取栏位", u"已選取欄位"},
    {u">>", u">>", u"》"},
    {u"<<", u"<<", u"《"},
    {u"OK", u"确定", u"確定"},
    {u"Cancel", u"取消", u"取消"},
};
// 18 column rows and 6 captions make 24, and kClose is 18 + 5 = 23. A missing or extra row stops
// the build, but two swapped rows do not.
static_assert(std::size(kColumnEditorTexts) == kClose + 1);

// Every column shown in id order: the state before the editor was ever used.
std::vector<ColumnEntry> allColumns()
{
    std::vector<ColumnEntry> all;
    // The id doubles as the position, so the entries are already numbered from 0 and need no
    // Renumber.
    for (int id = 0; id < kColumns; ++id)
        all.push_back({id, id, id});
    return all;
}

// Lists the editor can show: each id within its tables and in at most one place.
bool usable(const std::vector<ColumnEntry>& shown, const std::vector<ColumnEntry>& hidden)
{
    // One table serves both lists, so an id that is both shown and hidden is rejected just like
    // one that appears twice in a list.
    std::array<bool, kColumns> seen{};
    for (const auto* list : {&shown, &hidden})
        for (const ColumnEntry& c : *list) {
            // The range tests must come before the lookup, because the id is used as an index into
            // seen.
            if (c.type < 0 || c.type >= kColumns || seen[std::size_t(c.type)])
                return false;
            seen[std::size_t(c.type)] = true;
        }
    return true;
}

} // namespace

CColumnEditor::CColumnEditor(COrdaxisCtrl& control, QWidget* opener)
    : QDialog(opener), control_(control), opener_(opener)
{
    // The captions built below are read from texts_, so it has to be filled first.
    KtFillTexts(texts_, std::span<const KtTextRow>(kColumnEditorTexts));
    setWindowTitle(dialogCaption(QString::fromUtf16(u"編輯欄位"), QString::fromUtf16(u"编辑栏位"), QStringLiteral("Edit Columns")));
    applyLogoIcon(this);
    setFixedSize(dialogUnits(0, 0, 236, 186).size());
    auto text = [this](int n) { return QString::fromUtf16(texts_.GetText(n)); };
    auto makeButton = [this](int id, const QString& caption, QRect place) {
        auto* b = new QPushButton(caption, this);
        // The decimal id becomes the object name, for example "498" for IDC_APPLY, and button()
        // searches for that name.
        b->setObjectName(QString::number(id));
        b->setGeometry(place);
        return b;
    };
    auto makeList = [this](int id, const QString& title, int x) {
        auto* box = new QGroupBox(title, this);
        box->setGeometry(dialogUnits(x, 6, 86, 150));
        auto* view = new QListWidget(box);
        view->setObjectName(QString::number(id));
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // The view is a child of the group box, so this place is relative to the box and is the
        // same for both lists.
        view->setGeometry(dialogUnits(4, 12, 78, 134));
        return view;
    };
    hiddenView_ = makeList(IDC_HIDDEN, text(kGroupHidden), 6);
    shownView_ = makeList(IDC_SHOWN, text(kGroupShown), 120);
    connect(makeButton(IDC_SHOW, text(kShow), dialogUnits(96, 60, 20, 14)), &QPushButton::clicked, this, &CColumnEditor::OnAdd);
    connect(makeButton(IDC_HIDE, text(kHide), dialogUnits(96, 84, 20, 14)), &QPushButton::clicked, this, &CColumnEditor::OnRemove);
    connect(makeButton(IDC_UP, QString::fromUtf16(u" ▲"), dialogUnits(210, 60, 20, 14)), &QPushButton::clicked, this,
            &CColumnEditor::OnMoveUp);
    connect(makeButton(IDC_DOWN, QString::fromUtf16(u" ▼"), dialogUnits(210, 84, 20, 14)), &QPushButton::clicked, this,
            &CColumnEditor::OnMoveDown);
    QPushButton* apply = makeButton(IDC_APPLY, text(kApply), dialogUnits(120, 162, 50, 16));
    apply->setDefault(true);
    connect(apply, &QPushButton::clicked, this, &CColumnEditor::OnOK);
    connect(makeButton(IDC_CLOSE, text(kClose), dialogUnits(176, 162, 50, 16)), &QPushButton::clicked, this,
            &QDialog::reject);
    // This must come last, since it fills both views and they have to exist by then.
    OnInitDialog();
}

CColumnEditor::~CColumnEditor() = default;

std::vector<int> CColumnEditor::shownIds() const
{
    std::vector<int> ids;
    for (const ColumnEntry& c : shown_)
        ids.push_back(c.type);
    return ids;
}

std::vector<int> CColumnEditor::hiddenIds() const
{
    std::vector<int> ids;
    for (const ColumnEntry& c : hidden_)
        ids.push_back(c.type);
    return ids;
}

QPushButton* CColumnEditor::button(int id) const
{
    // Gives null when no button has the id. The list views are named by number too, but the type
    // in the search leaves them out.
    return findChild<QPushButton*>(QString::number(id));
}

void CColumnEditor::OnInitDialog()
{
    shown_ = reportcolumns::Entries(control_.yesList());
    hidden_ = reportcolumns::Entries(control_.notList());
    // Unused yet, or lists this editor could not have written (an id outside its tables, or
    // one id twice): every column shown, as at first use.
    if ((shown_.empty() && hidden_.empty()) || !usable(shown_, hidden_)) {
        // The reset touches only the dialog's copies; the control keeps its lists until OnOK.
        shown_ = allColumns();
        hidden_.clear();
    }
    FillLists();
}

void CColumnEditor::FillLists()
{
    for (auto [view, list] : {std::pair{hiddenView_, &hidden_}, std::pair{shownView_, &shown_}}) {
        // Clearing deletes the items and the selection with them, so a caller that wants to keep
        // the selection must save it first and set it again.
        view->clear();
        for (const ColumnEntry& c : *list) {
            auto* item = new QListWidgetItem(QString::fromUtf16(texts_.GetText(c.type)), view);
            // The id travels with the item because the visible text depends on the language and
            // cannot identify the column.
            item->setData(Qt::UserRole, c.type);
        }
    }
}

void CColumnEditor::Renumber()
{
    // Each list is numbered separately from 0, so this has to follow every change in the order or
    // membership of either one.
    for (auto* list : {&shown_, &hidden_})
        for (std::size_t i = 0; i < list->size(); ++i)
            (*list)[i].position = static_cast<std::int32_t>(i);
}

void CColumnEditor::transfer(QListWidget* view, std::vector<ColumnEntry>& from, std::vector<ColumnEntry>& to)
{
    // The view stays unchanged until FillLists, so its row numbers remain valid while the vector
    // shrinks. Entries are therefore found by id, not by row. With hidden 4, 7, 9 and shown 1,
    // selecting 4 and 9 gives shown 1, 4, 9 and hidden 7.
    for (int row = 0; row < view->count(); ++row) {
        if (!view->item(row)->isSelected())
            continue;
        const int id = view->item(row)->data(Qt::UserRole).toInt();
        const auto it = std::find_if(from.begin(), from.end(), [id](const ColumnEntry& c) { return c.type == id; });
        if (it == from.end())
            continue;
        // The zero position is a placeholder that Renumber replaces after the loop.
        to.push_back({id, 0, 0});
        from.erase(it);
    }
    Renumber();
    FillLists();
}

void CColumnEditor::OnAdd()
{
    transfer(hiddenView_, hidden_, shown_);
}

void CColumnEditor::OnRemove()
{
    transfer(shownView_, shown_, hidden_);
}

// Each selected row swaps with its neighbour in the direction of the move, except the run of
// selected rows already at that end of the list, which stays.
void CColumnEditor::moveSelected(int step)
{
    const int count = shownView_->count();
    // The selection is copied because FillLists below destroys the items that carry it.
    std::vector<bool> selected(std::size_t(count), false);
    for (int row = 0; row < count; ++row)
        selected[std::size_t(row)] = shownView_->item(row)->isSelected();
    const int first = step < 0 ? 0 : count - 1;
    int pinned = first;   // the end of the run of selected rows at the list's end
    // Subtracting step walks away from the end the rows move towards: for a move up, pinned grows
    // from 0 past the selected rows at the top.
    while (pinned >= 0 && pinned < count && selected[std::size_t(pinned)])
        pinned -= step;
    // Going on in the same direction lets a block move as one. With A B C D, B and C selected and
    // step -1, B swaps with A, then C swaps with A, giving B C A D. On the next move up rows 0 and
    // 1 are pinned, so nothing changes.
    for (int row = pinned; row >= 0 && row < count; row -= step) {
        if (!selected[std::size_t(row)] || row + step < 0 || row + step >= count)
            continue;
        std::swap(shown_[std::size_t(row)], shown_[std::size_t(row + step)]);
        // The flags move along with their entries so that the same columns can be selected again
        // below. The elements of vector<bool> are proxies, hence its own two-reference swap.
        selected.swap(selected[std::size_t(row)], selected[std::size_t(row + step)]);
    }
    Renumber();
    FillLists();
    for (int row = 0; row < count; ++row)
        if (selected[std::size_t(row)]) {
            shownView_->item(row)->setSelected(true);
            // The Select flag adds to the selection; without it, making a row current would drop
            // the rows selected before it.
            shownView_->setCurrentItem(shownView_->item(row), QItemSelectionModel::Select);
        }
    shownView_->setFocus();
}

void CColumnEditor::OnMoveUp()
{
    moveSelected(-1);
}

void CColumnEditor::OnMoveDown()
{
    moveSelected(1);
}

void CColumnEditor::OnOK()
{
    // Both lists are stored before the page rebuild and the bus message, so that whoever reads
    // them in response finds the new columns.
    reportcolumns::Replace(control_.yesList(), shown_);
    reportcolumns::Replace(control_.notList(), hidden_);
    // The casts tell the two kinds of opener apart. With no opener, or one of another kind, both
    // give null and only the broadcast goes out.
    if (auto* reports = dynamic_cast<COrderReportDlg*>(opener_))
        reports->ShowReportsPage();
    else if (auto* accounts = dynamic_cast<DlgMoneyQuery*>(opener_))
        accounts->OnReportPage();
    control_.BroadcastBus(BUS_ORD_DLGCLOSED, 0, 0);
    accept();
}

} // namespace ordaxis
