// The order-frame view with and without the trading control, a quote window of order panes on
// smaller screens, and the detached copy window.
#include "child_fixture.h"

#include "platform/classtable.h"
#include "platform/tests/image_probe.h"
#include "tessel/child/copy_window.h"
#include "tessel/child/frm_view.h"
#include "tessel/frame/msg_wnd.h"
#include "ordaxis/drivers/com_order_ids.h"

#include <QImage>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace tessel;
using platform::Variant;

namespace {

// A trading window that needs a given room: a button in each corner of it.
class RecordingForm : public QWidget {
public:
    RecordingForm(QWidget* parent, QSize room) : QWidget(parent), room_(room)
    {
        for (int i = 0; i < 4; ++i)
            corners.push_back(new QPushButton(QStringLiteral("Corner %1").arg(i), this));
    }
    QSize minimumSizeHint() const override { return room_; }
    std::vector<QPushButton*> corners;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QSize b = corners[0]->sizeHint();
        for (int i = 0; i < 4; ++i)
            corners[std::size_t(i)]->setGeometry(QRect(QPoint(i % 2 ? width() - b.width() : 0, i / 2 ? height() - b.height() : 0), b));
    }

private:
    QSize room_;
};

// Stands in for the trading control's order object: opens a window of its own (as large as
// `room` asks, when set) inside the parent window it is given and records the calls.
class RecordingComOrder : public platform::Dispatch {
public:
    RecordingComOrder()
    {
        // The grid and report windows' handles go back through the second argument.
        addMethod(ordaxis::com_order::kDlgNOrder, 2, [this](platform::Args a) { return openInto("DlgNOrder", a); });
        addMethod(ordaxis::com_order::kDlgNReport, 2, [this](platform::Args a) { return openInto("DlgNReport", a); });
    }
    ~RecordingComOrder() override { qDeleteAll(windows); }

    Variant open(const char* what, std::int64_t parent)
    {
        calls.push_back(what);
        platform::Wnd* host = platform::Wnd::fromHandle(platform::intToHandle(parent));
        QWidget* owner = host ? qobject_cast<QWidget*>(host->parent()) : nullptr;
        QWidget* window = room.isValid() ? new RecordingForm(owner, room) : new QWidget(owner);
        auto* wnd = new MsgWnd(window, {});
        windows.push_back(window);
        handles.push_back(wnd->handle());
        return Variant(platform::handleToInt(wnd->handle()));
    }

    Variant openInto(const char* what, platform::Args a)
    {
        bool ok = false;
        if (auto* out = static_cast<std::int64_t*>(a[1].toPointer(&ok)); ok && out)
            *out = open(what, a[0].toInt64()).toInt64();
        return Variant();
    }

    QSize room;
    std::vector<std::string> calls;
    std::vector<platform::HWND> handles;
    std::vector<QPointer<QWidget>> windows;
};

bool registered(const TesselApp& app, platform::HWND h)
{
    const auto& w = app.windows().windows();
    return std::find(w.begin(), w.end(), h) != w.end();
}

// Records what a host asks of a chart control.
class RecordingChart : public platform::Dispatch {
public:
    RecordingChart()
    {
        live = this;
        addMethod(4, u"SetAppType", 1, [this](platform::Args a) {
            appTypes.push_back(std::int32_t(a[0].toInt64()));
            return Variant();
        });
        addMethod(7, u"SetQuoteOcxHandle", 1, [this](platform::Args a) {
            quoteWindow = a[0].toInt64();
            return Variant();
        });
    }
    static inline RecordingChart* live = nullptr;
    std::vector<std::int32_t> appTypes;
    std::int64_t quoteWindow = 0;
};

} // namespace

