// The segment table: lookups, window creation and the two files.
#include "tessel/shell/layout/seg_layout.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

// Holds a screen's nested panes as one vector of entries in ascending id order and moves it
// between file records, live windows and percentage shares. Load or BuildStandardScreen fills the
// table, CreateWindows turns it into splitters and views, CaptureSizes reads their sizes back and
// Save writes them out. ComputeProportions turns live sizes into shares of the root's rectangle,
// and ApplyProportions turns the shares back into pixels after a resize. Both kinds of file go
// through one header reader and writer. Windows are held through QPointer, so one destroyed
// elsewhere reads as null here.
static_assert(std::endian::native == std::endian::little, "layout files are read and written in place");

namespace tessel {

namespace {

SegItemRecord toRecord(const _SEGITEM& s)
{
    // Value-initialising the record leaves the window field and the padding at 0, so two saves of
    // the same table give identical bytes.
    SegItemRecord r{};
    r.width = s.width;
    r.height = s.height;
    r.column = s.column;
    r.row = s.row;
    r.id = s.id;
    r.parentId = s.parentId;
    r.reserved1 = s.reserved1;
    r.reserved2 = s.reserved2;
    r.viewType = s.viewType;
    r.rows = s.rows;
    r.cols = s.cols;
    return r;
}

_SEGITEM fromRecord(const SegItemRecord& r)
{
    // The record's window field is dropped: the entry starts with a null window and gets one only
    // from CreateWindows.
    _SEGITEM s;
    s.width = r.width;
    s.height = r.height;
    s.column = r.column;
    s.row = r.row;
    s.id = r.id;
    s.parentId = r.parentId;
    s.reserved1 = r.reserved1;
    s.reserved2 = r.reserved2;
    s.viewType = r.viewType;
    s.rows = r.rows;
    s.cols = r.cols;
    return s;
}

} // namespace

// Finds the view's own segment by its window pointer. CreateWindows calls this after it has stored
// the view in its entry; any earlier the search would give -1. Without a layout in the context the
// id also stays -1.
void SegView::OnInitialUpdate()
{
    if (context_.layout)
        segId_ = context_.layout->FindWndID(this);
}

SegLayout::~SegLayout()
{
    // The splitter windows normally went with their frame; any left are ours to remove.
    destroySplitters();
}

std::vector<_SEGITEM>::const_iterator SegLayout::lowerBound(std::int32_t id) const
{
    // Gives the first entry whose id is not below the key, which may be a different id or the end;
    // find() makes the exact comparison.
    return std::lower_bound(items_.begin(), items_.end(), id,
                            [](const _SEGITEM& s, std::int32_t key) { return s.id < key; });
}

// Null for an unknown id. The pointer leads into the vector, so a later append, clear or Load can
// leave it dangling.
const _SEGITEM* SegLayout::find(std::int32_t id) const
{
    const auto it = lowerBound(id);
    return it != items_.end() && it->id == id ? &*it : nullptr;
}

_SEGITEM* SegLayout::find(std::int32_t id)
{
    // Shares the const lookup; casting const away is legitimate because this overload runs only on
    // a non-const table.
    return const_cast<_SEGITEM*>(std::as_const(*this).find(id));
}

std::pair<std::int32_t, std::int32_t> SegLayout::GetCellPos(std::int32_t id) const
{
    const _SEGITEM* s = find(id);
    // The pair is (column, row), the reverse of the splitter calls' argument order. An unknown id
    // gives (0, 0), which cannot be told from the first cell.
    return s ? std::pair{s->column, s->row} : std::pair{0, 0};
}

// Scans the whole table, since entries are ordered by id and not by parent. Each call returns its
// own vector, which lets ComputeProportions recurse while it walks one.
std::vector<std::int32_t> SegLayout::childIds(std::int32_t parentId) const
{
    std::vector<std::int32_t> ids;
    for (const _SEGITEM& s : items_)
        if (s.parentId == parentId)
            ids.push_back(s.id);
    return ids;
}

const std::int32_t* SegLayout::GetChildIds(std::int32_t parentId, int& count)
{
    // The ids live in a member so that the returned pointer outlasts the call; the next call
    // overwrites them. With no children count is 0 and the pointer must not be read.
    childBuffer_ = childIds(parentId);
    count = int(childBuffer_.size());
    return childBuffer_.data();
}

// Gives whatever window the entry holds, a pane's view as well as a splitter. Null stands for an
// unknown id, a cell container, an entry not built yet or a window already destroyed.
QWidget* SegLayout::GetSplitter(std::int32_t id) const
{
    const _SEGITEM* s = find(id);
    return s ? s->window.data() : nullptr;
}

basic::KtSplitter* SegLayout::splitterOf(std::int32_t id) const
{
    // The cast turns a pane's view into null, so callers can pass any id and test only the result.
    return qobject_cast<basic::KtSplitter*>(GetSplitter(id));
}

std::int32_t SegLayout::FindWndID(const QWidget* window) const
{
    // A null argument has to stop here, because it would match the first entry that has no window.
    if (!window)
        return -1;
    for (const _SEGITEM& s : items_)
        if (s.window == window)
            return s.id;
    return -1;
}

std::int32_t SegLayout::GetParentId(std::int32_t id) const
{
    const _SEGITEM* s = find(id);
    // -1 means either that the entry is a root or that the id is unknown.
    return s ? s->parentId : -1;
}

bool SegLayout::IsSplitterWnd(const QObject* window) const
{
    // The null check matters here too: a destroyed splitter leaves a null QPointer in the list,
    // and a null argument would match it.
    return window && std::any_of(splitters_.begin(), splitters_.end(),
                                 [window](const QPointer<basic::KtSplitter>& s) { return s == window; });
}

// Takes the item by value and overrides its id and window, so a copy of an existing entry can be
// passed in. The new id is above the last one in the table, which keeps the order that the binary
// search needs.
std::int32_t SegLayout::append(_SEGITEM item)
{
    // Load leaves lastId_ at the last id in use and resetLastId puts it at 0, so it may lag behind
    // the table. After loading ids 0 to 15 it is 15; this moves it to 16, the new entry gets 16
    // and lastId_ ends at 17.
    if (!items_.empty() && lastId_ <= items_.back().id)
        lastId_ = items_.back().id + 1;
    item.id = lastId_++;
    // A copied entry would otherwise claim the window of the one it came from.
    item.window = nullptr;
    items_.push_back(std::move(item));
    return items_.back().id;
}

void SegLayout::destroySplitters()
{
    // The root goes first and takes its nested splitters with it.
    for (QPointer<basic::KtSplitter>& s : splitters_)
        delete s.data();
    // CreateWindows refuses to run while this list has entries, even null ones, so emptying it is
    // what permits a rebuild.
    splitters_.clear();
}

void SegLayout::clear()
{
    // Windows go before the entries that describe them. The shares and lastId_ are left alone;
    // BuildStandardScreen resets lastId_ itself.
    destroySplitters();
    items_.clear();
}

void SegLayout::BuildStandardScreen()
{
    clear();
    // The ids below are written as constants (root 0, bands 1 to 3), which holds only when
    // numbering starts at 0 in an empty table.
    lastId_ = 0;
    _SEGITEM root;
    root.parentId = -1;
    root.viewType = kSegContainer;
    root.rows = 3;
    root.cols = 1;
    append(root);
    for (int band = 0; band < 3; ++band) {
        _SEGITEM cell;
        cell.parentId = 0;
        cell.row = band;
        append(cell);
    }
    // Each band becomes a cell container holding one 1 x 3 splitter with three panes. Band 1 gets
    // splitter 4 with panes 5 to 7, band 2 gets 8 with 9 to 11, band 3 gets 12 with 13 to 15.
    for (std::int32_t band = 1; band <= 3; ++band) {
        _SEGITEM* cell = find(band);
        if (!cell || cell->isContainer())
            continue;
        // Set before the appends below, which may reallocate the vector and leave cell dangling;
        // after them only the ids are used.
        cell->viewType = kSegContainer;
        _SEGITEM split;
        split.parentId = band;
        split.viewType = kSegContainer;
        split.rows = 1;
        split.cols = 3;
        const std::int32_t splitId = append(split);
        for (int col = 0; col < 3; ++col) {
            _SEGITEM pane;
            pane.parentId = splitId;
            pane.column = col;
            append(pane);
        }
    }
}

// Works in two passes, splitters first and then views, because a view can only be placed in a
// splitter that exists. Entries whose parent has no splitter are skipped without failing the call;
// false means only that the splitters were already built.
bool SegLayout::CreateWindows(QWidget* parentFrame, const ViewContext& context, const ViewClassFn& viewClass)
{
    if (!splitters_.empty())
        return false;
    // Goes in id order, so an outer splitter must have a smaller id than the ones nested in it for
    // its window to be there when they look for it.
    for (_SEGITEM& s : items_) {
        if (!s.isContainer())
            continue;
        if (s.parentId == -1) {
            auto* split = new basic::KtSplitter(parentFrame);
            split->CreateStatic(parentFrame, s.rows, s.cols);
            split->show();
            splitters_.emplace_back(split);
            s.window = split;
        } else if (s.rows != 0 && s.cols != 0) {
            // A nested splitter hangs under a cell container, and the cell under the outer
            // splitter, hence two steps up. For splitter 4 the cell is 1 and the outer splitter is
            // 0, and it is placed at the cell's row and column.
            const _SEGITEM* cell = find(s.parentId);
            const _SEGITEM* grand = cell ? find(cell->parentId) : nullptr;
            auto* outer = grand ? qobject_cast<basic::KtSplitter*>(grand->window.data()) : nullptr;
            if (!outer)
                continue;
            auto* split = new basic::KtSplitter;
            split->CreateStatic(nullptr, s.rows, s.cols, outer->IdFromRowCol(cell->row, cell->column));
            outer->CreateView(cell->row, cell->column, split);
            splitters_.emplace_back(split);
            s.window = split;
        }
    }
    // Collected during the pass and notified only at the end, when every entry has its window.
    std::vector<SegView*> views;
    for (_SEGITEM& s : items_) {
        // A nested splitter's parent is a cell container, which holds no window, so such entries
        // drop out here; the first pass has placed them.
        const _SEGITEM* parent = s.parentId == -1 ? nullptr : find(s.parentId);
        auto* split = parent ? qobject_cast<basic::KtSplitter*>(parent->window.data()) : nullptr;
        if (!split)
            continue;
        if (!s.isContainer()) {
            ViewContext ctx = context;
            // The callback chooses by id and view type; when it is empty or returns null, the
            // context's default class is used, and with no class at all the cell stays without a
            // view.
            ViewClass cls = viewClass ? viewClass(s.id, s.viewType, ctx) : nullptr;
            if (!cls)
                cls = ctx.defaultView;
            QWidget* view = cls ? cls(nullptr, ctx) : nullptr;
            if (!view)
                continue;
            if (!split->CreateView(s.row, s.column, view, QSize(s.width, s.height))) {
                // The view was created without a parent, so when the splitter refuses it nothing
                // else would delete it.
                delete view;
                continue;
            }
            s.window = view;
            if (auto* v = dynamic_cast<SegView*>(view))
                views.push_back(v);
        } else if (!s.isSplitterContainer()) {
            // A cell container has no view to carry its size, so its stored size goes straight to
            // the splitter's column and row. Negative stored sizes become 0.
            split->SetColumnInfo(s.column, std::max(0, s.width), 0);
            split->SetRowInfo(s.row, std::max(0, s.height), 0);
        }
    }
    // Lays out the panes before the views are notified, so that OnInitialUpdate runs with the
    // stored sizes applied.
    RecalcAll();
    for (SegView* v : views)
        v->OnInitialUpdate();
    return true;
}

// Copies the splitters' current column widths and row heights into the entries, ready for Save.
// Sizes belong to whole rows and columns, so panes in the same column get the same width. Entries
// whose splitter is gone keep their old numbers.
void SegLayout::CaptureSizes()
{
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (!it->isContainer())
            continue;
        int cur = 0, min = 0;
        if (it->isSplitterContainer()) {
            auto* split = qobject_cast<basic::KtSplitter*>(it->window.data());
            if (!split)
                continue;
            // Starts at the container itself because its children come after it in the table: in
            // the standard screen 5, 6 and 7 follow splitter 4.
            for (auto child = it; child != items_.end(); ++child) {
                if (child->parentId != it->id)
                    continue;
                if (child->column < split->GetColumnCount()) {
                    split->GetColumnInfo(child->column, cur, min);
                    child->width = cur;
                }
                if (child->row < split->GetRowCount()) {
                    split->GetRowInfo(child->row, cur, min);
                    child->height = cur;
                }
            }
        } else if (auto* split = splitterOf(it->parentId)) {
            // A cell container takes its size from the splitter one level up; for band 1 that is
            // row 0 of the root.
            if (it->column < split->GetColumnCount()) {
                split->GetColumnInfo(it->column, cur, min);
                it->width = cur;
            }
            if (it->row < split->GetRowCount()) {
                split->GetRowInfo(it->row, cur, min);
                it->height = cur;
            }
        }
    }
}

