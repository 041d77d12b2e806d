/*
 * Lets the user choose and order columns with two lists side by side. paths_ holds the catalogue
 * file, the current column file and the default file, in that order. database_ keeps the columns
 * that can be added and shown_ the chosen ones; a list row has the same index as its vector
 * element, so the handlers change the vectors, refill the lists and then select the moved rows
 * again. Until accept() writes shown_ to the current file, changes live in memory only, and
 * cancelling drops them.
 */
#include "plotrix/quotelist/field_edit_dlg.h"

#include "basic/qtext.h"
#include "plotrix/common/colfontfile.h"
#include "plotrix/quotelist/column_catalogue.h"

#include "basic/langtext_rows.h"
#include "platform/chinese.h"
#include "platform/language.h"
#include "platform/messagebox.h"

#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace plotrix {

namespace {

// The values of both enums are row numbers in the text tables filled by the constructor, so an
// entry added or moved here needs the same change there.
enum Text { kAllTitle = 0, kShownTitle, kTooFew, kNoneAvailable, kNoneShown, kRestoreFailed, kRestoreAsk, kRestored };
enum Caption { kCaption = 0, kAdd, kRemove, kUp, kDown, kRestore, kApply, kCancel };


// Compares the whole record, not just the field: a column with another title or colour counts as
// different and stays on offer beside the chosen one.
bool sameColumn(const _FIELDN& a, const _FIELDN& b)
{
    return std::memcmp(&a, &b, sizeof(_FIELDN)) == 0;
}

using basic::q;

} // namespace