TEST_F(ChildTest, OrderPaneWithoutTradingControlShowsTheIconAndOrderOffCentred)
{
    writeLayout(1, {{7, 8}});   // the last column: the widest pane
    window->show();
    CChildFrame* child = openNew();
    ASSERT_NE(child, nullptr);
    auto* view = dynamic_cast<FrmView*>(child->layout().GetSplitter(7));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->embedded(), nullptr);
    ASSERT_GT(view->width(), 300);
    const QImage image = view->grab().toImage();
    const platform::COLORREF bg = platform::fromQColor(view->palette().color(QPalette::Window));
    // The text: ink only inside its rectangle around the centre, nothing between it and the icon.
    const QRect text = view->textRect();
    EXPECT_LE(std::abs(text.center().x() - view->rect().center().x()), 1);
    EXPECT_LE(std::abs(text.center().y() - view->rect().center().y()), 1);
    const QRect ink = platform::testing::inkBounds(image, view->rect().adjusted(40, 40, 0, 0), bg);
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_TRUE(text.adjusted(-2, -2, 2, 2).contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    EXPECT_FALSE(platform::testing::inkBounds(image, QRect(0, 0, 32, 32), bg).isEmpty());   // the icon
    screenshot(view, QStringLiteral("order_pane_off.png"));
}

TEST_F(ChildTest, OrderPanesEmbedTheTradingWindowsAndTakeThemOffTheBusOnClose)
{
    RecordingComOrder order;
    trading = [&order] {
        ViewContext c;
        c.tradingControl = true;
        c.comOrder = &order;
        return c;
    };
    writeLayout(1, {{5, 8}, {6, 9}});
    window->show();
    CChildFrame* child = openNew();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(order.calls, (std::vector<std::string>{"DlgNOrder", "DlgNReport"}));
    ASSERT_EQ(order.handles.size(), 2u);
    for (std::int32_t pane : {5, 6}) {
        auto* view = dynamic_cast<FrmView*>(child->layout().GetSplitter(pane));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->embedded(), order.handles[std::size_t(pane - 5)]);
        EXPECT_TRUE(registered(*app, view->embedded()));
        QWidget* embedded = order.windows[std::size_t(pane - 5)];
        EXPECT_EQ(view->scrollArea()->widget(), embedded);
        EXPECT_EQ(QRect(embedded->mapTo(view, QPoint()), embedded->size()), view->rect());   // a window that needs no more fills the pane
    }
    command(ID_FILE_CLOSE);
    settle();
    EXPECT_FALSE(registered(*app, order.handles[0]));
    EXPECT_FALSE(registered(*app, order.handles[1]));
}

// Every pane of the layout inside its splitter, every splitter inside the pane that holds it.
static void expectPanesInside(const SegLayout& layout, const std::string& where)
{
    for (const QPointer<basic::KtSplitter>& split : layout.splitters())
        for (int r = 0; r < split->GetRowCount(); ++r)
            for (int c = 0; c < split->GetColumnCount(); ++c) {
                QWidget* pane = split->GetPane(r, c);
                if (pane && pane->isVisible()) {
                    EXPECT_TRUE(split->rect().contains(pane->geometry())) << where << " pane " << r << "," << c;
                }
            }
}

// Each pane's width and height are its recorded shares of the root's; the last column and row of
// a splitter take what the others leave.
static void expectSharesKept(const SegLayout& layout, const std::string& where)
{
    const QSize root = layout.root()->size();
    for (const _SEGPROITEM& p : layout.proportions()) {
        const _SEGITEM* s = layout.find(p.id);
        basic::KtSplitter* split = s ? layout.splitterOf(s->parentId) : nullptr;
        if (!split)
            continue;
        int current = 0, minimum = 0;
        if (s->column + 1 < split->GetColumnCount()) {
            split->GetColumnInfo(s->column, current, minimum);
            EXPECT_EQ(current, int(root.width() * p.widthShare / 100)) << where << " width of " << p.id;
        }
        if (s->row + 1 < split->GetRowCount()) {
            split->GetRowInfo(s->row, current, minimum);
            EXPECT_EQ(current, int(root.height() * p.heightShare / 100)) << where << " height of " << p.id;
        }
    }
}