void SegLayout::RecalcAll()
{
    for (QPointer<basic::KtSplitter>& s : splitters_)
        if (s)
            s->RecalcLayout();
}

void SegLayout::ComputeProportions(std::int32_t containerId)
{
    const _SEGITEM* rootItem = find(0);
    const _SEGITEM* container = find(containerId);
    if (!rootItem || !rootItem->window || !container || !container->isContainer())
        return;
    const QRect client = rootItem->window->rect();
    // A minimised or not yet shown frame has no client area: the last shares stay as they
    // were rather than becoming infinite or NaN.
    if (client.width() <= 0 || client.height() <= 0)
        return;
    for (std::int32_t childId : childIds(containerId)) {
        const _SEGITEM* child = find(childId);
        if (!child)
            continue;
        if (child->isContainer())
            ComputeProportions(childId);
        // A nested splitter's parent is a cell without a window, so it gets no share itself. The
        // standard screen therefore yields 12 shares: three bands and nine panes.
        auto* split = splitterOf(child->parentId);
        if (!split || child->row >= split->GetRowCount() || child->column >= split->GetColumnCount())
            continue;
        int height = 0, width = 0, min = 0;
        split->GetRowInfo(child->row, height, min);
        split->GetColumnInfo(child->column, width, min);
        // Looked up only after the recursion above, which may add to the vector and would
        // invalidate an earlier iterator. An existing share is updated in place, so repeated calls
        // add no duplicates.
        auto pro = std::find_if(proportions_.begin(), proportions_.end(),
                                [childId](const _SEGPROITEM& p) { return p.id == childId; });
        if (pro == proportions_.end()) {
            proportions_.push_back({childId, 0, 0});
            pro = proportions_.end() - 1;
        }
        pro->widthShare = width * 100.0 / client.width();
        pro->heightShare = height * 100.0 / client.height();
    }
}

