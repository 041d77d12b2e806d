// Quote windows built from layout files: view classes by type, the close box, the menu
// hand-over, order mode, saving and restoring the pane shares, and fitting on bus type 22.
#include "child_fixture.h"

#include "basic/ktregistry.h"
#include "platform/registry.h"
#include "tessel/child/frm_view.h"
#include "tessel/child/view_types.h"
#include "tessel/shell/layout/noset_view.h"
#include "platform/tests/text_files.h"

#include <QFile>
#include <QMenuBar>
#include <QMouseEvent>

#include <string>
#include <vector>

using namespace tessel;

namespace {

using platform::testing::readAll;

// Stands in for a view whose component registers it (the dedicated order view).
class RecordingView : public SegView {
public:
    using SegView::SegView;
    static QWidget* create(QWidget* parent, const ViewContext& c) { return new RecordingView(parent, c); }
    void OnInitialUpdate() override
    {
        SegView::OnInitialUpdate();
        initialised = true;
    }
    bool initialised = false;
};

// Stands in for a quote view that keeps its settings as it is destroyed and reads them as it is
// created: the log shows which window's views came and went in which order.
class KeepingView : public SegView {
public:
    KeepingView(QWidget* parent, const ViewContext& c) : SegView(parent, c) { log.push_back("read"); }
    ~KeepingView() override { log.push_back("kept"); }
    static QWidget* create(QWidget* parent, const ViewContext& c) { return new KeepingView(parent, c); }
    static inline std::vector<std::string> log;
};

int rowHeight(basic::KtSplitter* s, int row)
{
    int cur = 0, min = 0;
    s->GetRowInfo(row, cur, min);
    return cur;
}

int columnWidth(basic::KtSplitter* s, int col)
{
    int cur = 0, min = 0;
    s->GetColumnInfo(col, cur, min);
    return cur;
}

} // namespace

TEST_F(ChildTest, NewQuoteWindowIsTitledAndItsPanesGetTheViewsOfTheirTypes)
{
    // 8: an order pane; 1 and 17: views that are not part of this program yet; 0 and 99:
    // numbers outside the table.
    writeLayout(1, {{5, 8}, {6, 1}, {7, 17}, {9, 0}, {10, 99}});
    CChildFrame* child = openNew();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->windowTitle(), QStringLiteral("Morvanta"));
    EXPECT_TRUE(child->layoutLoaded());
    EXPECT_EQ(app->currentSegLayout, &child->layout());
    EXPECT_EQ(child->layout().splitters().size(), 4u);
    EXPECT_NE(dynamic_cast<FrmView*>(child->layout().GetSplitter(5)), nullptr);
    for (std::int32_t pane : {6, 7, 9, 10, 11, 13, 14, 15})
        EXPECT_NE(dynamic_cast<NoSet*>(child->layout().GetSplitter(pane)), nullptr) << pane;
    EXPECT_EQ(app->GetWndSegType(-1, child->layout().GetSplitter(5)), 8);
    EXPECT_EQ(app->GetWndSegType(-1, child->layout().GetSplitter(7)), 17);
    EXPECT_EQ(app->GetWndSegType(-1, window), -2);
    EXPECT_NE(std::find(app->windows().windows().begin(), app->windows().windows().end(), child->busWindow()),
              app->windows().windows().end());

    window->show();
    settle();
    screenshot(window, QStringLiteral("quote_window_nine_panes.png"));
}

TEST_F(ChildTest, CloseBoxDoesNothingAndFileCloseGivesTheMenuBack)
{
    writeLayout(1);
    window->show();
    CChildFrame* child = openNew();
    ASSERT_NE(child, nullptr);
    QPointer<CChildFrame> alive(child);
    EXPECT_TRUE(child->holdsMenu());
    EXPECT_TRUE(window->menuBar()->isHidden());

    child->close();
    settle();
    ASSERT_TRUE(alive);
    EXPECT_TRUE(window->menuBar()->isHidden());

    command(ID_FILE_CLOSE);
    settle();
    EXPECT_FALSE(alive);
    EXPECT_FALSE(window->menuBar()->isHidden());
    EXPECT_TRUE(mdi->subWindowList().isEmpty());
    EXPECT_EQ(std::find(app->windows().windows().begin(), app->windows().windows().end(), nullptr),
              app->windows().windows().end());
}

