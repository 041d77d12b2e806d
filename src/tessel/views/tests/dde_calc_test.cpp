// The spreadsheet link end to end, against a real headless LibreOffice Calc: the main frame
// logged in to the demo quote server and, for trading, to the demo order server; a quote list
// of five stocks; "Start the DDE" lays the list out in Calc, whose cells (read back through Calc
// itself) follow the quotes; then a sheet of the user's with order columns is loaded, an order
// row typed into it in Calc, and the demo order server receives that order. Pictures of the
// sheet and of the quote list beside it are kept in English and in Chinese.
#include "demo_accounts.h"
#include "demo_order_server.h"
#include "main_frame_fixture.h"

#include "basic/ktregistry.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/ordaxis_register.h"
#include "ordaxis/core/tests/sent_orders.h"
#include "penlet/linora_tool.h"
#include "platform/classtable.h"
#include "platform/dde_conversation.h"
#include "platform/filedialog.h"
#include "platform/tests/wait.h"
#include "platform/xls_writer.h"
#include "plotrix/control/plotrixctrl.h"
#include "tessel/child/child_frame.h"
#include "tessel/child/quote_documents.h"
#include "tessel/child/view_types.h"
#include "tessel/classtree/class_node.h"
#include "tessel/frame/bus_records.h"
#include "tessel/frame/option_selector.h"
#include "tessel/shell/layout/layout_files.h"
#include "tessel/views/list_quote.h"
#include "tessel/views/register_views.h"
#include "universe.h"

#include "plotrix/quotelist/column_catalogue.h"

#include <QComboBox>
#include <QDockWidget>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cstdlib>
#include <string>
#include <vector>

using namespace tessel;

namespace {

constexpr int kStocks = 40;
constexpr std::uint32_t kSeed = 3;
// The option bar's month list until the months of its option class come.
constexpr int kMsgWaitingMonths = 39;

QString scratch(const QString& name)
{
    return QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/" + name;
}

class DdeCalcTest : public MainFrameTest, public ::testing::WithParamInterface<const char*> {
protected:
    QStringList simArguments() const override { return {"--stocks", QString::number(kStocks), "--seed", QString::number(kSeed)}; }

    void SetUp() override
    {
        static const bool registered = [] {
            platform::ClassTable& classes = platform::ClassTable::process();
            ordaxis::OrdaxisRegisterClasses(classes);
            plotrix::RegisterPlotrixClasses(classes);
            penlet::RegisterPenletClasses(classes);
            RegisterQuoteViews(ViewTypeTable::process());
            return true;
        }();
        (void)registered;
        ::setenv("TESSEL_UI_LANGUAGE", GetParam(), 1);
        // Calc in a profile and on a pipe of this test's own, without windows.
        const QByteArray profile = scratch(QStringLiteral("calc-profile-%1").arg(GetParam())).toLocal8Bit();
        ::setenv("TESSEL_CALC_PROFILE", profile.constData(), 1);
        pipe = "tessel-dde-test-" + std::to_string(QCoreApplication::applicationPid()) + "-" + GetParam();
        ::setenv("TESSEL_CALC_PIPE", pipe.c_str(), 1);
        ::setenv("TESSEL_CALC_HEADLESS", "1", 1);
        MainFrameTest::SetUp();
        orderSim = startDemoOrderServer();
        pointTradingAt(std::to_string(orderSim->port()));
        // Orders go out at once, without the order form.
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 1);
    }
    void TearDown() override
    {
        reader.reset();
        MainFrameTest::TearDown();
        orderSim.reset();
        ::setenv("TESSEL_UI_LANGUAGE", "1033", 1);
    }

    // Runs the program's event loop for up to ms of real time, until cond() holds. The window
    // clock follows the wall clock meanwhile: one that ran ahead through a minute's wait would
    // let the data centre's 10 s watchdog drop the quote link while the server was sending.
    bool runUntil(const std::function<bool()>& cond, int ms)
    {
        return platform::testing::pumpUntil(cond, ms, [this](int step) { clock.advance(step); });
    }

    bool tradingLogin()
    {
        auto* control = dynamic_cast<ordaxis::COrdaxisCtrl*>(frame->order()->control());
        const std::string id(ordersim::kDemoLoginId);
        if (!control || control->PraLogIn(0, "", id.c_str(), "demo1234", "127.0.0.1", orderSim->port()) != 0)
            return false;
        control->module().loggedIn = true;
        return pump([&] { return control->kernel().AccountList.GetCount() == 3; });
    }

