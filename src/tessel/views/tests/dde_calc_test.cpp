// The spreadsheet link end to end, against a real headless LibreOffice Calc: the main frame
// logged in to the demo quote server and, for trading, to the demo order server; a quote list
// of five stocks; "Start the DDE" lays the list out in Calc, whose cells (read back through Calc
// itself) follow the quotes; then a sheet of the user's with order columns is loaded, an order
// row typed into it in Calc, and the demo order server receives that order. Pictures of the
// sheet and of the quote list beside it are kept in English and in Chinese.
#include "demo_accounts.h"
#include "brokel/tests/demo_order_server.h"
#include "main_frame_fixture.h"

#include "basic/ktregistry.h"
#include "ordaxis/core/ordaxis_ctrl.h"
#include "ordaxis/core/ordaxis_register.h"
#include "ordaxis/core/login_dlg.h"
#include "ordaxis/core/tests/sent_orders.h"
#include "ordaxis/order-entry/confirmation_form.h"
#include "ordaxis/order-entry/register_order_entry.h"
#include "penlet/linora_tool.h"
#include "platform/calc_conversation.h"
#include "platform/classtable.h"
#include "platform/dde_conversation.h"
#include "platform/filedialog.h"
#include "platform/tests/proc_stat.h"
#include "platform/tests/wait.h"
#include "platform/xls_writer.h"
#include "plotrix/control/plotrixctrl.h"
#include "tessel/child/child_frame.h"
#include "tessel/child/quote_documents.h"
#include "tessel/child/view_types.h"
#include "tessel/classtree/class_node.h"
#include "tessel/frame/bus_records.h"
#include "tessel/frame/pane_update.h"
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
#include <QPushButton>
#include <QStatusBar>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QUrl>
#include <QElapsedTimer>
#include <QWindow>

#include <QLabel>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

using namespace tessel;

namespace {

constexpr int kStocks = 130;
constexpr std::uint32_t kSeed = 3;

QString scratch(const QString& name)
{
    return QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/" + name;
}

// Saves a test's workbook afresh. A Calc of an earlier run that was ended by force left its lock
// file beside the workbook; the next Calc would take the workbook as another user's.
bool saveWorkbook(platform::xls::Workbook& book, const QString& path)
{
    const QFileInfo file(path);
    QFile::remove(file.absolutePath() + "/.~lock." + file.fileName() + "#");
    return book.Save(path);
}

// Runs the test tool beside this test on a workbook the Calc on `pipe` holds (see
// calc_export.py); what it printed.
QString runCalcTool(const std::string& pipe, const QString& workbook, const QStringList& what, bool mayFail = false)
{
    const QString tool = QString::fromLocal8Bit(std::getenv("TESSEL_SOURCE_DIR")) + "/src/tessel/views/tests/calc_export.py";
    QProcess run;
    run.start(QStringLiteral("/usr/bin/python3"), QStringList{tool, QString::fromStdString(pipe), workbook} + what);
    const bool finished = run.waitForFinished(120000);
    if (mayFail && !(finished && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0))
        return {};
    EXPECT_TRUE(finished && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0)
        << "calc_export.py " << what.join(' ').toStdString() << ": finished " << finished << ", status " << run.exitStatus()
        << ", code " << run.exitCode() << ", stderr: " << run.readAllStandardError().toStdString();
    return QString::fromUtf8(run.readAllStandardOutput());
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
            ordaxis::RegisterOrderEntryWindows(ordaxis::OrderWindowFactories::process());
            return true;
        }();
        (void)registered;
        ::setenv("TESSEL_UI_LANGUAGE", GetParam(), 1);
        // Calc in a profile and on a pipe of this test's own, without windows.
        // Each test a Calc of its own: a Calc an earlier test ended may still be on its way out,
        // and one started on its profile or its pipe would hand over to it.
        const QString test = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()).section('/', 0, 0);
        profileName = QStringLiteral("calc-profile-%1-%2").arg(test.left(12), GetParam());
        const QByteArray profile = scratch(profileName).toLocal8Bit();
        ::setenv("TESSEL_CALC_PROFILE", profile.constData(), 1);
        pipe = "tessel-dde-test-" + std::to_string(QCoreApplication::applicationPid()) + "-" + test.left(12).toStdString() + "-" + GetParam();
        ::setenv("TESSEL_CALC_PIPE", pipe.c_str(), 1);
        ::setenv("TESSEL_CALC_HEADLESS", "1", 1);
        MainFrameTest::SetUp();
        orderSim = startDemoOrderServer();
        pointTradingAt(std::to_string(orderSim->port()));
        // Each order in its form, as a trader has it.
        KtRegistry(u"Order\\PreSet").WriteInt(u"m_SenB", 0);
    }
    void TearDown() override
    {
        reader.reset();
        MainFrameTest::TearDown();
        keeper.reset();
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
        if (!optionMonthsShown())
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

    // Starts the test's Calc with a workbook of its own, as a user's Calc runs before the link
    // and after it: a workbook the link leaves stays open in it, and a Calc that stops is not
    // ended with the link's bridge.
    bool keepCalc()
    {
        const QString file = scratch(QStringLiteral("keeper_%1.xls").arg(GetParam()));
        platform::xls::Workbook book;
        book.AddSheet(QStringLiteral("Sheet1"));
        if (!QDir().mkpath(scratch({})) || !saveWorkbook(book, file))
            return false;
        keeper = platform::dde::create();
        std::u16string text;
        return keeper && keeper->open(file.toStdU16String()) == platform::dde::Error::None &&
               keeper->connect(u"EXCEL", u"Sheet1") == platform::dde::Error::None &&
               keeper->request(u"R1C1", text) == platform::dde::Error::None;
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
    QString calcTool(const QString& workbook, const QStringList& what, bool mayFail = false)
    {
        return runCalcTool(pipe, workbook, what, mayFail);
    }
    // The list's view as a picture.
    void keepList(ListQuote* view, const QString& name) { EXPECT_TRUE(view->grab().save(scratch(name))); }
    // The sheet as a picture.
    void keepSheet(const QString& workbook, const QString& name) { calcTool(workbook, {scratch(name)}); }
    // A cell's font colour, "rrggbb".
    QString colourOf(const QString& workbook, int row, int column)
    {
        const QString item = QStringLiteral("R%1C%2").arg(row).arg(column);
        return calcTool(workbook, {QStringLiteral("colours"), item}).trimmed().section('=', 1);
    }

    std::string pipe;
    QString profileName;
    std::unique_ptr<ordersim::OrderSimServer> orderSim;
    std::unique_ptr<platform::dde::Conversation> reader, keeper;
};

} // namespace