TEST_F(ChildTest, OrderModeShowsOneDedicatedViewAndLeavesTheLayoutAlone)
{
    ViewTypeTable::process().dedicatedView = &RecordingView::create;
    KtRegistry(u"Tessel\\Config").WriteByte(u"OrderMode", 1);
    CChildFrame* child = openNew();
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->orderMode());
    EXPECT_TRUE(child->layout().splitters().empty());
    ASSERT_EQ(child->client()->findChildren<RecordingView*>().size(), 1);
    EXPECT_TRUE(child->client()->findChildren<RecordingView*>().front()->initialised);
    command(ID_FILE_CLOSE);
    settle();
    EXPECT_FALSE(QFile::exists(layoutPath(1)));
    EXPECT_FALSE(QFile::exists(layoutPath(1) + QStringLiteral(".pt")));
    std::uint8_t ded = 0;
    EXPECT_TRUE(KtRegistry(u"Tessel\\UserData").ReadByte(u"DedIndex", ded));
    EXPECT_EQ(ded, 1);

    // A value of any other size is not the order-mode byte.
    app->settings().dedIndex = 0;
    KtRegistry(u"Tessel\\Config").WriteInt(u"OrderMode", 1);
    writeLayout(1);
    child = openNew();
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->orderMode());
    EXPECT_EQ(child->layout().splitters().size(), 4u);
    ViewTypeTable::process().dedicatedView = nullptr;
}

TEST_F(ChildTest, ALayoutSwitchKeepsTheGroupShownWithTheNewLayoutAndCtrlOReopensInOrderMode)
{
    writeLayout(1);
    writeLayout(2);
    ASSERT_NE(openNew(), nullptr);
    userComIndex = 3;
    command(ID_LAYOUT_USER2);
    settle();
    KtRegistry user(u"Tessel\\UserData");
    std::int32_t kept = -1;
    EXPECT_TRUE(user.ReadInt(u"LastUserIndex{UserSeg2.dat}", kept));
    EXPECT_EQ(kept, 3);
    EXPECT_FALSE(platform::registry::getValue(user.KeyPath(), u"LastUserIndex{UserSeg1.dat}"));
    ASSERT_NE(active(), nullptr);
    EXPECT_FALSE(active()->orderMode());

    // Ctrl+O: the quote window is made again as the order-mode window.
    ViewTypeTable::process().dedicatedView = &RecordingView::create;
    command(ID_ORDER_MODE);
    settle();
    ASSERT_NE(active(), nullptr);
    EXPECT_TRUE(active()->orderMode());
    EXPECT_EQ(mdi->subWindowList().size(), 1);
    EXPECT_EQ(active()->client()->findChildren<RecordingView*>().size(), 1);
    EXPECT_TRUE(active()->layout().splitters().empty());
    ViewTypeTable::process().dedicatedView = nullptr;
}

TEST_F(ChildTest, DraggedSharesComeBackWhenTheWindowIsReopened)
{
    writeLayout(1);
    window->show();
    CChildFrame* child = openNew();
    ASSERT_NE(child, nullptr);
    basic::KtSplitter* root = child->layout().root();
    ASSERT_NE(root, nullptr);
    ASSERT_GT(root->height(), 300);

    // The user drags the first band's bar up and lets go.
    root->SetRowInfo(0, 120, 10);
    root->RecalcLayout();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 125), QPointF(10, 125), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(root, &release);
    settle();
    const double share = 120 * 100.0 / root->height();
    command(ID_FILE_CLOSE);
    settle();
    ASSERT_TRUE(QFile::exists(layoutPath(1) + QStringLiteral(".pt")));

    window->resize(1200, 900);
    child = openNew();
    ASSERT_NE(child, nullptr);
    root = child->layout().root();
    EXPECT_NEAR(rowHeight(root, 0), root->height() * share / 100, 1.0);
}

