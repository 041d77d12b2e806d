// The order-frame view with and without the trading control, and the detached copy window.
#include "child_fixture.h"

#include "platform/classtable.h"
#include "platform/tests/image_probe.h"
#include "tessel/child/copy_window.h"
#include "tessel/child/frm_view.h"
#include "tessel/frame/msg_wnd.h"
#include "ordaxis/drivers/com_order_ids.h"

#include <QImage>

using namespace tessel;
using platform::Variant;

namespace {

// Stands in for the trading control's order object: opens a window of its own inside the
// parent window it is given and records the calls.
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
        auto* window = new QWidget(host ? qobject_cast<QWidget*>(host->parent()) : nullptr);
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
        EXPECT_EQ(embedded->parentWidget(), view);
        EXPECT_EQ(embedded->geometry(), view->rect());
    }
    command(ID_FILE_CLOSE);
    settle();
    EXPECT_FALSE(registered(*app, order.handles[0]));
    EXPECT_FALSE(registered(*app, order.handles[1]));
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