TEST_F(ChildTest, AQuoteWindowOfOrderPanesFollowsItsFrameToEachScreenKeepingItsSharesAndAPaneScrollsALargerWindow)
{
    RecordingComOrder order;
    order.room = QSize(560, 280);   // as an order window that fits a third of a large screen but not of a small one
    trading = [&order] {
        ViewContext c;
        c.tradingControl = true;
        c.comOrder = &order;
        return c;
    };
    // Charts beside the order panes: the grid order pane and the report pane in the middle band.
    writeLayout(1, {{5, 11}, {6, 12}, {7, 2}, {9, 1}, {10, 8}, {11, 9}, {13, 5}, {14, 6}, {15, 7}});
    writeEqualShares(1);
    window->resize(1920, 1080);
    window->show();
    CChildFrame* child = openNew();
    ASSERT_NE(child, nullptr);
    auto* report = dynamic_cast<FrmView*>(child->layout().GetSplitter(11));
    ASSERT_NE(report, nullptr);
    ASSERT_NE(report->scrollArea(), nullptr);
    auto* form = dynamic_cast<RecordingForm*>(report->scrollArea()->widget());
    ASSERT_NE(form, nullptr);

    const struct {
        QSize screen;
        bool paneSmallerThanWindow;
    } screens[] = {{{1920, 1080}, false}, {{1366, 768}, true}, {{1280, 720}, true}, {{1920, 1080}, false}};
    for (const auto& s : screens) {
        const std::string where = std::to_string(s.screen.width()) + "x" + std::to_string(s.screen.height());
        window->resize(s.screen);
        settle();
        // The window fills the frame's area, never more.
        EXPECT_TRUE(child->isMaximized()) << where;
        EXPECT_EQ(child->geometry(), mdi->viewport()->rect()) << where;
        EXPECT_EQ(child->layout().root()->geometry(), child->client()->rect()) << where;
        expectPanesInside(child->layout(), where);
        expectSharesKept(child->layout(), where);

        // The report pane holds its window at the window's own size at least, and scrolls to
        // each of its corners when the pane is the smaller.
        QScrollArea* scroll = report->scrollArea();
        EXPECT_EQ(scroll->geometry(), report->rect()) << where;
        EXPECT_EQ(report->width() < order.room.width() || report->height() < order.room.height(), s.paneSmallerThanWindow) << where;
        EXPECT_EQ(form->size(), order.room.expandedTo(scroll->viewport()->size())) << where;
        for (QPushButton* corner : form->corners) {
            scroll->ensureWidgetVisible(corner, 0, 0);
            const QRect shown(corner->mapTo(scroll->viewport(), QPoint()), corner->size());
            EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << where << " " << corner->text().toStdString();
        }
        screenshot(child, QStringLiteral("order_panes_%1.png").arg(QString::fromStdString(where)));
    }
}

TEST_F(ChildTest, CopyViewSetsTheChartTypeOfTheCopyType)
{
    static const bool chartClass = platform::ClassTable::process().add(
        {plotrix::CDPlotrix::kClsid, u"RecordingChart", [] { return std::make_unique<RecordingChart>(); }});
    ASSERT_TRUE(chartClass);
    const struct {
        std::int32_t copyType;
        std::vector<std::int32_t> appTypes;
    } cases[] = {
        {2, {1, 2}}, {4, {1, 4}}, {0xFFC08, {1, 0xFFC08}}, {0, {1}}, {3, {1}}, {0xFFC09, {1}},
    };
    for (const auto& c : cases) {
        app->copyType = c.copyType;
        FromCopyWnd copy(*app, 0x5150);
        ASSERT_NE(RecordingChart::live, nullptr);
        EXPECT_EQ(RecordingChart::live->appTypes, c.appTypes) << c.copyType;
        EXPECT_EQ(RecordingChart::live->quoteWindow, 0x5150);
        copy.resize(400, 300);
        copy.show();
        settle();
        EXPECT_EQ(copy.view()->chart()->geometry(), copy.view()->rect());
    }
    // The application keeps no copy-window slots: nothing opens.
    int made = 0;
    app->createCopyWindow = [&made](TesselApp&) -> QWidget* { ++made; return nullptr; };
    app->copyType = 2;
    EXPECT_FALSE(app->OpenCopyWindow());
    EXPECT_EQ(made, 0);
}
