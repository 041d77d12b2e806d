// The windows and states the other walks pass by, read in English and both Chinese interfaces
// through the shared caption check: the account pages of the order report window and of the
// order-and-account window as the demo broker serves them, the save dialog of their estimates, a
// news pane over a commodity without files, the news window's menus and articles, the research
// window's stock selection and the information tool window's video menu, the foreign ticket's class tree, a commodity picker's
// class tree, and the prompts of the order windows, also those of a window asked for after the
// trading logout.
#include "ways_in_fixture.h"

#include "basic/ktregistry.h"
#include "newspages.h"
#include "newsserver.h"
#include "ordaxis/accounts/dlg_money_query.h"
#include "ordaxis/core/com_order.h"
#include "ordaxis/core/ordaxis_app.h"
#include "ordaxis/foreign/dlg_foreign_order.h"
#include "ordaxis/order-entry/bar_messages.h"
#include "ordaxis/order-entry/dlg_simple_order.h"
#include "ordaxis/order-report/order_report_dlg.h"
#include "platform/chinese.h"
#include "platform/codepage.h"
#include "platform/tests/wait.h"
#include "platform/timerclock.h"
#include "platform/webengine/web_engine_browser.h"
#include "tessel/child/child_frame.h"
#include "tessel/frame/bus_records.h"
#include "tessel/frame/menu_table.h"
#include "tessel/frame/news_web_dlg.h"
#include "tessel/frame/rsc_tool_dlg.h"
#include "tessel/researchwin/dlg_rsc_from.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/views/news_html_view.h"
#include "universe.h"

#include <QApplication>
#include <QHostAddress>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

using namespace tessel;

namespace {

// The page engine's settings precede the application, which the frame tests' environment makes.
const bool kEnginePrepared = (platform::prepareWebEngine(), true);

// The names the demo server gives the home market's classes: the market's own, in Chinese only,
// so a picker shows them as they come in every interface. The overseas market's are not among
// them: it names its classes in English.
bool homeMarketClassName(const QString& text)
{
    static const std::set<QString> names = [] {
        std::set<QString> all;
        const quotesim::Universe market;
        for (const quotesim::UGroup& g : market.groups()) {
            if (g.exch != 1 && g.exch != 2)
                continue;
            const std::u16string name = platform::toWide(g.name.toStdString(), 950);
            for (const std::u16string& form : {name, platform::toSimplifiedChinese(name), platform::toTraditionalChinese(name)})
                all.insert(QString::fromStdU16String(form).trimmed());
        }
        return all;
    }();
    return names.count(text.trimmed()) > 0;
}

// Every item of a tree, expanded.
QStringList treeTexts(QTreeWidget& tree)
{
    QStringList texts;
    tree.expandAll();
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        texts << item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        walk(tree.topLevelItem(i));
    return texts;
}

class WordsWalkTest : public WaysInTest {
protected:
    // A generated market, so that the orders and positions are of commodities the data centre knows.
    QStringList simArguments() const override { return {"--stocks", "40"}; }

    void SetUp() override
    {
        ASSERT_TRUE(kEnginePrepared);
        WaysInTest::SetUp();
        platform::TimerClock::setProcessDefault(nullptr);
        platform::useWebEngine();
        // The demo information server, which is the demo broker's account page too, where
        // `make run` points the program.
        // It knows fewer commodities than the quote server: some stocks have no files.
        pages = std::make_unique<newssim::NewsPages>(newsMarket);
        server = std::make_unique<newssim::NewsServer>(*pages);
        ASSERT_TRUE(server->listen(QHostAddress::LocalHost));
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server->serverPort());
        KtRegistry(u"Tessel\\Link").WriteString(u"NewsHost", base.toStdU16String());
        KtRegistry link(u"Order\\Link");
        for (const std::u16string family : {u"SEC", u"FUT", u"OPT"}) {
            link.WriteString(family + u"AccUrl0", (base + QStringLiteral("/account/query.phtml")).toStdU16String());
            link.WriteString(family + u"From0", u"TESSEL");
            link.WriteString(family + u"Key0", u"DEMO");
            link.WriteString(family + u"Chksum0", u"100");
        }
    }
    void TearDown() override
    {
        WaysInTest::TearDown();
        server.reset();
        platform::setWebBrowserFactory(nullptr);
    }