TEST_P(DdeCalcTest, TheSheetFollowsTheQuoteListAndAnOrderRowTypedInCalcReachesTheOrderServer)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        << "no LibreOffice: make test installs libreoffice-calc-nogui and python3-uno";
    const bool english = std::string(GetParam()) == "1033";
    ASSERT_TRUE(keepCalc());
    ASSERT_TRUE(startFrame());
    ASSERT_TRUE(login());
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
    // The codes as texts, without the text mark the link sends with them.
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(cell(r + 2, 1), QString::fromLatin1(codes[std::size_t(r)]).toStdU16String()) << r;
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

    // Start the DDE again while Calc still shows the copy, with a column an older page had
    // beside the list's: the sheet is the fresh copy, not the old page.
    const QString oldColumn = QStringLiteral("R1C%1").arg(columns + 1);
    EXPECT_EQ(reader->poke(oldColumn.toStdU16String(), u"BID[104]"), platform::dde::Error::None);
    EXPECT_EQ(cell(1, columns + 1), u"BID[104]");
    // The test's own conversation ends before the link's: it would tell of the copy's closing.
    reader.reset();
    view->OnCommand(ID_DDE_START);
    // Asked while Calc opens the copy anew, the tool may meet the window that is closing.
    const auto textOf = [&](const QString& item) {
        return calcTool(copy, {QStringLiteral("texts"), item}, true).trimmed().section('=', 1);
    };
    EXPECT_TRUE(runUntil([&] { return !textOf(QStringLiteral("R2C2")).isEmpty() && textOf(oldColumn).isEmpty(); }, 60000))
        << "the old page's column: " << textOf(oldColumn).toStdString();
    EXPECT_TRUE(boxes.calls().empty());

    // A sheet of the user's: captions in several forms, two stocks, a futures row, the four order
    // columns and the trade time.
    QByteArray futures;
    const quotesim::Universe market{{.seed = kSeed, .stocks = kStocks}};
    for (const quotesim::USymbol& u : market.symbols())
        if (futures.isEmpty() && u.kind == quotesim::SymbolKind::Future && !u.deleted && u.exch == 2)
            futures = u.code;
    ASSERT_FALSE(futures.isEmpty());
    const QString orders = scratch(QStringLiteral("orders_%1.xls").arg(GetParam()));
    {
        platform::xls::Workbook book;
        platform::xls::Sheet& sheet = book.AddSheet(QStringLiteral("Sheet1"));
        const char* captions[] = {"CODE", "103", "S/B", "ORDER VOL.", "ORDER PRC", "ORDER TYPE", "TIME"};
        for (int c = 0; c < 7; ++c)
            sheet.Label(0, c, QString::fromLatin1(captions[c]));
        sheet.Label(1, 0, QString::fromLatin1(codes[0]));
        sheet.Label(2, 0, QString::fromLatin1(codes[1]));
        // A futures row typed with a stock's order type, ready to go.
        const char* futuresOrder[] = {"B", "1", "100", "ST"};
        sheet.Label(3, 0, QString::fromLatin1(futures));
        for (int c = 0; c < 4; ++c)
            sheet.Label(3, c + 2, QString::fromLatin1(futuresOrder[c]));
        // The first code again, an empty row, and a code under it.
        sheet.Label(4, 0, QString::fromLatin1(codes[0]));
        sheet.Label(6, 0, QString::fromLatin1(codes[2]));
        ASSERT_TRUE(saveWorkbook(book, orders));
    }
    // The test's own conversation with the first workbook ends before the link's does: it
    // would tell of the workbook's closing.
    reader.reset();
    platform::setFileDialogHook([&](const platform::FileDialogCall&) -> std::optional<std::string> { return orders.toStdString(); });
    view->OnCommand(ID_DDE_LOAD);
    platform::setFileDialogHook(nullptr);
    EXPECT_TRUE(boxes.calls().empty());
    ASSERT_TRUE(readWorkbook(orders));
    EXPECT_EQ(cell(1, 2), english ? u"PRICE[103]" : u"成交价[103]");
    std::u16string price;
    ASSERT_TRUE(runUntil([&] { return !(price = cell(2, 2)).empty() && price != u"--"; }, 20000));
    // The user's own codes stay as typed: the link neither rewrites nor marks them.
    EXPECT_EQ(cell(2, 1), QString::fromLatin1(codes[0]).toStdU16String());
    EXPECT_EQ(cell(3, 1), QString::fromLatin1(codes[1]).toStdU16String());
    // The copy the link left stays open in Calc with the prices it last had: its window says so.
    const QString left = calcTool(copy, {QStringLiteral("title")}).trimmed();
    EXPECT_TRUE(left.startsWith(QStringLiteral("DDeFile.xls - ")) &&
                left.contains(english ? QStringLiteral("no longer followed") : QStringLiteral("不再跟踪")))
        << left.toStdString();
    // Rows the link does not follow say why on their code: the first code again (followed in
    // A2), and the code under the empty row 6.
    const QStringList notes = calcTool(orders, {QStringLiteral("notes"), QStringLiteral("R5C1"), QStringLiteral("R7C1")}).trimmed().split('\n');
    ASSERT_EQ(notes.size(), 2) << notes.join('|').toStdString();
    EXPECT_TRUE(notes[0].startsWith(QStringLiteral("R5C1=Tessel")) && notes[0].contains(QStringLiteral("A2"))) << notes[0].toStdString();
    EXPECT_TRUE(notes[1].startsWith(QStringLiteral("R7C1=Tessel")) && notes[1].contains(QStringLiteral("A6"))) << notes[1].toStdString();
    EXPECT_EQ(colourOf(orders, 5, 1), QStringLiteral("ff0000"));
    EXPECT_EQ(cell(5, 2), u"") << "the second row of the code is not written";
    // The futures row typed ST: no time in force for a futures order; its type turns red and it
    // keeps its S/B.
    EXPECT_TRUE(runUntil([&] { return colourOf(orders, 4, 6) == QStringLiteral("ff0000"); }, 60000)) << "the futures row's type";
    EXPECT_EQ(cell(4, 3), u"B");

    // Order rows as a trader types them while the quotes stream, each confirmed in its form.
    const auto sent = [this] {
        const auto bodies = orderSim->receivedBodies();
        return std::count_if(bodies.begin(), bodies.end(), ordaxistest::isNewOrder);
    };
    const auto poke = [&](int row, int column, const std::u16string& text) {
        EXPECT_EQ(reader->poke(platform::dde::itemName(row, column), text), platform::dde::Error::None);
    };
    const auto type = [&](int row, const std::u16string& volume, const std::u16string& at) {
        for (const auto& [column, text] : {std::pair{4, volume}, std::pair{5, at}, std::pair{6, std::u16string(u"ST")}})
            poke(row, column, text);
        poke(row, 3, u"B");
        reader->flush();
    };
    const auto told = [&] {
        std::string all;
        for (const platform::MessageBoxCall& box : boxes.calls())
            all += " [" + QString::fromStdU16String(box.text).toStdString() + "]";
        return all;
    };
    auto* control = dynamic_cast<ordaxis::COrdaxisCtrl*>(frame->order()->control());
    ASSERT_NE(control, nullptr);
    const auto form = [&] { return dynamic_cast<ordaxis::ConfirmationForm*>(control->confirmationOf(ordaxis::kConfirmStock)); };
    // The row's order comes in its form; the trader reads it and presses OK.
    const auto confirm = [&](int orders) {
        ASSERT_TRUE(runUntil([&] { return form() && form()->confirmEnabled(); }, 60000))
            << "a confirmation opens; S/B of rows 2 and 3 now '" << QString::fromStdU16String(cell(2, 3)).toStdString() << "', '"
            << QString::fromStdU16String(cell(3, 3)).toStdString() << "', boxes:" << told();
        form()->okButton()->click();
        ASSERT_TRUE(runUntil([&] { return sent() == orders; }, 60000)) << "the order server receives order " << orders;
    };
    // A quote round's worth of the sheet's own writes: its prices moved on.
    const auto quotesMoved = [&] {
        const std::u16string before = cell(2, 2) + u"|" + cell(3, 2) + u"|" + cell(2, 7) + u"|" + cell(3, 7);
        return runUntil([&] { return cell(2, 2) + u"|" + cell(3, 2) + u"|" + cell(2, 7) + u"|" + cell(3, 7) != before; }, 60000);
    };

    // Typed before the trading login: the login window opens once, on top, the row keeps its
    // S/B, and goes once trading is logged in.
    ASSERT_EQ(sent(), 0);
    type(2, u"1", price);
    ASSERT_TRUE(runUntil([&] { return control->loginDialog() && control->loginDialog()->isVisible(); }, 60000));
    EXPECT_EQ(cell(2, 3), u"B");
    // The trader closes it and types on in the sheet: thirty of the row's quotes later the row
    // has taken no focus and opened no login again, and its S/B, red, says why in its note and
    // the status bar says so too.
    ordaxis::DlgLogIn* trading = control->loginDialog();
    trading->hide();
    QWidget sheetWindow;   // the window the trader types into
    sheetWindow.show();
    sheetWindow.activateWindow();
    ASSERT_TRUE(runUntil([&] { return QApplication::activeWindow() == &sheetWindow; }, 30000));
    for (int quote = 0; quote < 30; ++quote)
        ASSERT_TRUE(quotesMoved()) << quote;
    EXPECT_EQ(QApplication::activeWindow(), &sheetWindow) << "a waiting row took the focus";
    EXPECT_EQ(control->loginDialog(), trading);
    EXPECT_FALSE(trading->isVisible()) << "the login came again";
    EXPECT_EQ(cell(2, 3), u"B");
    EXPECT_EQ(colourOf(orders, 2, 3), QStringLiteral("ff0000"));
    const QString waiting = calcTool(orders, {QStringLiteral("notes"), QStringLiteral("R2C3")}).trimmed();
    EXPECT_EQ(waiting, english ? QStringLiteral("R2C3=Tessel: this order waits for the trading login; it goes once trading is logged in.")
                               : QStringLiteral("R2C3=Tessel：此委托等待交易登录；登录交易后即送出。"));
    EXPECT_EQ(frame->panes().text(PANE_SUPPLIER),
              english ? QStringLiteral("A spreadsheet order waits for the trading login; its S/B cell says so in red.")
                      : QStringLiteral("表格中的委托等待交易登录；其买/卖单元格以红字注明。"));
    EXPECT_TRUE(frame->grab().save(scratch(QStringLiteral("dde_row_waits_login_%1.png").arg(GetParam()))));
    ASSERT_TRUE(tradingLogin());
    // An Enter pressed in the sheet and let go once the form has come forward answers nothing;
    // the trader's own click does.
    ASSERT_TRUE(runUntil([&] { return form() && form()->confirmEnabled(); }, 60000)) << "boxes:" << told();
    QWidget elsewhere;
    elsewhere.show();
    QTest::sendKeyEvent(QTest::Press, elsewhere.windowHandle(), Qt::Key_Return, QString(), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, form()->windowHandle(), Qt::Key_Return, QString(), Qt::NoModifier);
    advance(200);
    ASSERT_NE(form(), nullptr);
    EXPECT_FALSE(form()->handedOver());
    confirm(1);
    EXPECT_TRUE(runUntil([&] { return cell(2, 3).empty(); }, 5000)) << "the order row is taken";
    const auto bodies = orderSim->receivedBodies();
    const auto order = std::find_if(bodies.begin(), bodies.end(), ordaxistest::isNewOrder);
    EXPECT_NE(order->find(codes[0].constData()), std::string::npos) << *order;

    // Two rows typed together: one form after the other, each row sent once, no box.
    type(2, u"2", price);
    type(3, u"3", price);
    ASSERT_TRUE(runUntil([&] { return form() != nullptr; }, 60000));
    ASSERT_TRUE(quotesMoved()) << "the quotes go on while a form is up";
    // The first row is emptied once the link has written that to Calc; the second keeps its S/B.
    EXPECT_TRUE(runUntil([&] { return cell(2, 3).empty() + cell(3, 3).empty() == 1; }, 60000))
        << "the second row keeps its S/B for its turn";
    confirm(2);
    confirm(3);
    EXPECT_TRUE(runUntil([&] { return cell(2, 3).empty() && cell(3, 3).empty(); }, 5000));
    EXPECT_TRUE(boxes.calls().empty()) << told();

    // Rows the order refuses keep their S/B, the cell at fault red: a price of 0, and a volume
    // of 1.6 lots shown as "2" in a cell formatted without decimals (read by its value).
    const auto red = [&](int column) { return runUntil([&] { return colourOf(orders, 3, column) == QStringLiteral("ff0000"); }, 60000); };
    type(3, u"1", u"0");
    EXPECT_TRUE(red(5)) << "the price turns red";
    EXPECT_EQ(cell(3, 3), u"B");
    EXPECT_EQ(calcTool(orders, {QStringLiteral("number"), QStringLiteral("R3C4"), QStringLiteral("1.6"), QStringLiteral("0")}).trimmed(),
              QStringLiteral("2"));
    poke(3, 5, price);
    reader->flush();
    EXPECT_TRUE(red(4)) << "1.6 lots is no whole number of lots";
    EXPECT_EQ(cell(3, 3), u"B");
    ASSERT_TRUE(quotesMoved());
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(sent(), 3) << "nothing goes for the refused rows";
    keepSheet(orders, QStringLiteral("dde_orders_%1.pdf").arg(GetParam()));

    // The user closes the workbook: the link says it ended.
    const std::size_t shown = boxes.calls().size();
    calcTool(orders, {QStringLiteral("close")});
    ASSERT_TRUE(runUntil([&] { return boxes.calls().size() > shown; }, 60000));
    EXPECT_EQ(boxes.calls()[shown].text, english ? u"The DDE link has ended: LibreOffice Calc or the DDE file was closed."
                                                 : u"DDE连线已结束：LibreOffice Calc或DDE文件已关闭。");
}

