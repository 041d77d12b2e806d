// The news and order-mode views inside a real main frame logged in to the demo quote server,
// their browsers recording what they are told: the news page address, the commodity and skin
// it follows, its zoom, and the trading windows the order-mode view borrows and gives back.
#include "quote_view_test.h"
#include "recording_com_order.h"

#include "basic/ktregistry.h"
#include "platform/skin_record.h"
#include "platform/tests/recording_browser.h"
#include "tessel/frame/bus_records.h"
#include "tessel/views/dedicated_view.h"
#include "tessel/views/news_html_view.h"
#include "ordaxis/drivers/ordaxis_ctrl_ids.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <stdexcept>

using namespace tessel;
using platform::testing::RecordingBrowser;
using platform::testing::RecordingBrowserEngine;

namespace {

constexpr int kStocks3 = 30;
constexpr std::uint32_t kSeed3 = 23;
const QString kHost = QStringLiteral("http://127.0.0.1:8123");

QString newsPage(const QString& code, const char* background)
{
    return kHost + "/info/stk_rel_file.phtml?sno=" + code + "&no_search=Y&bgcolor=" + background + " ";
}

} // namespace

TEST(NewsPageAddress, KeepsTheHostsSchemeAndPortEncodesTheCodeAndNamesTheBackground)
{
    const struct {
        const char* host;
        const char* code;
        int skin;
        const char* address;   // "" when no page can be opened
    } cases[] = {
        {"http://news.local:81/ignored/path?x=1#f", "2330", 0,
         "http://news.local:81/info/stk_rel_file.phtml?sno=2330&no_search=Y&bgcolor=white&lang=tw"},
        {"HTTPS://News.Local", "A B&c=1", 1,
         "https://news.local/info/stk_rel_file.phtml?sno=A%20B%26c%3D1&no_search=Y&bgcolor=deep&lang=tw"},
        {" http://[::1]:8080 ", "TXO/12", 2, "http://[::1]:8080/info/stk_rel_file.phtml?sno=TXO%2F12&no_search=Y&bgcolor=black&lang=tw"},
        {"http://user:secret@host", "1", 3, "http://host/info/stk_rel_file.phtml?sno=1&no_search=Y&bgcolor=white&lang=tw"},
        {"javascript:alert(1)", "1", 0, ""},
        {"file:///etc/passwd", "1", 0, ""},
        {"ftp://host", "1", 0, ""},
        {"news.local", "1", 0, ""},
        {"", "1", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewsPageAddress(QString::fromLatin1(c.host), QString::fromLatin1(c.code), c.skin, QStringLiteral("&lang=tw")),
                  QString::fromLatin1(c.address))
            << c.host;
}

class WebViewsTest : public QuoteViewTest {
protected:
    WebViewsTest() : QuoteViewTest(kStocks3, kSeed3) {}

    void SetUp() override
    {
        QuoteViewTest::SetUp();
        if (HasFatalFailure())
            return;
        KtRegistry(u"Tessel\\Link").WriteString(u"NewsHost", kHost.toStdU16String());
        frame->resize(1280, 900);
        frame->show();
        ASSERT_TRUE(pump([this] { return stock(0) != 0; }));
    }

    const quotesim::USymbol& stockSymbol(int n)
    {
        for (const quotesim::USymbol& u : market.symbols())
            if (u.kind == quotesim::SymbolKind::Stock && !u.deleted && n-- == 0)
                return u;
        throw std::logic_error("not enough stocks");
    }
    std::int64_t stock(int n) { return handleOf(stockSymbol(n)); }
    QString code(int n) { return QString::fromLatin1(stockSymbol(n).code); }

    template <class View>
    View* open(ViewContext context = {}, QSize size = QSize(900, 420))
    {
        if (!context.app)
            context = docs->viewContext();
        auto* view = new View(frame, context);
        view->resize(size);
        view->OnInitialUpdate();
        view->show();
        return view;
    }
    void send(platform::BusType type, std::int32_t size = 0, const void* data = nullptr, platform::HWND from = nullptr)
    {
        platform::BusEvent event{type, size, const_cast<void*>(data)};
        app->sendBusEvent(&event, static_cast<platform::WPARAM>(platform::handleToInt(from)), nullptr);
    }
    void sendSymbol(std::int64_t hInfo, platform::HWND from)
    {
        SymbolChangeRecord r{hInfo, 0};
        send(platform::BUS_SYMBOLCHANGE, sizeof r, &r, from);
    }
    void sendSkin(std::int32_t skin)
    {
        platform::SkinRecord record{skin};
        send(platform::BUS_SKIN, sizeof record, &record);
    }
    void sendAddress(const std::u16string& text)
    {
        MainEventRecord r{DedicatedView_1::kAddressEvent, 0, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(text.c_str())),
                          std::int32_t(text.size())};
        send(platform::BUS_MAINEVENT, sizeof r, &r);
    }

    RecordingBrowserEngine engine;
};