TEST_F(ChildTest, ClosingWhileMinimisedKeepsTheLastGoodSizesAndShares)
{
    writeLayout(1);
    window->show();
    CChildFrame* child = openNew();
    ASSERT_NE(child, nullptr);
    child->layout().ComputeProportions(0);
    command(ID_FILE_CLOSE);
    settle();
    const QByteArray goodLayout = readAll(layoutPath(1));
    const QByteArray goodShares = readAll(layoutPath(1) + QStringLiteral(".pt"));

    child = openNew();
    ASSERT_NE(child, nullptr);
    child->showMinimized();
    settle();
    child->layout().root()->resize(0, 0);   // no client area left
    command(ID_FILE_CLOSE);
    settle();
    SegLayout reread;
    ASSERT_TRUE(reread.Load(layoutPath(1)));
    for (const _SEGITEM& s : reread.items()) {
        if (!s.isContainer()) {
            EXPECT_GT(s.height, 0) << s.id;
        }
    }
    ASSERT_TRUE(reread.LoadProportions(layoutPath(1) + QStringLiteral(".pt")));
    ASSERT_FALSE(reread.proportions().empty());
    for (const _SEGPROITEM& p : reread.proportions()) {
        EXPECT_TRUE(std::isfinite(p.widthShare) && std::isfinite(p.heightShare)) << p.id;
        EXPECT_GT(p.heightShare, 0) << p.id;
    }
    EXPECT_EQ(readAll(layoutPath(1)), goodLayout);
    EXPECT_EQ(readAll(layoutPath(1) + QStringLiteral(".pt")), goodShares);
}

TEST_F(ChildTest, WindowWhoseLayoutDidNotLoadWritesNothingOnClose)
{
    QFile damaged(layoutPath(1));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a layout file, but the user's bytes");
    damaged.close();
    const QByteArray before = readAll(layoutPath(1));

    CChildFrame* child = openNew();
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->layoutLoaded());
    EXPECT_EQ(child->client()->findChildren<NoSet*>().size(), 1);
    command(ID_FILE_CLOSE);
    settle();
    EXPECT_EQ(readAll(layoutPath(1)), before);
    EXPECT_FALSE(QFile::exists(layoutPath(1) + QStringLiteral(".pt")));
}

// Rows of bands 1 to 3 and columns of the band splitters after bus type 22, by the panes set.
TEST_F(ChildTest, FittingGivesSetBandsTheHeightAndSetPanesTheWidth)
{
    struct Case {
        std::map<int, int> set;
        double rows[3];                 // share of the root's height
    };
    const Case cases[] = {
        {{{5, 1}}, {1, 0, 0}},
        {{{9, 1}}, {0, 1, 0}},
        {{{13, 1}}, {0, 0, 1}},
        {{{5, 1}, {10, 2}}, {0.5, 0.5, 0}},
        {{{6, 1}, {14, 2}}, {0.5, 0, 0.5}},
        {{{11, 1}, {13, 2}}, {0, 0.5, 0.5}},
        {{{5, 1}, {9, 2}, {15, 5}}, {1 / 3.0, 1 / 3.0, 1 / 3.0}},
    };
    window->show();
    for (const Case& c : cases) {
        writeLayout(1, c.set);
        CChildFrame* child = openNew();
        ASSERT_NE(child, nullptr);
        command(ID_LAYOUT_AUTO);   // bus type 22 to every window
        settle();
        basic::KtSplitter* root = child->layout().root();
        const int h = root->height();
        // Bars and borders take a few pixels; a third of the height is measured to within them.
        for (int row = 0; row < 3; ++row)
            EXPECT_NEAR(rowHeight(root, row), c.rows[row] * h, 20.0) << "row " << row << " of case " << c.set.begin()->first;
        for (std::int32_t split : {4, 8, 12}) {
            basic::KtSplitter* band = child->layout().splitterOf(split);
            int setInBand = 0;
            for (int col = 0; col < 3; ++col)
                setInBand += c.set.count(split + 1 + col);
            for (int col = 0; col < 3; ++col) {
                const bool set = c.set.count(split + 1 + col) != 0;
                if (col == 2)
                    continue;   // the last column takes what remains
                if (set) {
                    EXPECT_NEAR(columnWidth(band, col), band->width() / setInBand, 12.0) << split << "/" << col;
                } else {
                    EXPECT_EQ(columnWidth(band, col), 0) << split << "/" << col;
                }
            }
        }
        app->layoutSaveArmed = false;
        command(ID_FILE_CLOSE);
        settle();
    }
}