namespace {

// The Calc running on the test's profile: its newest soffice.bin that is not ending (one of an
// earlier test may still be on its way out); 0 when none is found.
pid_t calcOfProfile(const QString& profile)
{
    // The profile by its whole path, as Calc was given it: another test program running beside
    // this one (a second suite) has a Calc of a profile of the same name.
    const QByteArray given = "-env:UserInstallation=" + QUrl::fromLocalFile(QFileInfo(profile).absoluteFilePath()).toEncoded();
    pid_t found = 0;
    qulonglong newest = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!number || !cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> args = cmdline.readAll().split('\0');
        if (!args.value(0).endsWith("soffice.bin") || !args.contains(given))
            continue;
        const auto stat = platform::testing::readProcStat("/proc/" + entry.toStdString() + "/stat");
        if (stat && !stat->ended() && stat->startedAt >= newest) {
            newest = stat->startedAt;
            found = pid;
        }
    }
    return found;
}

// Stops a process for as long as it lives, and lets it go on.
class Stopped {
public:
    explicit Stopped(pid_t pid) : pid_(pid) { ::kill(pid_, SIGSTOP); }
    ~Stopped() { resume(); }
    void resume()
    {
        if (pid_ != 0)
            ::kill(pid_, SIGCONT);
        pid_ = 0;
    }
    Stopped(const Stopped&) = delete;
    Stopped& operator=(const Stopped&) = delete;

private:
    pid_t pid_;
};

} // namespace