void SegLayout::ApplyProportions()
{
    const _SEGITEM* rootItem = find(0);
    if (proportions_.empty() || !rootItem || !rootItem->window)
        return;
    const _SEGITEM* owner = find(FindWndID(rootItem->window));
    if (!owner || !owner->isContainer())
        return;
    const QRect client = rootItem->window->rect();
    for (const _SEGPROITEM& p : proportions_) {
        const _SEGITEM* s = find(p.id);
        if (!s)
            continue;
        const _SEGITEM* parent = find(s->parentId);
        auto* split = parent && parent->isContainer() ? qobject_cast<basic::KtSplitter*>(parent->window.data()) : nullptr;
        if (!split || s->row >= split->GetRowCount() || s->column >= split->GetColumnCount())
            continue;
        // Converting a NaN or an infinite value to int is undefined, so such a share is passed
        // over.
        if (!std::isfinite(p.heightShare) || !std::isfinite(p.widthShare))
            continue;
        // The cast drops the fraction: 50 per cent of 801 pixels is 400.5 and becomes 400. The
        // last argument is the minimum size, 10 pixels.
        split->SetRowInfo(s->row, int(client.height() * p.heightShare / 100), 10);
        split->SetColumnInfo(s->column, int(client.width() * p.widthShare / 100), 10);
    }
    RecalcAll();
}