TEST_F(WebViewsTest, TheNewsPageFollowsItsOwnWindowsCommodityAndTheSkin)
{
    ASSERT_EQ(frame->skinType(), 0);
    auto* view = open<NewsHtmlView>();
    RecordingBrowser* browser = engine.last;
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->visited, QStringList{newsPage("999999", "white")}) << "no commodity yet";
    EXPECT_TRUE(browser->playScriptError(QStringLiteral("ReferenceError: x is not defined")))
        << "the view's site lets the page's scripts go on without a report";

    sendSymbol(stock(0), frame->busWindow());
    EXPECT_EQ(browser->visited.back(), newsPage(code(0), "white"));
    const qsizetype pages = browser->visited.size();
    sendSymbol(stock(0), frame->busWindow());
    platform::Wnd other;
    sendSymbol(stock(1), other.handle());
    EXPECT_EQ(browser->visited.size(), pages) << "the same commodity again, or another window's, opens nothing";

    // A new skin reloads the page of the application's current commodity in its colours.
    for (const auto& [skin, word] : std::initializer_list<std::pair<int, const char*>>{{1, "deep"}, {2, "black"}, {0, "white"}}) {
        sendSkin(skin);
        EXPECT_EQ(browser->visited.back(), newsPage(code(1), word)) << skin;
    }

    // The page takes no keys, mouse moves, double clicks or right button; a left click it does.
    QWidget* page = browser->page;
    const std::size_t received = browser->page->received.size();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(page, &key);
    QKeyEvent enter(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(page, &enter);
    const std::pair<QEvent::Type, Qt::MouseButton> swallowed[] = {{QEvent::MouseButtonPress, Qt::RightButton},
                                                                  {QEvent::MouseButtonRelease, Qt::RightButton},
                                                                  {QEvent::MouseButtonDblClick, Qt::LeftButton},
                                                                  {QEvent::MouseMove, Qt::NoButton}};
    for (const auto& [type, button] : swallowed) {
        QMouseEvent e(type, QPointF(5, 5), QPointF(5, 5), button, button, Qt::NoModifier);
        QApplication::sendEvent(page, &e);
    }
    EXPECT_EQ(browser->page->received.size(), received);
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &left);
    EXPECT_EQ(browser->page->received.size(), received + 1);
    delete view;

    // Opened again in the quote window, the page is its window's commodity's, as every pane
    // of the window opens on that one (not the other window's last choice); a host that is no
    // web address opens nothing.
    view = open<NewsHtmlView>();
    EXPECT_EQ(engine.last->visited, QStringList{newsPage(code(0), "white")});
    delete view;
    KtRegistry(u"Tessel\\Link").WriteString(u"NewsHost", u"file:///etc");
    view = open<NewsHtmlView>();
    delete view;
    EXPECT_EQ(engine.made, 2) << "no browser is started for a page that cannot be opened";
}

TEST_F(WebViewsTest, NewsZoomStopsAtItsBoundsAndTheSavedZoomReturnsAfterTheFirstPage)
{
    auto* view = open<NewsHtmlView>();
    RecordingBrowser* browser = engine.last;
    // A view that never zoomed can zoom out at once.
    send(platform::BUS_ZOOMOUT);
    EXPECT_EQ(browser->zoom, 92);
    const struct {
        platform::BusType type;
        int before, after;
    } steps[] = {
        {platform::BUS_ZOOMIN, 396, 404},   // the stored zoom (92) is below 400
        {platform::BUS_ZOOMIN, 404, 404},   // stored 404: no more
        {platform::BUS_ZOOMOUT, 58, 50},    // stored 404 is above 50
        {platform::BUS_ZOOMOUT, 50, 50},    // stored 50: no less
        {platform::BUS_CMD33000, 70, 100},
        {platform::BUS_ZOOMIN, 100, 108},
    };
    for (const auto& s : steps) {
        browser->zoom = s.before;
        send(s.type);
        EXPECT_EQ(browser->zoom, s.after) << int(s.type) << " from " << s.before;
    }
    browser->zoom = 130;
    delete view;

    view = open<NewsHtmlView>();
    browser = engine.last;
    EXPECT_EQ(browser->zoom, 100) << "not before the page has loaded";
    browser->finishLoading();
    EXPECT_EQ(browser->zoom, 130);
    EXPECT_EQ(view->zoom(), 130);
    browser->zoom = 90;
    browser->finishLoading();
    EXPECT_EQ(browser->zoom, 90) << "applied after the first page only";
    delete view;
}