// A trader's sheet of 100 rows with the order columns, and a Calc that stops answering
// altogether: the terminal goes on with the market (its clock follows the server's at once), the
// list's view says the sheet is behind, and once Calc answers again the sheet catches up and the
// line goes.
TEST_P(DdeCalcTest, AHundredRowSheetNeverHoldsTheTerminalBehindTheMarket)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        << "no LibreOffice: make test installs libreoffice-calc-nogui and python3-uno";
    const bool english = std::string(GetParam()) == "1033";
    ASSERT_TRUE(keepCalc());
    ASSERT_TRUE(startFrame());
    ASSERT_TRUE(login());
    std::vector<QByteArray> codes;
    ListQuote* view = openList(codes);
    ASSERT_NE(view, nullptr);
    sim.command("quotes start");
    const QString orders = scratch(QStringLiteral("hundred_%1.xls").arg(GetParam()));
    {
        platform::xls::Workbook book;
        platform::xls::Sheet& sheet = book.AddSheet(QStringLiteral("Sheet1"));
        const char* captions[] = {"CODE", "PRICE", "BID", "ASK", "TIME", "S/B", "ORDER VOL.", "ORDER PRC", "ORDER TYPE"};
        for (int c = 0; c < 9; ++c)
            sheet.Label(0, c, QString::fromLatin1(captions[c]));
        int row = 1;
        const quotesim::Universe market{{.seed = kSeed, .stocks = kStocks}};
        for (const quotesim::USymbol& u : market.symbols())
            if (row <= 100 && u.kind == quotesim::SymbolKind::Stock && !u.deleted && u.exch == 1)
                sheet.Label(row++, 0, QString::fromLatin1(u.code));
        ASSERT_EQ(row, 101) << "a hundred stocks";
        ASSERT_TRUE(saveWorkbook(book, orders));
    }
    platform::setFileDialogHook([&](const platform::FileDialogCall&) -> std::optional<std::string> { return orders.toStdString(); });
    view->OnCommand(ID_DDE_LOAD);
    platform::setFileDialogHook(nullptr);
    ASSERT_TRUE(readWorkbook(orders));
    std::u16string last;
    ASSERT_TRUE(runUntil([&] { return !(last = cell(101, 2)).empty() && last != u"--"; }, 60000)) << "the last row follows";
    // The terminal's clock has reached the market's time (and runs on from it with the market).
    const auto reached = [&](const char* time) {
        const auto seconds = [](const QString& t) { return QTime::fromString(t.right(8), QStringLiteral("HH:mm:ss")).msecsSinceStartOfDay(); };
        const int market = seconds(QString::fromLatin1(time)), shown = seconds(frame->panes().text(PANE_CLOCK).trimmed());
        return shown >= market && shown < market + 60000;
    };
    const auto clockShows = [&](const char* time) { return runUntil([&] { return reached(time); }, 20000); };
    const auto behindLine = [&] { return view->findChild<QLabel*>(QStringLiteral("sheetBehind")); };

    const pid_t calc = calcOfProfile(scratch(profileName));
    ASSERT_NE(calc, 0) << "the link's Calc";
    {
        Stopped stopped(calc);
        // The market moves on; the terminal's clock with it, whatever the sheet.
        for (const char* time : {"10:01:00", "10:02:00", "10:03:00"}) {
            sim.command(QByteArray("clock ") + time);
            EXPECT_TRUE(clockShows(time)) << time << ": the clock shows " << frame->panes().text(PANE_CLOCK).toStdString();
        }
        EXPECT_TRUE(runUntil([&] { return behindLine() && behindLine()->isVisible(); }, 20000)) << "the view says so";
        EXPECT_TRUE(boxes.calls().empty()) << "the link goes on";
        keepList(view, QStringLiteral("dde_behind_%1.png").arg(GetParam()));
    }
    // Calc answers again: the sheet has the current prices, the line goes.
    EXPECT_TRUE(runUntil([&] { return behindLine() && !behindLine()->isVisible(); }, 60000));
    sim.command("clock 10:04:00");
    EXPECT_TRUE(clockShows("10:04:00"));
    EXPECT_TRUE(runUntil([&] { return cell(101, 2) != last; }, 60000)) << "the sheet follows again";

    // Calc stops again, and the trader loads the sheet anew. The link waits for Calc with the
    // terminal running on: its clock follows the market meanwhile (the window clock follows the
    // wall clock here, as the program's timers do), and the link ends saying why.
    reader.reset();
    {
        Stopped stopped(calc);
        const std::size_t told = boxes.calls().size();
        sim.command("clock 10:05:00");
        bool followed = false;
        QElapsedTimer wall;
        wall.start();
        qint64 moved = 0;
        QTimer windowClock;
        QObject::connect(&windowClock, &QTimer::timeout, [&] {
            clock.advance(wall.elapsed() - moved);
            moved = wall.elapsed();
            followed = followed || reached("10:05:00");
        });
        windowClock.start(20);
        platform::setFileDialogHook([&](const platform::FileDialogCall&) -> std::optional<std::string> { return orders.toStdString(); });
        view->OnCommand(ID_DDE_LOAD);
        platform::setFileDialogHook(nullptr);
        windowClock.stop();
        EXPECT_TRUE(followed) << "the terminal followed the market while the link waited; its clock shows "
                              << frame->panes().text(PANE_CLOCK).toStdString();
        ASSERT_TRUE(runUntil([&] { return boxes.calls().size() > told; }, 60000));
        EXPECT_EQ(boxes.calls()[told].text, english ? u"The DDE link has ended: LibreOffice Calc stopped answering."
                                                    : u"DDE连线已结束：LibreOffice Calc停止响应。");
    }
}