    // A quote window whose first pane is the list view, showing the first five stocks.
    ListQuote* openList(std::vector<QByteArray>& codes)
    {
        const std::string config = app->paths().dataRoot + "Quote/Config/";
        QDir().mkpath(QString::fromStdString(config));
        if (!plotrix::WriteColumnFiles(QString::fromStdString(config).toStdU16String(), 1033))
            return nullptr;
        SegLayout layout;
        layout.BuildStandardScreen();
        layout.find(5)->viewType = VT_LISTQUOTE;
        if (!layout.Save(userLayoutPath(app->paths().dataRoot, 1)))
            return nullptr;
        frame->resize(1280, 900);
        frame->show();
        QuoteDocuments* docs = QuoteDocuments::attach(*app, *frame);
        frame->OnCommand(ID_FILE_NEW);
        advance(100);
        docs->OnCommand(ID_LAYOUT_AUTO);
        advance(100);
        ListQuote* view = nullptr;
        if (CChildFrame* child = docs->activeChild())
            for (QWidget* w : child->findChildren<QWidget*>())
                if (auto* v = dynamic_cast<ListQuote*>(w))
                    view = v;
        if (!view)
            return nullptr;
        // The option bar hands its first month to the list once the months come: the test's
        // stocks come after that.
        auto* months = bars->optBar()->findChild<QComboBox*>(QStringLiteral("1100"));
        const QString waiting = QString::fromStdU16String(frame->msgText().GetText(kMsgWaitingMonths));
        if (!months || !pump([&] { return months->count() > 0 && months->itemText(0) != waiting; }))
            return nullptr;
        advance(200);
        _CLASSTREE node;
        node.kind = kMarketGroup;
        const quotesim::Universe market{{.seed = kSeed, .stocks = kStocks}};
        for (const quotesim::USymbol& u : market.symbols()) {
            if (node.handles.size() == 5)
                break;
            if (u.kind != quotesim::SymbolKind::Stock || u.deleted || u.exch != 1)
                continue;
            std::int64_t h = 0;
            if (!pump([&] {
                    std::int32_t index = 0;
                    h = frame->quote()->GetHInfo(1, 0xFFFF, QString::fromLatin1(u.code).toStdU16String(), &index);
                    return h != 0;
                }))
                return nullptr;
            node.handles.push_back(h);
            codes.push_back(u.code);
        }
        platform::BusEvent event{platform::BUS_GROUP, sizeof node, &node};
        app->sendBusEvent(&event, static_cast<platform::WPARAM>(platform::handleToInt(frame->busWindow())), nullptr);
        return view;
    }

    // A conversation of the test's own with the Calc that holds the workbook, once Calc has it
    // open (it leaves its lock file beside it): the two would otherwise race to open it.
    bool readWorkbook(const QString& workbook)
    {
        const QFileInfo file(workbook);
        const QString lock = file.absolutePath() + "/.~lock." + file.fileName() + "#";
        if (!runUntil([&] { return QFile::exists(lock); }, 60000))
            return false;
        reader = platform::dde::create();
        return reader && reader->open(workbook.toStdU16String()) == platform::dde::Error::None &&
               reader->connect(u"EXCEL", u"Sheet1") == platform::dde::Error::None;
    }
    std::u16string cell(int row, int column)
    {
        std::u16string text;
        reader->request(platform::dde::itemName(row, column), text);
        return text;
    }
    // The sheet as a picture, by the test tool beside this test.
    void keepSheet(const QString& workbook, const QString& name)
    {
        const QString tool = QString::fromLocal8Bit(std::getenv("TESSEL_SOURCE_DIR")) + "/src/tessel/views/tests/calc_export.py";
        QProcess export_;
        export_.start(QStringLiteral("/usr/bin/python3"), {tool, QString::fromStdString(pipe), workbook, scratch(name)});
        const bool finished = export_.waitForFinished(120000);
        EXPECT_TRUE(finished && export_.exitStatus() == QProcess::NormalExit && export_.exitCode() == 0)
            << "calc_export.py: finished " << finished << ", status " << export_.exitStatus() << ", code " << export_.exitCode()
            << ", stderr: " << export_.readAllStandardError().toStdString();
    }

    std::string pipe;
    std::unique_ptr<ordersim::OrderSimServer> orderSim;
    std::unique_ptr<platform::dde::Conversation> reader;
};

} // namespace