namespace {

// Stands in for a window of the trading control: a dialog with a message window.
struct TradingWindow {
    explicit TradingWindow(const QString& text, QRect geometry)
    {
        widget.setWindowFlags(Qt::Dialog);
        widget.setGeometry(geometry);
        widget.setAutoFillBackground(true);
        auto* label = new QLabel(text, &widget);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("background:#e8eef6;border:1px solid #7a8da8"));
        (new QVBoxLayout(&widget))->addWidget(label);
        wnd = new platform::Wnd(&widget);
    }
    std::int64_t handle() const { return platform::handleToInt(wnd->handle()); }

    QWidget widget;
    platform::Wnd* wnd;
};

// The trading control's account page.
class RecordingTradingControl : public platform::Dispatch {
public:
    RecordingTradingControl()
    {
        addMethod(ordaxis::ctrl::kAccQuery, 1, [this](platform::Args a) {
            accountTypes.push_back(a[0].toInt64());
            return platform::Variant(address);
        });
    }
    std::vector<std::int64_t> accountTypes;
    std::u16string address = u"https://broker.test/account?acc=1";
};

} // namespace

TEST_F(WebViewsTest, TheOrderModeViewBorrowsTheTradingWindowsWhileTheLoginStands)
{
    TradingWindow quick(QStringLiteral("Quick order"), QRect(60, 70, 300, 500));
    TradingWindow money(QStringLiteral("Money query"), QRect(400, 70, 600, 300));
    const Qt::WindowFlags flags = quick.widget.windowFlags();
    RecordingComOrder order;
    order.quickOrderWindow = quick.handle();
    order.moneyQueryWindow = money.handle();
    RecordingTradingControl trading;
    ViewContext context = docs->viewContext();
    context.comOrder = &order;
    context.orderControl = &trading;
    context.tradingLoggedIn = [&order] { return order.loggedIn; };
    app->settings().dedIndex = 1;

    auto* view = open<DedicatedView_1>(context, QSize(1400, 800));
    RecordingBrowser* browser = engine.last;
    ASSERT_TRUE(view->embedded());
    EXPECT_EQ(quick.widget.parentWidget(), view->placeholder(1));
    EXPECT_EQ(money.widget.parentWidget(), view->placeholder(2));
    EXPECT_FALSE(quick.widget.isWindow());
    EXPECT_EQ(quick.widget.geometry(), QRect(0, 0, 300, 800));
    EXPECT_EQ(view->placeholder(2)->geometry(), QRect(300, 0, 1100, 400));
    EXPECT_EQ(money.widget.geometry(), QRect(0, 0, 1100, 400));
    EXPECT_EQ(view->browser()->geometry(), QRect(300, 400, 1100, 400));
    EXPECT_TRUE(view->browser()->isVisible());
    EXPECT_TRUE(view->placeholder(1)->text().isEmpty());

    // Another result changes nothing; 0 opens the account page a second later.
    send(platform::BUS_TRADECONNECT, 5);
    advance(1100);
    EXPECT_TRUE(view->embedded());
    EXPECT_TRUE(browser == nullptr || browser->visited.isEmpty());
    send(platform::BUS_TRADECONNECT, 0);
    advance(500);
    EXPECT_TRUE(trading.accountTypes.empty());
    advance(600);
    ASSERT_EQ(trading.accountTypes, std::vector<std::int64_t>{'F'});
    browser = engine.last;
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->visited, QStringList{"https://broker.test/account?acc=1"});
    EXPECT_FALSE(view->timerWindow().hasTimer(DedicatedView_1::kConnectTimer));

    // The trading control's announced address: https only.
    sendAddress(u"http://broker.test/plain");
    sendAddress(u"javascript:alert(1)");
    sendAddress(u"https://broker.test/notice");
    EXPECT_EQ(browser->visited.back(), "https://broker.test/notice");
    EXPECT_EQ(browser->visited.size(), 2);
    // The recording browser paints nothing: the picture names the page it shows.
    auto* shown = new QLabel(QStringLiteral("Account page: ") + browser->visited.back(), browser->page);
    shown->setGeometry(browser->page->rect());
    shown->setAlignment(Qt::AlignCenter);
    shown->setStyleSheet(QStringLiteral("background:white;border:1px solid #7a8da8"));
    shown->show();
    view->grab().save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/order_mode_view.png");

    // A lost link gives the windows back as they were.
    send(platform::BUS_TRADECONNECT, -1);
    advance(1100);
    EXPECT_FALSE(view->embedded());
    EXPECT_EQ(quick.widget.parentWidget(), nullptr);
    EXPECT_EQ(quick.widget.windowFlags(), flags);
    EXPECT_TRUE(quick.widget.isWindow());
    EXPECT_EQ(quick.widget.geometry(), QRect(60, 70, 300, 500));
    EXPECT_EQ(money.widget.geometry(), QRect(400, 70, 600, 300));
    EXPECT_TRUE(quick.widget.isHidden());
    EXPECT_FALSE(view->browser()->isVisible());

    // The next login lends them again; closing the view gives them back and ends the order mode.
    send(platform::BUS_TRADECONNECT, 0);
    advance(1100);
    EXPECT_TRUE(view->embedded());
    delete view;
    EXPECT_EQ(money.widget.parentWidget(), nullptr);
    EXPECT_EQ(money.widget.geometry(), QRect(400, 70, 600, 300));
    EXPECT_EQ(app->settings().dedIndex, 0);
}