namespace {

// The build's bridge for the tests below that run without a program folder of their own.
class BuiltBridge {
public:
    BuiltBridge()
    {
        const std::string bridge = std::string(std::getenv("TESSEL_BIN_DIR")) + "/calc_bridge.py";
        ::setenv("TESSEL_CALC_BRIDGE", bridge.c_str(), 1);
    }
    ~BuiltBridge() { ::unsetenv("TESSEL_CALC_BRIDGE"); }
    BuiltBridge(const BuiltBridge&) = delete;
    BuiltBridge& operator=(const BuiltBridge&) = delete;
};

// Runs the bridge as the program does, through `wrapper` when given (a shell that stays its
// parent: another program), sends it one request and gives its first answer.
QString bridgeAnswer(const QString& request, const QProcessEnvironment& env, const QStringList& args, bool otherProgram = false)
{
    QProcess bridge;
    bridge.setProcessEnvironment(env);
    const QString python = QStringLiteral("/usr/bin/python3");
    const QStringList command = QStringList{platform::dde::CalcConversation::bridgePath()} + args;
    if (otherProgram)
        bridge.start(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("-c"), QStringLiteral("\"$0\" \"$@\"; true"), python} + command);
    else
        bridge.start(python, command);
    if (!bridge.waitForStarted(10000))
        return {};
    bridge.write(request.toUtf8() + "\n");
    // The answer, past the lines that say the request still waits on a Calc that works.
    QString answer;
    while ((answer.isEmpty() || answer.contains(QStringLiteral("\"working\""))) &&
           (bridge.canReadLine() || bridge.waitForReadyRead(120000)))
        answer = QString::fromUtf8(bridge.readLine()).trimmed();
    bridge.write("{\"op\":\"quit\"}\n");
    bridge.closeWriteChannel();
    bridge.waitForFinished(30000);
    return answer;
}

} // namespace

