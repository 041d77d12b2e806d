#pragma once
// SegLayout: the segment table of a screen cut into nested static splitters. One entry per
// splitter container, cell container or pane, kept in ascending id order (new ids are always
// larger, so nothing is ever re-sorted and every lookup by id is a binary search). It reads and
// writes the layout file and the proportion file, builds the splitters and views inside a
// frame, copies the current pane sizes back into the entries, and keeps each pane's share of
// the root's client area so that the cut keeps its proportions when the frame is resized.
//
// Files are replaced through a temporary file and a rename: a failed write keeps the old file.
// A file that fails a check is refused as a whole and the table stays as it was.

#include "basic/controls/kt_splitter.h"
#include "platform/dispatch.h"
#include "platform/wnd.h"
#include "tessel/shell/layout/seg_records.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tessel {

class SegLayout;
class TesselApp;

constexpr std::int16_t kSegContainer = -1;
constexpr std::int16_t kSegUnset = -2;

// One segment in memory: the file record's fields and the entry's live window (the splitter of
// a splitter container, the view of a pane, none for a cell container).
struct _SEGITEM {
    QPointer<QWidget> window;
    std::int32_t width = 100;
    std::int32_t height = 100;
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::int32_t id = 0;
    std::int32_t parentId = -1;
    std::int32_t reserved1 = -1;
    std::int32_t reserved2 = -2;
    std::int16_t viewType = kSegUnset;
    std::int32_t rows = 0;
    std::int32_t cols = 0;

    bool isContainer() const { return viewType == kSegContainer; }
    bool isSplitterContainer() const { return isContainer() && rows != 0 && cols != 0; }
};

struct _SEGPROITEM {
    std::int32_t id = 0;
    double widthShare = 0;
    double heightShare = 0;
};

// What a view needs to know when a layout creates it.
struct ViewContext;
using ViewClass = QWidget* (*)(QWidget* parent, const ViewContext& context);

struct ViewContext {
    TesselApp* app = nullptr;
    SegLayout* layout = nullptr;
    int techKey = -1;                 // -1: the view lives in an MDI child frame
    ViewClass defaultView = nullptr;  // the class of view types the owner does not know
    // The trading control, for views that embed its windows: whether its window exists, and
    // its order object (null when it was not created).
    bool tradingControl = false;
    platform::Dispatch* comOrder = nullptr;
    // The trading control itself (its account page, AccQuery), null when it was not created.
    platform::Dispatch* orderControl = nullptr;
    // Whether the trading login stands, as the host last heard it (null: the host does not
    // tell, and a view asks the order object, which refuses with its own message).
    std::function<bool()> tradingLoggedIn;
    // Puts the host's side bars (the class tree and the list) aside while a view's panes need
    // their width (true), and brings them back (false); null: the host keeps its bars.
    std::function<void(bool)> sideBarsAside;
    // The window whose bus records about linked views the view follows (the main frame's for
    // a quote window), the address of the data-centre window the chart controls are bound to,
    // and the application's SymbolAux object (null without a data centre).
    platform::HWND topWindow = nullptr;
    std::int64_t quondaWindow = 0;
    platform::Dispatch* symbolAux = nullptr;
    // The application's spreadsheet link (null without one).
    platform::Dispatch* ddeAux = nullptr;
};

// Views that want to find their segment once placed derive from this; the layout calls
// OnInitialUpdate on each after all windows exist.
class SegView : public QWidget {
public:
    explicit SegView(QWidget* parent, const ViewContext& context) : QWidget(parent), context_(context) {}
    virtual void OnInitialUpdate();
    // A command of the main frame offered to the quote window's active view: true when the
    // view handled it (the frame then does nothing more with it).
    virtual bool OnCmdMsg(int id)
    {
        (void)id;
        return false;
    }
    const ViewContext& context() const { return context_; }
    std::int32_t segmentId() const { return segId_; }

protected:
    ViewContext context_;
    std::int32_t segId_ = -1;
};

class SegLayout {
public:
    // (segment id, view type, context) -> class of the view to create.
    using ViewClassFn = std::function<ViewClass(int id, int viewType, const ViewContext& context)>;

    SegLayout() = default;
    ~SegLayout();
    SegLayout(const SegLayout&) = delete;
    SegLayout& operator=(const SegLayout&) = delete;

    // Lookups. Each is a binary search over the id-ordered table.
    const _SEGITEM* find(std::int32_t id) const;
    _SEGITEM* find(std::int32_t id);
    std::pair<std::int32_t, std::int32_t> GetCellPos(std::int32_t id) const;   // (column, row)
    // Ids of the entries whose parent is `parentId`, in table order; valid until the next call.
    const std::int32_t* GetChildIds(std::int32_t parentId, int& count);
    std::vector<std::int32_t> childIds(std::int32_t parentId) const;
    QWidget* GetSplitter(std::int32_t id) const;
    basic::KtSplitter* splitterOf(std::int32_t id) const;
    std::int32_t FindWndID(const QWidget* window) const;
    std::int32_t GetParentId(std::int32_t id) const;
    bool IsSplitterWnd(const QObject* window) const;

    // Windows.
    bool CreateWindows(QWidget* parentFrame, const ViewContext& context, const ViewClassFn& viewClass);
    void CaptureSizes();
    void RecalcAll();
    void ComputeProportions(std::int32_t containerId);
    void ApplyProportions();
    basic::KtSplitter* root() const { return splitterOf(0); }
    const std::vector<QPointer<basic::KtSplitter>>& splitters() const { return splitters_; }

    // Files. False when the file cannot be written, or is missing or fails a check on reading;
    // lastError() then says why.
    bool Save(const QString& path) const;
    bool Load(const QString& path);
    bool SaveProportions(const QString& path);
    bool LoadProportions(const QString& path);
    const QString& lastError() const { return error_; }

    // The table.
    const std::vector<_SEGITEM>& items() const { return items_; }
    const std::vector<_SEGPROITEM>& proportions() const { return proportions_; }
    std::int32_t lastId() const { return lastId_; }
    // Appends an entry with the next free id (the last id, then incremented); returns the id.
    std::int32_t append(_SEGITEM item);
    void clear();               // empties the table and destroys the splitters
    void resetLastId() { lastId_ = 0; }

    // The standard screen: a root of three bands, each cut into three unset panes (16 entries,
    // ids 0 to 15 in an empty table).
    void BuildStandardScreen();

private:
    void destroySplitters();
    std::vector<_SEGITEM>::const_iterator lowerBound(std::int32_t id) const;
    static bool readFile(const QString& path, int recordSize, QByteArray& records, int& count, QString& error);
    static bool writeFile(const QString& path, int recordSize, const QByteArray& records, int count, QString& error);

    std::int32_t lastId_ = 0;
    std::vector<_SEGITEM> items_;
    std::vector<std::int32_t> childBuffer_;
    std::vector<_SEGPROITEM> proportions_;
    std::vector<QPointer<basic::KtSplitter>> splitters_;
    mutable QString error_;
};

} // namespace tessel