TEST_F(ChildTest, AllUnsetScreenKeepsItsPlaceholdersAtFullColumnWidth)
{
    writeLayout(1);
    window->show();
    CChildFrame* child = openNew();
    ASSERT_NE(child, nullptr);
    command(ID_LAYOUT_AUTO);
    settle();
    EXPECT_TRUE(child->allUnset());
    EXPECT_EQ(child->bandFlags(), (std::array<bool, 3>{false, false, false}));
    for (std::int32_t pane : {5, 6, 7, 9, 10, 11, 13, 14, 15})
        EXPECT_NE(dynamic_cast<NoSet*>(child->layout().GetSplitter(pane)), nullptr);
    basic::KtSplitter* band = child->layout().splitterOf(4);
    // Every column asked for the whole width: the first takes it, so a placeholder fills the band.
    EXPECT_EQ(columnWidth(band, 0), band->width() - 2 * basic::KtSplitter::kBorderWidth);
    EXPECT_TRUE(child->layout().GetSplitter(5)->isVisible());
}

// A window closed and opened again at once (the rebuild after an unclean start, a layout
// restored): the closing window's views keep their settings before the new window's read them.
TEST_F(ChildTest, AWindowReopenedAtOnceReadsWhatTheClosedOnesViewsKept)
{
    constexpr int kKeepingType = 90;
    ViewTypeTable::process().registerClass(kKeepingType, &KeepingView::create);
    writeLayout(1, {{5, kKeepingType}});
    ASSERT_NE(openNew(), nullptr);
    KeepingView::log.clear();
    command(ID_FILE_CLOSE);
    command(ID_FILE_NEW);
    settle();
    ViewTypeTable::process().registerClass(kKeepingType, nullptr);
    EXPECT_EQ(KeepingView::log, (std::vector<std::string>{"kept", "read"}));
    EXPECT_EQ(mdi->subWindowList().size(), 1);
}

// The first quote window is opened before the main window shows, as at start-up: once the main
// window is on screen it is maximised and its panes fill it in the layout's shares. F8's fit is
// kept with the layout for the next start.
TEST_F(ChildTest, TheFirstQuoteWindowFillsTheMainWindowAndTheFitIsKept)
{
    // Two bands set, the third unset; each band a third of the height as the demo's layouts.
    writeLayout(1, {{5, 1}, {6, 2}, {7, 5}, {9, 11}, {10, 12}, {11, 6}});
    {
        SegLayout layout;
        ASSERT_TRUE(layout.Load(layoutPath(1)));
        std::vector<SegProRecord> records;
        for (const _SEGITEM& s : layout.items())
            if (s.id != 0 && s.parentId != -1 && !s.isSplitterContainer())
                records.push_back({s.id, 0, s.parentId == 0 ? 100.0 : 100.0 / 3, 100.0 / 3});
        const SegFileHeader h{kSegFirstMark, std::int32_t(records.size() * sizeof(SegProRecord) + 24),
                              std::int32_t(records.size()), kSegSecondMark};
        QFile out(layoutPath(1) + QStringLiteral(".pt"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(records.data()), qint64(records.size() * sizeof(SegProRecord)));
    }
    // A start: the window is opened while the main window is hidden, then the main window shows.
    const auto start = [this]() -> CChildFrame* {
        window->hide();
        window->resize(640, 480);
        CChildFrame* child = openNew();
        window->resize(1600, 1000);
        window->show();
        settle();
        return child;
    };
    CChildFrame* child = start();
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->isMaximized());
    EXPECT_EQ(child->geometry(), mdi->viewport()->rect());
    basic::KtSplitter* root = child->layout().root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->geometry(), child->client()->rect());
    EXPECT_GT(root->height(), 800);
    for (int row = 0; row < 2; ++row)
        EXPECT_NEAR(rowHeight(root, row), root->height() / 3.0, 20.0) << row;
    EXPECT_NEAR(columnWidth(child->layout().splitterOf(4), 0), root->width() / 3.0, 20.0);
    screenshot(window, QStringLiteral("first_quote_window.png"));

    // F8: the unset band goes, the two set bands share the height; the next start keeps it.
    command(ID_LAYOUT_AUTO);
    settle();
    const double fitted[3] = {rowHeight(root, 0) / double(root->height()), rowHeight(root, 1) / double(root->height()),
                              rowHeight(root, 2) / double(root->height())};
    EXPECT_EQ(fitted[2], 0);
    EXPECT_NEAR(fitted[0], 0.5, 0.02);
    command(ID_FILE_CLOSE);
    settle();
    child = start();
    ASSERT_NE(child, nullptr);
    root = child->layout().root();
    EXPECT_TRUE(child->isMaximized());
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(rowHeight(root, row) / double(root->height()), fitted[row], 0.01) << row;
    screenshot(window, QStringLiteral("first_quote_window_after_f8.png"));
}