// The transport alone: a write never covers a cell outside it (an order row's S/B the user typed
// again after the link emptied it), and a text value's mark does not reach the cell.
TEST(CalcTransport, WritesOnlyItsOwnCellsAndTextsWithoutTheirMark)
{
    const BuiltBridge bridge;
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        << "no LibreOffice: make test installs libreoffice-calc-nogui and python3-uno";
    ::setenv("TESSEL_CALC_PROFILE", scratch(QStringLiteral("calc-profile-transport")).toLocal8Bit().constData(), 1);
    const std::string pipe = "tessel-dde-test-" + std::to_string(QCoreApplication::applicationPid()) + "-transport";
    ::setenv("TESSEL_CALC_PIPE", pipe.c_str(), 1);
    ::setenv("TESSEL_CALC_HEADLESS", "1", 1);
    const QString file = scratch(QStringLiteral("transport.xls"));
    ASSERT_TRUE(QDir().mkpath(scratch({})));
    platform::xls::Workbook book;
    book.AddSheet(QStringLiteral("Sheet1"));
    ASSERT_TRUE(saveWorkbook(book, file));
    platform::dde::CalcConversation link, user;
    // The link's bridge looks at the cells it watches every 3 s: a change and its undoing between
    // two looks is then as likely as it is rare at the usual tenth of a second on a busy machine.
    ::setenv("TESSEL_CALC_SCAN_SECONDS", "3", 1);
    const platform::dde::Error opened = link.open(file.toStdU16String());
    ::unsetenv("TESSEL_CALC_SCAN_SECONDS");
    ASSERT_EQ(opened, platform::dde::Error::None);
    ASSERT_EQ(link.connect(u"EXCEL", u"Sheet1"), platform::dde::Error::None);
    const auto poke = [](platform::dde::Conversation& c, int row, int column, std::u16string_view text) {
        EXPECT_EQ(c.poke(platform::dde::itemName(row, column), text), platform::dde::Error::None);
    };
    const auto read = [](platform::dde::Conversation& c, int row, int column) {
        std::u16string text;
        EXPECT_EQ(c.request(platform::dde::itemName(row, column), text), platform::dde::Error::None);
        return text;
    };
    // Rows 2-4: a price and an order's S/B, then each order consumed.
    for (int row = 2; row <= 4; ++row) {
        poke(link, row, 2, u"10.00");
        poke(link, row, 3, u"B");
    }
    link.flush();
    for (int row = 2; row <= 4; ++row)
        poke(link, row, 3, u"");
    EXPECT_EQ(read(link, 4, 3), u"");
    // The user types a new order into row 3 (Calc holds the workbook: its lock file is there).
    ASSERT_TRUE(QFile::exists(scratch(QStringLiteral(".~lock.transport.xls#"))));
    ASSERT_EQ(user.open(file.toStdU16String()), platform::dde::Error::None);
    ASSERT_EQ(user.connect(u"EXCEL", u"Sheet1"), platform::dde::Error::None);
    poke(user, 3, 3, u"B");
    EXPECT_EQ(read(user, 3, 3), u"B");
    // The link's next batch lies around it.
    poke(link, 2, 3, u"");
    poke(link, 4, 2, u"10.05");
    EXPECT_EQ(read(link, 4, 2), u"10.05");
    EXPECT_EQ(read(user, 3, 3), u"B") << "the typed order is kept";
    poke(link, 5, 1, u"0050'");
    EXPECT_EQ(read(link, 5, 1), u"0050") << "a text keeps its zeros and loses its mark";

    // A number the user typed is read by its value, whatever its format shows: no rounding to
    // the shown decimals, a decimal comma read as the point it stands for, no grouping.
    const struct {
        const char* value;
        const char* format;
        const char* locale;
        QString shown;
        std::u16string read;
    } numbers[] = {
        {"1.6", "0", "en-US", QStringLiteral("2"), u"1.6"},
        {"25.55", "0.0", "en-US", QStringLiteral("25.6"), u"25.55"},
        {"12.345", "0,000", "de-DE", QStringLiteral("12,345"), u"12.345"},
        {"1", "0,000", "de-DE", QStringLiteral("1,000"), u"1"},
        {"1000", "#,##0", "en-US", QStringLiteral("1,000"), u"1000"},
    };
    int row = 6;
    for (const auto& n : numbers) {
        const QString item = QStringLiteral("R%1C1").arg(row);
        EXPECT_EQ(runCalcTool(pipe, file, {QStringLiteral("number"), item, QString::fromLatin1(n.value),
                                          QString::fromLatin1(n.format), QString::fromLatin1(n.locale)})
                      .trimmed(),
                  n.shown)
            << n.value;
        EXPECT_EQ(read(link, row++, 1), n.read) << n.value << " shown " << n.shown.toStdString();
    }

    // Cells the link watches are read from what the bridge last told of them: the user's
    // typing reaches them without a read waiting for Calc, and the link's own poke at once.
    link.watch({{3, 3}, {4, 3}});
    ASSERT_TRUE(platform::testing::pumpUntil([&] { return read(link, 3, 3) == u"B"; }, 30000));
    poke(user, 4, 3, u"S");
    user.flush();
    EXPECT_TRUE(platform::testing::pumpUntil([&] { return read(link, 4, 3) == u"S"; }, 30000));
    poke(link, 3, 3, u"");
    EXPECT_EQ(read(link, 3, 3), u"");
    EXPECT_EQ(read(link, 4, 2), u"10.05");   // a cell not watched: read after the write has landed
    EXPECT_EQ(read(user, 3, 3), u"") << "the poke went to Calc as well";
    // The user types the order again at once, before the bridge looks: the link hears of it.
    poke(user, 3, 3, u"B");
    EXPECT_EQ(read(user, 3, 3), u"B");
    EXPECT_TRUE(platform::testing::pumpUntil([&] { return read(link, 3, 3) == u"B"; }, 30000))
        << "the order typed again where the link had emptied the row";
    // A taken S/B is emptied only as the link read it: one typed over before the write lands
    // is another order, and stays, and the link hears of it; one left as read is emptied.
    poke(user, 4, 3, u"SELL");
    user.flush();
    EXPECT_EQ(read(user, 4, 3), u"SELL");
    EXPECT_EQ(link.clearIf(u"R4C3", u"S"), platform::dde::Error::None);
    EXPECT_EQ(link.clearIf(u"R3C3", u"B"), platform::dde::Error::None);
    link.flush();
    EXPECT_TRUE(platform::testing::pumpUntil([&] { return read(user, 3, 3).empty(); }, 30000)) << "the S/B left as read";
    EXPECT_EQ(read(user, 4, 3), u"SELL") << "the S/B typed over was emptied";
    EXPECT_TRUE(platform::testing::pumpUntil([&] { return read(link, 4, 3) == u"SELL"; }, 30000))
        << "the link hears of the S/B typed over";

    // Another program's link (a second terminal of the user, on the same Calc) is refused the
    // workbook while this one holds it.
    const QString open = QStringLiteral("{\"op\":\"open\",\"file\":\"%1\",\"sheet\":\"Sheet1\"}").arg(file);
    const QStringList args{QStringLiteral("--headless"), QStringLiteral("--pipe"), QString::fromStdString(pipe)};
    EXPECT_TRUE(bridgeAnswer(open, QProcessEnvironment::systemEnvironment(), args, true).contains(QStringLiteral("\"in-use\"")));

    // Calc stops answering. A read waits for it with the event loop running, then ends the
    // conversation as a time-out; a bridge that comes to that Calc is told so within a
    // request's time; and ending the conversation does not wait on its stuck bridge.
    const pid_t calc = calcOfProfile(scratch(QStringLiteral("calc-profile-transport")));
    ASSERT_NE(calc, 0);
    Stopped stopped(calc);
    std::vector<platform::dde::Error> failures;
    const platform::dde::FailureHandler previous =
        platform::dde::setFailureHandler([&](platform::dde::Error e, const std::u16string&) { failures.push_back(e); });
    int turns = 0;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&] { ++turns; });
    turn.start(50);
    std::u16string text;
    EXPECT_EQ(link.request(u"R40C1", text), platform::dde::Error::Timeout);
    turn.stop();
    EXPECT_GT(turns, 10) << "the window thread went on while the read waited";
    EXPECT_TRUE(platform::testing::pumpUntil([&] { return !failures.empty(); }, 30000));
    EXPECT_EQ(failures, std::vector<platform::dde::Error>{platform::dde::Error::Timeout});
    EXPECT_TRUE(bridgeAnswer(open, QProcessEnvironment::systemEnvironment(), args).contains(QStringLiteral("\"not-answering\"")));
    QElapsedTimer ending;
    ending.start();
    link.disconnect();
    EXPECT_LT(ending.elapsed(), 2000) << "ending the conversation waited on its bridge";
    platform::dde::setFailureHandler(previous);
}