bool SegLayout::writeFile(const QString& path, int recordSize, const QByteArray& records, int count, QString& error)
{
    // The total includes the header: 16 segments of 48 bytes give 16 * 48 + 24 = 792.
    SegFileHeader header{kSegFirstMark, count * recordSize + 24, count, kSegSecondMark};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(&header), sizeof header) != qint64(sizeof header) ||
        file.write(records) != records.size() || !file.commit()) {
        // The message is built before cancelWriting, which sets an error text of its own.
        error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        file.cancelWriting();
        qWarning().noquote() << "screen layout:" << error;
        return false;
    }
    error.clear();
    return true;
}

// Checks the header's length, marks and total before reading records, and leaves count untouched
// on failure. The record size tells the two kinds of file apart: 12 shares total 312 bytes, where
// 12 segments would need 600.
bool SegLayout::readFile(const QString& path, int recordSize, QByteArray& records, int& count, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    SegFileHeader header{};
    if (file.read(reinterpret_cast<char*>(&header), sizeof header) != qint64(sizeof header)) {
        error = QStringLiteral("%1 is shorter than its 24-byte header").arg(path);
        return false;
    }
    if (header.firstMark != kSegFirstMark || header.secondMark != kSegSecondMark) {
        error = QStringLiteral("%1 is not a layout file of this kind (marks differ)").arg(path);
        return false;
    }
    // Multiplied in 64 bits so that a huge count cannot wrap round to a matching total. Since the
    // total is a 32-bit field, this also bounds the count before anything is allocated for it.
    if (header.count < 0 || std::int64_t(header.count) * recordSize + 24 != header.totalSize) {
        error = QStringLiteral("%1: total size %2 does not match %3 records").arg(path).arg(header.totalSize).arg(header.count);
        return false;
    }
    const qint64 want = qint64(header.count) * recordSize;
    records = file.read(want);
    if (records.size() != want) {
        error = QStringLiteral("%1 ends after %2 of its %3 record bytes").arg(path).arg(records.size()).arg(want);
        return false;
    }
    count = header.count;
    error.clear();
    return true;
}