// The order-mode view before the trading login (Ctrl+O, or a start after a session that ended
// in order mode): where the host tells the login state, the view asks the order object for
// nothing and says in itself that the login is needed; where it does not, the order object
// refuses the first window with its message, once. Either way the view takes both windows when
// the login succeeds, and says it again when the link is lost.
TEST_F(WebViewsTest, BeforeTheTradingLoginTheOrderModeViewSaysSoAndFillsAtTheLogin)
{
    for (const bool hostTells : {true, false}) {
        SCOPED_TRACE(hostTells);
        TradingWindow quick(QStringLiteral("Quick order"), QRect(60, 70, 300, 500));
        TradingWindow money(QStringLiteral("Money query"), QRect(400, 70, 600, 300));
        RecordingComOrder order;
        order.quickOrderWindow = quick.handle();
        order.moneyQueryWindow = money.handle();
        order.loggedIn = false;
        ViewContext context = docs->viewContext();
        context.comOrder = &order;
        context.tradingLoggedIn = nullptr;
        if (hostTells)
            context.tradingLoggedIn = [&order] { return order.loggedIn; };
        auto* view = open<DedicatedView_1>(context, QSize(1400, 800));
        EXPECT_EQ(order.refusals, hostTells ? 0 : 1) << "one \"Please login order!\" at most, not one per window";
        EXPECT_FALSE(view->embedded());
        EXPECT_TRUE(view->loginNotice()->isVisible());
        EXPECT_EQ(view->loginNotice()->text(), QStringLiteral("Log in to trading (F3) to use the order panes"));
        if (hostTells)
            view->grab().save(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/order_mode_view_before_login.png");

        order.loggedIn = true;
        send(platform::BUS_TRADECONNECT, 0);
        advance(1100);
        EXPECT_TRUE(view->embedded());
        EXPECT_FALSE(view->loginNotice()->isVisible());
        EXPECT_EQ(order.refusals, hostTells ? 0 : 1);

        order.loggedIn = false;
        send(platform::BUS_TRADECONNECT, -1);
        advance(1100);
        EXPECT_FALSE(view->embedded());
        EXPECT_TRUE(view->loginNotice()->isVisible());
        delete view;
    }
}

TEST_F(WebViewsTest, WithoutBothTradingWindowsNothingIsEmbeddedAndTheBrowserStaysHidden)
{
    TradingWindow quick(QStringLiteral("Quick order"), QRect(60, 70, 300, 500));
    RecordingComOrder order;
    order.quickOrderWindow = quick.handle();   // no money-query window
    for (platform::Dispatch* comOrder : {static_cast<platform::Dispatch*>(nullptr), static_cast<platform::Dispatch*>(&order)}) {
        ViewContext context = docs->viewContext();
        context.comOrder = comOrder;
        auto* view = open<DedicatedView_1>(context, QSize(800, 500));
        send(platform::BUS_TRADECONNECT, 0);
        advance(1100);
        EXPECT_FALSE(view->embedded());
        EXPECT_FALSE(view->browser()->isVisible());
        EXPECT_EQ(quick.widget.parentWidget(), nullptr);
        // Without panes there is nothing to scroll to: the form is as large as the view.
        EXPECT_EQ(view->browser()->parentWidget()->size(), QSize(800, 500));
        delete view;
    }
}