// centre_ starts as the strike column so that saving has a centre to write even when the files
// read hold none.
FieldEditDlg::FieldEditDlg(std::vector<std::u16string> paths, QWidget* parent)
    : QDialog(parent), paths_(std::move(paths)), centre_(StrikeColumn(platform::userUiLanguage()))
{
    KtFillTexts(texts_, {
        {u"Columns", u"所有栏目", u"所有欄位"},
        {u"Selected Columns", u"当前栏目", u"當前欄位"},
        {u"This cannot be done: fewer than 2 columns would be left.", u"无法执行当前操作:\n由于操作过后当前栏目总数将少于2",
         u"無法執行當前操作:\n由於操作過後當前欄位總數將會少於2"},
        {u"Select at least one row of the Columns list to go on.", u"请在\"所有栏目\"列表中至少选择一行，才可继续操作!",
         u"請在\"所有欄位\"列表中最少選擇一行，才可繼續操作!"},
        {u"Select at least one row of the Selected Columns list to go on.", u"请在\"当前栏目\"列表中至少选择一行，才可继续操作!",
         u"請在\"當前欄位\"列表中最少選擇一行，才可繼續操作!"},
        {u"Restoring failed: the default column file could not be read, and the editor will close.",
         u"恢复失败:\n读取默认栏目文件发生错误,编辑窗口将关闭！", u"恢復失敗:\n讀取預設欄位檔發生錯誤,編輯視窗將關閉！"},
        {u"Do you want to restore the default columns?", u"确定要恢复默认值吗?", u"確定要恢復預設值嗎?"},
        {u"The default columns are restored.", u"已经成功恢复默认值!", u"已經成功恢復預設值!"},
    });
    KtFillTexts(captions_, {
        {u"Select Columns", u"栏目编辑器", u"欄目編輯器"},
        {u"Add", u">>", u">>"},
        {u"Del", u"<<", u"<<"},
        {u"Up", u"▲", u"▲"},
        {u"Down", u"▼", u"▼"},
        {u"Defaults", u"恢复默认", u"恢復預設"},
        {u"Apply", u"确定", u"確定"},
        {u"Cancel", u"取消", u"取消"},
    });
    setWindowTitle(q(captions_.GetText(kCaption)));

    const auto makeList = [this](int id, int title) {
        auto* view = new QListWidget(this);
        view->setObjectName(QString::number(id));
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setToolTip(q(texts_.GetText(title)));
        return view;
    };
    all_ = makeList(217, kAllTitle);
    current_ = makeList(216, kShownTitle);
    // The slot is passed as a member pointer, so one helper serves the editing buttons as well as
    // accept and reject.
    const auto button = [this](int id, int caption, void (FieldEditDlg::*slot)()) {
        auto* b = new QPushButton(q(captions_.GetText(caption)), this);
        b->setObjectName(QString::number(id));
        connect(b, &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
        return b;
    };
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(button(211, kAdd, &FieldEditDlg::Add));
    moves->addWidget(button(212, kRemove, &FieldEditDlg::Remove));
    moves->addWidget(button(214, kUp, &FieldEditDlg::Up));
    moves->addWidget(button(215, kDown, &FieldEditDlg::Down));
    moves->addStretch();
    connect(all_, &QListWidget::itemDoubleClicked, this, [this] { Add(); });
    connect(current_, &QListWidget::itemDoubleClicked, this, [this] { Remove(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(q(texts_.GetText(kAllTitle)), this), 0, 0);
    grid->addWidget(new QLabel(q(texts_.GetText(kShownTitle)), this), 0, 2);
    grid->addWidget(all_, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(current_, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(button(218, kRestore, &FieldEditDlg::Restore));
    QPushButton* apply = button(1, kApply, &FieldEditDlg::accept);
    // Makes Enter apply the columns.
    apply->setDefault(true);
    bottom->addWidget(apply);
    bottom->addWidget(button(2, kCancel, &FieldEditDlg::reject));
    grid->addLayout(bottom, 2, 0, 1, 3);
    resize(540, 400);

    // With fewer than two paths nothing is loaded: the lists stay empty and filesRead_ is not
    // touched.
    if (paths_.size() >= 2) {
        // Whether the current file carries a right part decides the shape it is written in.
        filesRead_ = load(paths_[1], &currentHasRight_);
        fillBoth();
    }
}

// Fails when the file cannot be opened, exceeds kMaxColumnFile, or has a missing or negative
// count; columns is then left unchanged. On success it may also replace centre_, a member and not
// a parameter, so the file read last with a centre decides which one is saved.
bool FieldEditDlg::readFile(const std::u16string& path, std::vector<_FIELDN>& columns, bool& hasRight)
{
    QFile f(QString::fromStdU16String(path));
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxColumnFile)
        return false;
    const QByteArray bytes = f.readAll();
    ByteReader in(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
    int32_t n = 0;
    if (!in.read(n) || n < 0)
        return false;
    // A file shorter than its count gets zeroed records in place of the missing ones; the count
    // itself is bounded by what any column file can hold.
    n = std::min<int32_t>(n, int32_t(kMaxColumnFile / sizeof(_FIELDN)));
    const bool traditional = texts_.IsTraditional();
    std::vector<_FIELDN> read(static_cast<size_t>(n));
    for (_FIELDN& c : read) {
        in.read(c);
        const std::u16string title(fieldText(c.title));
        // Brings the titles of both files into one script. load() compares whole records, so a
        // column stored in simplified in one file and in traditional in the other would otherwise
        // not be found equal.
        copyText(c.title, traditional ? platform::toTraditionalChinese(title) : platform::toSimplifiedChinese(title));
    }
    hasRight = false;
    _FIELDN centre;
    int32_t m = 0;
    // A file that ends after its left columns keeps the centre known so far.
    if (in.remaining() > 0 && in.read(centre)) {
        centre_ = centre;
        // A right part with a count of 0 counts as none. Its records are not read, because
        // accept() writes the left columns on both sides.
        hasRight = in.read(m) && m >= 1;
    }
    columns = std::move(read);
    return true;
}

// Loads both files or neither: if one fails, both vectors end up empty. secondHasRight may be
// null, as in Restore(), so that currentHasRight_ goes on describing the file that will be written
// and not the default one.
bool FieldEditDlg::load(const std::u16string& second, bool* secondHasRight)
{
    database_.clear();
    shown_.clear();
    bool unused = false;
    bool hasRight = false;
    if (!readFile(paths_[0], database_, unused) || !readFile(second, shown_, hasRight)) {
        database_.clear();
        shown_.clear();
        return false;
    }
    if (secondHasRight)
        *secondHasRight = hasRight;
    // Takes the columns already shown out of the offer, so that a column stands in one list at a
    // time.
    std::erase_if(database_, [this](const _FIELDN& c) {
        return std::any_of(shown_.begin(), shown_.end(), [&c](const _FIELDN& s) { return sameColumn(c, s); });
    });
    return true;
}

void FieldEditDlg::fill(QListWidget* view, const std::vector<_FIELDN>& columns)
{
    // Clearing the view also drops its selection, so callers read the selected rows before
    // refilling and select again afterwards.
    view->clear();
    for (const _FIELDN& c : columns)
        view->addItem(QString::fromStdU16String(std::u16string(fieldText(c.title))));
}

void FieldEditDlg::fillBoth()
{
    fill(all_, database_);
    fill(current_, shown_);
}

// The rows come out in ascending order whatever order they were clicked in; moveSelected(), Up()
// and Down() rely on that.
std::vector<int> FieldEditDlg::selectedRows(QListWidget* view) const
{
    std::vector<int> rows;
    for (int r = 0; r < view->count(); ++r)
        if (view->item(r)->isSelected())
            rows.push_back(r);
    return rows;
}

void FieldEditDlg::selectRows(QListWidget* view, const std::vector<int>& rows, bool scrollToLast)
{
    view->clearSelection();
    for (int r : rows)
        if (QListWidgetItem* item = view->item(r))
            item->setSelected(true);
    if (!rows.empty())
        view->scrollToItem(view->item(scrollToLast ? rows.back() : rows.front()));
}

void FieldEditDlg::warn(int text)
{
    platform::messageBox(this, texts_.GetText(text), {}, platform::MB_OK | platform::MB_ICONWARNING);
}

// Moves the selected columns of `from` to the end of `to`, in list order, and selects them there.
static std::vector<int> moveSelected(const std::vector<int>& rows, std::vector<_FIELDN>& from, std::vector<_FIELDN>& to)
{
    // Holds the new positions in `to`: with 5 columns there and rows {1, 3} moved, the result is
    // {5, 6}.
    std::vector<int> moved;
    for (int r : rows) {
        moved.push_back(int(to.size()));
        to.push_back(from[size_t(r)]);
    }
    // Erases from the highest row down, as removing a lower one first would shift the rows still
    // to be erased.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        from.erase(from.begin() + *it);
    return moved;
}

void FieldEditDlg::Add()
{
    const std::vector<int> rows = selectedRows(all_);
    if (rows.empty())
        return warn(kNoneAvailable);
    const std::vector<int> added = moveSelected(rows, database_, shown_);
    fillBoth();
    selectRows(current_, added, true);
}

// Moves columns back to the end of the offer, not to their former place in the catalogue.
void FieldEditDlg::Remove()
{
    const std::vector<int> rows = selectedRows(current_);
    if (rows.empty())
        return warn(kNoneShown);
    // Two columns must remain: of 5 shown, 3 can be removed but 4 cannot. The rows come from the
    // list that mirrors shown_, so the unsigned difference does not wrap.
    if (shown_.size() - rows.size() < 2)
        return warn(kTooFew);
    const std::vector<int> moved = moveSelected(rows, shown_, database_);
    fillBoth();
    selectRows(all_, moved, true);
}

void FieldEditDlg::Up()
{
    std::vector<int> rows = selectedRows(current_);
    if (rows.empty())
        return warn(kNoneShown);
    // Selected columns already packed at the top stay where they are.
    int top = 0;
    // top is the next row of the packed block, or -1 once a column has moved. For rows {0, 2, 3},
    // 0 stays, 2 goes to 1 and 3 to 2, giving {0, 1, 2}. Row 0 can only come first and then equals
    // top, so r - 1 is never negative.
    for (int& r : rows) {
        if (r == top) {
            ++top;
            continue;
        }
        std::swap(shown_[size_t(r)], shown_[size_t(r - 1)]);
        --r;
        top = -1;
    }
    fill(current_, shown_);
    selectRows(current_, rows, false);
}

void FieldEditDlg::Down()
{
    std::vector<int> rows = selectedRows(current_);
    if (rows.empty())
        return warn(kNoneShown);
    int bottom = int(shown_.size()) - 1;
    // Runs from the last row up, so that in a selected block the lower column makes room for the
    // one above it. Of 5 columns with rows {2, 4} selected, 4 stays and 2 moves to 3.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        int& r = *it;
        if (r == bottom) {
            --bottom;
            continue;
        }
        std::swap(shown_[size_t(r)], shown_[size_t(r + 1)]);
        ++r;
        bottom = -1;
    }
    fill(current_, shown_);
    selectRows(current_, rows, true);
}

// Replaces the lists in memory with the default columns; the current file changes only when the
// user then applies.
void FieldEditDlg::Restore()
{
    if (platform::messageBox(this, texts_.GetText(kRestoreAsk), {}, platform::MB_YESNO | platform::MB_ICONQUESTION) !=
        platform::IDYES)
        return;
    if (paths_.size() < 3 || !load(paths_[2])) {
        // After a failed load both vectors are empty. The lists are refilled to match before the
        // warning shows, and the editor then closes as cancelled, so the empty set is not written.
        fillBoth();
        warn(kRestoreFailed);
        reject();
        return;
    }
    fillBoth();
    platform::messageBox(this, texts_.GetText(kRestored), {}, platform::MB_OK);
}

void FieldEditDlg::accept()
{
    // A T-layout file shows the same columns on both sides. A file that cannot be written
    // leaves the old one, and the panel keeps its columns: the editor ends as cancelled.
    if (filesRead_ && !WriteColumnFile(paths_[1], shown_, &centre_, currentHasRight_ ? &shown_ : nullptr)) {
        reject();
        return;
    }
    // Also reached when the files were not read. The filesRead_ test then skips the write, so an
    // empty list does not replace the current file.
    QDialog::accept();
}

} // namespace plotrix