bool SegLayout::Save(const QString& path) const
{
    QByteArray records;
    records.reserve(int(items_.size() * sizeof(SegItemRecord)));
    for (const _SEGITEM& s : items_) {
        const SegItemRecord r = toRecord(s);
        records.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    return writeFile(path, sizeof(SegItemRecord), records, int(items_.size()), error_);
}

bool SegLayout::Load(const QString& path)
{
    QByteArray records;
    int count = 0;
    if (!readFile(path, sizeof(SegItemRecord), records, count, error_))
        return false;
    // Records collect in a local vector, so a refusal at any record leaves the table and its
    // windows as they were.
    std::vector<_SEGITEM> loaded;
    loaded.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        SegItemRecord r;
        std::memcpy(&r, records.constData() + i * sizeof r, sizeof r);
        // Every lookup is a binary search: a table out of id order would find wrong entries.
        if (!loaded.empty() && r.id <= loaded.back().id) {
            error_ = QStringLiteral("%1: record %2 has id %3, not above the id before it").arg(path).arg(i).arg(r.id);
            return false;
        }
        // A cell lies in a splitter's grid and a splitter has at most the grid's rows and
        // columns; the pane ids of the splitters are counted from them.
        constexpr int grid = 16; // KtSplitter::CreateStatic makes grids of 1 to 16 rows and columns
        if (r.row < 0 || r.row >= grid || r.column < 0 || r.column >= grid) {
            error_ = QStringLiteral("%1: record %2 (id %3) lies in row %4, column %5, outside a splitter's %6 x %6 grid")
                         .arg(path).arg(i).arg(r.id).arg(r.row).arg(r.column).arg(grid);
            return false;
        }
        if (r.rows < 0 || r.rows > grid || r.cols < 0 || r.cols > grid) {
            error_ = QStringLiteral("%1: record %2 (id %3) splits into %4 x %5, beyond a splitter's %6 x %6 grid")
                         .arg(path).arg(i).arg(r.id).arg(r.rows).arg(r.cols).arg(grid);
            return false;
        }
        loaded.push_back(fromRecord(r));
    }
    // From here nothing can refuse the file. Clearing also destroys the splitters, so
    // CreateWindows has to run again for the new table.
    clear();
    items_ = std::move(loaded);
    // This is the last id in use, not the next free one; append steps past it. An empty file
    // leaves the old value.
    if (!items_.empty())
        lastId_ = items_.back().id;
    return true;
}

bool SegLayout::SaveProportions(const QString& path)
{
    // Refreshes the shares from the live windows first. If the root is missing or has no area this
    // changes nothing, and the shares already held are written.
    ComputeProportions(0);
    QByteArray records;
    for (const _SEGPROITEM& p : proportions_) {
        const SegProRecord r{p.id, 0, p.widthShare, p.heightShare};
        records.append(reinterpret_cast<const char*>(&r), sizeof r);
    }
    return writeFile(path, sizeof(SegProRecord), records, int(proportions_.size()), error_);
}

bool SegLayout::LoadProportions(const QString& path)
{
    QByteArray records;
    int count = 0;
    if (!readFile(path, sizeof(SegProRecord), records, count, error_))
        return false;
    std::vector<_SEGPROITEM> loaded;
    loaded.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        SegProRecord r;
        std::memcpy(&r, records.constData() + i * sizeof r, sizeof r);
        // A share is a part of the root's client area: 0 to 100 per cent.
        const auto isShare = [](double share) { return share >= 0 && share <= 100; };
        if (!isShare(r.widthShare) || !isShare(r.heightShare)) {
            error_ = QStringLiteral("%1: record %2 (id %3) has shares %4 %, %5 %, not 0 to 100")
                         .arg(path).arg(i).arg(r.id).arg(r.widthShare).arg(r.heightShare);
            return false;
        }
        loaded.push_back({r.id, r.widthShare, r.heightShare});
    }
    // Replaces the whole set and moves no window; ApplyProportions does that, and it skips ids
    // that the table does not have.
    proportions_ = std::move(loaded);
    return true;
}

} // namespace tessel