INSTANTIATE_TEST_SUITE_P(Languages, DdeCalcTest, ::testing::Values("1033", "2052"),
                         [](const auto& info) { return std::string(std::string(info.param) == "1033" ? "English" : "Chinese"); });

// On a display, a Calc installed without windows would crash: the bridge does not start it and
// says so; one with the desktop core's window plugin beside it is started.
TEST(CalcBridge, ACalcWithoutWindowsIsNotStartedOnADisplay)
{
    const BuiltBridge bridge;
    const QString folder = scratch(QStringLiteral("fake-office"));
    ASSERT_TRUE(QDir().mkpath(scratch({})));
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/false"), folder + "/soffice"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), folder);
    env.insert(QStringLiteral("TESSEL_CALC_START_SECONDS"), QStringLiteral("1"));
    const QString open = QStringLiteral("{\"op\":\"open\",\"file\":\"%1/none.xls\",\"sheet\":\"Sheet1\"}").arg(folder);
    const QStringList args{QStringLiteral("--pipe"), QStringLiteral("tessel-dde-test-fake-%1").arg(QCoreApplication::applicationPid())};
    EXPECT_TRUE(bridgeAnswer(open, env, args).contains(QStringLiteral("\"no-windows\"")));
    // Offscreen it may run without windows; with a window plugin it is started (and here fails).
    EXPECT_TRUE(bridgeAnswer(open, env, args + QStringList{QStringLiteral("--headless")}).contains(QStringLiteral("\"start-failed\"")));
    // Another desktop's plugin, left by a package of its own after the no-GUI core came: still
    // without windows.
    QFile(folder + "/libvclplug_gtk3lo.so").open(QIODevice::WriteOnly);
    EXPECT_TRUE(bridgeAnswer(open, env, args).contains(QStringLiteral("\"no-windows\"")));
    QFile(folder + "/libvclplug_genlo.so").open(QIODevice::WriteOnly);
    EXPECT_TRUE(bridgeAnswer(open, env, args).contains(QStringLiteral("\"start-failed\"")));
}