    ordaxis::CCOMOrder& orders() const { return *trading()->comOrder(); }
    void click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
        advance(200);
    }

    // The text of the page a shown browser under `window` holds, once it holds `expected`.
    QString pageText(QWidget& window, const QString& expected)
    {
        QString text;
        pump([&] {
            for (QWebEngineView* view : window.findChildren<QWebEngineView*>()) {
                if (!view->isVisible())
                    continue;
                auto answer = std::make_shared<std::optional<QString>>();
                view->page()->toPlainText([answer](const QString& t) { *answer = t; });
                pump([&] { return answer->has_value(); });
                text = answer->value_or(QString());
                if (text.contains(expected))
                    return true;
            }
            return false;
        });
        platform::testing::pumpFor(300);   // the engine paints the page a moment after its document is there
        return text;
    }

    // The account page of the order report window and of the order-and-account window, and the
    // save dialog of each one's estimate.
    void accountPagesAndSaveDialogs(CaptionWalk& walk)
    {
        std::int64_t handle = 0;
        orders().DlgNReport(0, &handle);
        auto* report = dynamic_cast<ordaxis::COrderReportDlg*>(orders().reportWindow());
        ASSERT_NE(report, nullptr);
        report->resize(1000, 500);
        report->show();
        click(report->control(ordaxis::COrderReportDlg::IDC_PAGE_ACCOUNT));
        const QString reportPage = pageText(*report, QStringLiteral("0012345"));
        EXPECT_TRUE(reportPage.contains(QStringLiteral("0012345"))) << "no account page in the report window";
        // The page is a window of its own over the report window.
        ASSERT_NE(report->accountWindow(), nullptr);
        walk.lookAtPage(*report->accountWindow(), "report-account", reportPage);
        click(report->control(ordaxis::COrderReportDlg::IDC_PAGE_PROFIT));
        report->OnExport();
        report->hide();

        auto* money = dynamic_cast<ordaxis::DlgMoneyQuery*>(orders().makeMoneyQuery(true));
        ASSERT_NE(money, nullptr);
        money->show();
        click(money->button(ordaxis::DlgMoneyQuery::IDC_PAGE_ACCOUNT));
        const QString moneyPage = pageText(*money, QStringLiteral("0012345"));
        EXPECT_TRUE(moneyPage.contains(QStringLiteral("0012345"))) << "no account page in the order-and-account window";
        walk.lookAtPage(*money, "accounts-account", moneyPage);
        click(money->button(ordaxis::DlgMoneyQuery::IDC_PAGE_ESTIMATE));
        money->OnExport();
        money->hide();
    }

    // The first listed stock of the quote server's market that `pick` takes, with the data
    // centre's handle of it once the data centre has one (0, 0 without).
    std::pair<QByteArray, std::int64_t> stockWhere(const std::function<bool(const QByteArray&)>& pick)
    {
        QByteArray code;
        for (const quotesim::USymbol& u : market.symbols())
            if (code.isEmpty() && u.kind == quotesim::SymbolKind::Stock && u.exch == 1 && pick(u.code))
                code = u.code;
        std::int64_t handle = 0;
        if (!code.isEmpty())
            pump([&] {
                handle = frame->quote()->GetHInfo(1, 0xFFFF, QString::fromLatin1(code).toStdU16String(), nullptr);
                return handle != 0;
            });
        return {code, handle};
    }
    // A commodity chosen in the main window, as the quote windows' choice tells the frame.
    void choose(std::int64_t handle)
    {
        SymbolChangeRecord change{handle, 0};
        platform::BusEvent event{platform::BUS_SYMBOLCHANGE, sizeof change, &change};
        app->sendBusEvent(&event, static_cast<platform::WPARAM>(platform::handleToInt(frame->busWindow())), nullptr);
    }

    // A quote window's news pane on a stock the information server has no files for.
    void newsPaneWithoutFiles(CaptionWalk& walk)
    {
        const auto [unknown, handle] = stockWhere([this](const QByteArray& code) { return pages->nameOfCode(code).isEmpty(); });
        ASSERT_NE(handle, 0) << "no stock without files";
        frame->resize(1280, 800);
        frame->OnCommand(ID_FILE_NEW);
        ASSERT_TRUE(pump([this] { return docs->activeChild() != nullptr; }));
        QWidget* child = docs->activeChild();
        auto* view = new NewsHtmlView(child, docs->viewContext());
        view->setGeometry(0, 0, std::min(child->width(), 700), std::min(child->height(), 300));
        view->OnInitialUpdate();
        view->show();
        pageText(*view, QString::fromUtf16(NewsHtmlView::kNoCommodity));
        choose(handle);
        const QString text = pageText(*view, QString::fromLatin1(unknown));
        EXPECT_TRUE(text.contains(QString::fromLatin1(unknown))) << "no news page of " << unknown.constData();
        walk.lookAtPage(*view, "news-without-files", text);
        delete view;
        frame->OnCommand(ID_FILE_CLOSE);
        advance(300);
    }

    // The shown top-level window of a class, once there is one.
    template <class Window>
    Window* shownWindow()
    {
        Window* found = nullptr;
        pump([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* window = dynamic_cast<Window*>(w); window && window->isVisible())
                    found = window;
            return found != nullptr;
        });
        return found;
    }

    // The news window on the announcements and on the news of a commodity the information
    // server has files for (one whose name is written otherwise in simplified characters), each with its first article opened as a trader clicks it, and the
    // research window's stock selection and the information tool window's video menu: their
    // menus, articles and names in the interface's language and script.
    void newsWindows(CaptionWalk& walk)
    {
        const auto [known, handle] = stockWhere([this](const QByteArray& code) {
            return !pages->nameOfCode(code).isEmpty() && pages->nameOfCode(code, QStringLiteral("tw")) != pages->nameOfCode(code, QStringLiteral("cn"));
        });
        ASSERT_NE(handle, 0) << "no stock with files and a name of two scripts";
        choose(handle);
        const struct {
            MenuPlace menu;
            int id;
            const char* opener;
            QString shows;   // a text the menu page shows once it is there
        } menus[] = {
            {MenuPlace::Information, ID_ANNOUNCEMENTS, "news-announcements", QStringLiteral(" - ")},
            {MenuPlace::StockInfo, ID_STOCK_NEWS, "news-commodity", QString::fromLatin1(known)},
        };
        for (const auto& m : menus) {
            QAction* item = itemIn(frame->menuAt(m.menu), m.id);
            ASSERT_NE(item, nullptr) << m.opener;
            item->trigger();
            auto* news = shownWindow<Dlg_NewWeb>();
            ASSERT_NE(news, nullptr) << m.opener;
            const QString menu = pageText(*news->leftBrowser(), m.shows);
            EXPECT_TRUE(menu.contains(m.shows)) << m.opener << ": no menu page";
            // The article, as a click on the menu's first link opens it.
            auto* left = news->leftBrowser()->findChild<QWebEngineView*>();
            ASSERT_NE(left, nullptr) << m.opener;
            left->page()->runJavaScript(QStringLiteral("document.querySelector('a').click()"));
            const QString article = pageText(*news->rightBrowser(), QStringLiteral(": "));
            EXPECT_TRUE(article.contains(QStringLiteral(": "))) << m.opener << ": no article";
            walk.lookAtPage(*news, m.opener, menu + QLatin1Char('\n') + article);
            news->hide();
        }
        // The research window's stock selection, which the same server gives.
        QByteArray listed;
        for (const quotesim::USymbol& u : newsMarket.symbols())
            if (listed.isEmpty() && u.kind == quotesim::SymbolKind::Stock && u.exch == 1 && u.sexc != 4 && !u.deleted)
                listed = u.code;
        QAction* research = itemIn(frame->menuAt(MenuPlace::Information), ID_RESEARCH);
        ASSERT_NE(research, nullptr);
        research->trigger();
        auto* selection = shownWindow<Dlg_RscFrom>();
        ASSERT_NE(selection, nullptr);
        const QString selectionPage = pageText(*selection->explorer(), QString::fromLatin1(listed));
        EXPECT_TRUE(selectionPage.contains(QString::fromLatin1(listed))) << "no selection page";
        walk.lookAtPage(*selection, "research-selection", selectionPage);
        selection->hide();

        QAction* tool = itemIn(frame->menuAt(MenuPlace::Information), ID_RSC_TOOL);
        ASSERT_NE(tool, nullptr);
        tool->trigger();
        auto* videos = shownWindow<Dlg_RscTool>();
        ASSERT_NE(videos, nullptr);
        const QString videoMenu = pageText(*videos, QStringLiteral("\u25b6"));
        EXPECT_TRUE(videoMenu.contains(QStringLiteral("\u25b6"))) << "no video menu";
        walk.lookAtPage(*videos, "video-menu", videoMenu);
        videos->hide();
    }

    // The foreign ticket's class tree, and its prompt when Send finds no commodity.
    void foreignTicket(CaptionWalk& walk)
    {
        std::int64_t handle = 0;
        orders().DlgForeign(&handle);
        auto* ticket = dynamic_cast<ordaxis::DlgForeignOrder*>(orders().foreignTicket());
        ASSERT_NE(ticket, nullptr);
        ticket->show();
        ASSERT_TRUE(pump([ticket] { return ticket->classTree()->topLevelItemCount() > 0; }));
        walk.lookAtDrawn(*ticket->classTree(), "foreign-tree", treeTexts(*ticket->classTree()));
        walk.look(*ticket, "foreign-tree");
        ticket->OnSend();
        ticket->hide();
    }

    // The simple order window's stock picker, read while it runs.
    void commodityPicker(CaptionWalk& walk)
    {
        orders().DlgSOrder();
        auto* simple = dynamic_cast<ordaxis::DlgSimpleOrder*>(orders().simpleOrderWindow());
        ASSERT_NE(simple, nullptr);
        simple->show();
        simple->marketList()->setCurrentIndex(0);
        emit simple->marketList()->activated(0);
        advance(100);
        // The picker runs its own loop: its tree is read there, before the walk closes it.
        bool read = false;
        QTimer reader;
        reader.setInterval(20);
        QObject::connect(&reader, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* tree = modal ? modal->findChild<QTreeWidget*>() : nullptr;
            if (read || !tree || tree->topLevelItemCount() == 0)
                return;
            read = true;
            walk.lookAtDrawn(*tree, "picker-tree", treeTexts(*tree));
        });
        reader.start();
        openAndLook(walk, "picker-tree", [simple] { platform::sendMessage(simple->messageWindow(), ordaxis::WM_BAR_SYMTREE); });
        reader.stop();
        EXPECT_TRUE(read) << "the picker showed no class";
        simple->hide();
    }

    // A trading window asked for after the trading logout says the login comes first.
    void afterLogout()
    {
        QAction* logout = itemIn(frame->menuAt(MenuPlace::Order), ID_TRADE_LOGOUT);
        ASSERT_NE(logout, nullptr);
        logout->trigger();
        ASSERT_TRUE(pump([this] { return !ordaxis::COrdaxisApp::instance().loggedIn; }));
        const std::size_t before = boxes.calls().size();
        std::int64_t handle = 0;
        orders().DlgQOrder(&handle);
        EXPECT_GT(boxes.calls().size(), before) << "no prompt before the login";
    }

    const quotesim::Universe market{[] {
        quotesim::UniverseOptions options;
        options.stocks = 40;
        return options;
    }()};
    const quotesim::Universe newsMarket{[] {
        quotesim::UniverseOptions options;
        options.stocks = 5;
        return options;
    }()};
    std::unique_ptr<newssim::NewsPages> pages;
    std::unique_ptr<newssim::NewsServer> server;
};

} // namespace

// The pages in the interface's language, every caption whole, the save dialog's kinds of file
// and the prompts' titles too, the class trees in one language but the home market's own class
// names, in English and both Chinese interfaces.
TEST_F(WordsWalkTest, PagesPromptsSaveDialogsAndClassTreesReadInTheInterfacesLanguage)
{
    walkEveryLanguage([this](CaptionWalk& walk) {
        // The information service's name (Pemtro) is a name in every language, as a commodity's is.
        walk.data = [](const QString& text) {
            return demoCommodityName(text) || homeMarketClassName(text) || text.contains(QLatin1String("Pemtro"));
        };
        accountPagesAndSaveDialogs(walk);
        newsPaneWithoutFiles(walk);
        newsWindows(walk);
        foreignTicket(walk);
        commodityPicker(walk);
        afterLogout();
    });
}