TEST_P(DdeCalcTest, TheSheetFollowsTheQuoteListAndAnOrderRowTypedInCalcReachesTheOrderServer)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        << "no LibreOffice: make test installs libreoffice-calc-nogui and python3-uno";
    const bool english = std::string(GetParam()) == "1033";
    ASSERT_TRUE(startFrame());
    ASSERT_TRUE(login());
    ASSERT_TRUE(tradingLogin());
    std::vector<QByteArray> codes;
    ListQuote* view = openList(codes);
    ASSERT_NE(view, nullptr);
    sim.command("quotes start");
    ASSERT_TRUE(pump([&] {
        auto* list = static_cast<plotrix::CPlotrixCtrl*>(view->chart()->control())->quoteList();
        return list->rowsPerPage() >= 5 && list->rowCount() == 5;
    }));

    // Start the DDE: the list's page in a fresh copy of the template, in Calc.
    view->OnCommand(ID_DDE_START);
    EXPECT_TRUE(boxes.calls().empty());
    const QString copy = QString::fromStdString(app->paths().dataRoot) + "DDeFile.xls";
    ASSERT_TRUE(readWorkbook(copy));
    ASSERT_TRUE(runUntil([&] { return !cell(1, 1).empty(); }, 20000)) << "the captions come";
    EXPECT_EQ(cell(1, 1), english ? u"CODE[101]" : u"代码[101]");
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(cell(r + 2, 1), QString::fromLatin1(codes[std::size_t(r)] + "'").toStdU16String()) << r;
    int columns = 1;
    while (columns < 40 && !cell(1, columns + 1).empty())
        ++columns;
    ASSERT_GT(columns, 3) << "the list's columns beside CODE";
    const auto values = [&] {
        std::vector<std::u16string> v;
        for (int r = 2; r <= 6; ++r)
            for (int c = 2; c <= columns; ++c)
                v.push_back(cell(r, c));
        return v;
    };
    const std::vector<std::u16string> first = values();
    EXPECT_TRUE(runUntil([&] { return values() != first; }, 20000)) << "the quotes change the sheet";
    advance(500);
    keepSheet(copy, QStringLiteral("dde_sheet_%1.pdf").arg(GetParam()));
    EXPECT_TRUE(frame->grab().save(scratch(QStringLiteral("dde_quote_list_%1.png").arg(GetParam()))));

    // A sheet of the user's: captions in several forms, one stock, the four order columns.
    const QString orders = scratch(QStringLiteral("orders_%1.xls").arg(GetParam()));
    {
        platform::xls::Workbook book;
        platform::xls::Sheet& sheet = book.AddSheet(QStringLiteral("Sheet1"));
        const char* captions[] = {"CODE", "103", "S/B", "ORDER VOL.", "ORDER PRC", "ORDER TYPE"};
        for (int c = 0; c < 6; ++c)
            sheet.Label(0, c, QString::fromLatin1(captions[c]));
        sheet.Label(1, 0, QString::fromLatin1(codes[0]));
        ASSERT_TRUE(book.Save(orders));
    }
    platform::setFileDialogHook([&](const platform::FileDialogCall&) -> std::optional<std::string> { return orders.toStdString(); });
    view->OnCommand(ID_DDE_LOAD);
    platform::setFileDialogHook(nullptr);
    EXPECT_TRUE(boxes.calls().empty());
    ASSERT_TRUE(readWorkbook(orders));
    EXPECT_EQ(cell(1, 2), english ? u"PRICE[103]" : u"成交价[103]");
    std::u16string price;
    ASSERT_TRUE(runUntil([&] { return !(price = cell(2, 2)).empty() && price != u"--"; }, 20000));

    // The order row as a trader types it; it goes out at the stock's next quote.
    const auto sent = [this] {
        const auto bodies = orderSim->receivedBodies();
        return std::count_if(bodies.begin(), bodies.end(), ordaxistest::isNewOrder);
    };
    ASSERT_EQ(sent(), 0);
    for (const auto& [column, text] : {std::pair{4, std::u16string(u"1")}, std::pair{5, price}, std::pair{6, std::u16string(u"ST")},
                                       std::pair{3, std::u16string(u"B")}})
        ASSERT_EQ(reader->poke(platform::dde::itemName(2, column), text), platform::dde::Error::None);
    reader->flush();
    const bool received = runUntil([&] { return sent() == 1; }, 60000);
    std::string told;
    for (const platform::MessageBoxCall& box : boxes.calls())
        told += " [" + QString::fromStdU16String(box.text).toStdString() + "]";
    ASSERT_TRUE(received) << "the order server receives the order; S/B now '"
                          << QString::fromStdU16String(cell(2, 3)).toStdString() << "', boxes:" << told;
    EXPECT_TRUE(runUntil([&] { return cell(2, 3).empty(); }, 5000)) << "the order row is consumed";
    const auto bodies = orderSim->receivedBodies();
    const auto order = std::find_if(bodies.begin(), bodies.end(), ordaxistest::isNewOrder);
    EXPECT_NE(order->find(codes[0].constData()), std::string::npos) << *order;
    advance(300);
    EXPECT_EQ(sent(), 1) << "one order per row";
    keepSheet(orders, QStringLiteral("dde_orders_%1.pdf").arg(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Languages, DdeCalcTest, ::testing::Values("1033", "2052"),
                         [](const auto& info) { return std::string(std::string(info.param) == "1033" ? "English" : "Chinese"); });
