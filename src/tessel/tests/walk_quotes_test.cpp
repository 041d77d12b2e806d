// The quote side of the program walked in English and both Chinese interfaces: the demo's screen
// layouts with every quote pane and its right-click menu, a technical-analysis window with its
// bars, menus and dialogs, its charts' data windows and drawing-line dialogs, the information,
// research, news and web windows, the related goods, the stock screener and the interface windows
// (the JSON console and the script window), each read through the shared caption check as the
// walk of the menu items reads the trading windows.
#include "ways_in_fixture.h"

#include "basic/tests/caption_check.h"
#include "linora/library.h"
#include "linora/lineinfo.h"
#include "platform/classtable.h"
#include "platform/tests/wait.h"
#include "platform/timerclock.h"
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/datawin/drawdatadlg.h"
#include "plotrix/distinct/distinct_engine.h"
#include "plotrix/drivers/panel_drivers.h"
#include "tessel/child/child_frame.h"
#include "tessel/child/view_types.h"
#include "tessel/frame/menu_table.h"
#include "tessel/frame/print_frame.h"
#include "tessel/frame/print_view.h"
#include "tessel/shell/frame_commands.h"
#include "tessel/tech/tech_frame.h"
#include "tessel/views/chart_func_bar.h"
#include "tessel/views/chart_link_records.h"
#include "tessel/views/detail_quote.h"
#include "tessel/views/distinct_quote_view.h"
#include "tessel/views/easy_kline_view.h"
#include "tessel/views/ind_view.h"
#include "tessel/views/intensity_view.h"
#include "tessel/views/kline_view.h"
#include "tessel/views/list_quote.h"
#include "tessel/views/tick_chart_view.h"

#include "universe.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QMenu>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>

using namespace tessel;

namespace {

// The items that open the quote side's windows: a company page in the information web window, the
// related goods, the news window on the commodity and on the announcements, the market pages in
// the second web window, the indicator screening, the research and information tool windows, a
// technical-analysis window, the JSON console and the script window.
const std::pair<MenuPlace, int> kQuoteItems[] = {
    {MenuPlace::StockInfo, ID_INFO_PAGE_FIRST},      {MenuPlace::StockInfo, ID_RELATED_GOODS},
    {MenuPlace::StockInfo, ID_STOCK_NEWS},           {MenuPlace::Information, ID_ANNOUNCEMENTS},
    {MenuPlace::Distribution, ID_SECTORS},           {MenuPlace::Ranking, ID_RANKING_FIRST},
    {MenuPlace::Information, ID_INDICATOR_SCREENING}, {MenuPlace::Information, ID_RESEARCH},
    {MenuPlace::Information, ID_RSC_TOOL},           {MenuPlace::ShowTech, 33166},
    {MenuPlace::Interfaces, ID_QUOTE_INTERFACE},     {MenuPlace::Interfaces, ID_PROGRAM_ORDER},
};

class QuoteWalkTest : public WaysInTest {
protected:
    // The demo quote server with its generated market, as `make run` starts it.
    QStringList simArguments() const override { return {"--market", "--today", "--market-day", "--session"}; }

    void SetUp() override
    {
        static const bool registered = [] {
            platform::ClassTable& classes = platform::ClassTable::process();
            plotrix::RegisterPlotrixClasses(classes);
            return true;
        }();
        (void)registered;
        WaysInTest::SetUp();
        // The program's windows run on real timers: the data centre's send queue, which the
        // wait dialog follows inside its own loop while a layout registers its commodities,
        // drains on one.
        platform::TimerClock::setProcessDefault(nullptr);
    }

    // The demo's layouts and a quote window in a full-size main window.
    void openQuoteWindow(CaptionWalk& walk)
    {
        walk.data = demoCommodityName;
        ASSERT_TRUE(writeDemoFiles());
        frame->resize(1920, 1080);
        frame->OnCommand(ID_FILE_NEW);
        platform::testing::pumpFor(500);
    }

    // A layout of the demo's in the quote window, its panes filled (null when it did not open).
    CChildFrame* openLayout(int layout)
    {
        docs->OnCommand(layout);
        platform::testing::pumpFor(1500);
        return docs->activeChild();
    }

    // The demo market the quote server generates.
    const quotesim::Universe market{{}};

    // A demo layout (1 to 4) and the quote boards (distinct quote panes) it shows.
    struct LayoutBoards {
        int number;
        std::size_t boards;
    };

    // The demo's layouts opened one after another, each read with its panes' menus, dialogs and
    // data windows, and the captions its quote boards draw, also with the frame as small as a
    // laptop's screen, as a trader moving the program there has it.
    void walkLayouts(CaptionWalk& walk, std::initializer_list<LayoutBoards> layouts)
    {
        openQuoteWindow(walk);
        for (const auto& [number, boards] : layouts) {
            const std::string opener = "layout" + std::to_string(number);
            const int commands[] = {ID_LAYOUT_USER1, ID_LAYOUT_USER2, ID_LAYOUT_USER3, ID_LAYOUT_USER4};
            CChildFrame* child = openLayout(commands[number - 1]);
            ASSERT_NE(child, nullptr) << opener;
            walk.look(*frame, opener);
            lookAtBoards(walk, *child, opener, boards);
            lookAtPaneMenus(walk, *child, opener);
            lookAtPaneDialogs(walk, *child, opener);
            lookAtDataWindows(walk, *child, opener);
            frame->resize(1366, 768);
            advance(300);
            shoot(frame, QStringLiteral("walk_%1_%2-1366x768.png").arg(QString::fromStdString(walk.language), QString::fromStdString(opener)));
            lookAtBoards(walk, *child, opener + "-1366x768", boards);
            lookAtStockBoards(walk, *child, opener + "-1366x768-stock", boards);
            frame->resize(1920, 1080);
            advance(300);
        }
    }

    // The quote boards of a window on a stock, in their securities layout, read as above; each
    // board is then given back its commodity (the window's and the panes' stay as they are, so
    // the next start finds them as this one did).
    void lookAtStockBoards(CaptionWalk& walk, QWidget& child, const std::string& opener, std::size_t expected)
    {
        const std::vector<DisTinctQuoteView*> boards = visibleBoards(child);
        ASSERT_EQ(boards.size(), expected) << opener << ": quote boards shown";
        if (boards.empty())
            return;
        std::int64_t stock = 0;
        for (const quotesim::USymbol& u : market.symbols())
            if (!stock && u.kind == quotesim::SymbolKind::Stock && u.exch == 1 && !u.deleted)
                stock = frame->quote()->GetHInfo(1, 0xFFFF, QString::fromLatin1(u.code).toStdU16String(), nullptr);
        ASSERT_NE(stock, 0) << opener;
        for (DisTinctQuoteView* board : boards)
            plotrix::DistinctQuoteAuxDriver(board->aux()).SetSymList(&stock, 1);
        ASSERT_TRUE(pump([&] {
            return std::all_of(boards.begin(), boards.end(), [](DisTinctQuoteView* b) {
                return !static_cast<plotrix::CPlotrixCtrl*>(b->chart()->control())->distinctQuote()->futures();
            });
        })) << opener << ": a board stayed in the futures layout";
        shoot(frame, QStringLiteral("walk_%1_%2.png").arg(QString::fromStdString(walk.language), QString::fromStdString(opener)));
        lookAtBoards(walk, child, opener, expected);
        for (DisTinctQuoteView* board : boards) {
            const std::int64_t own = board->commodity();
            if (own != 0)
                plotrix::DistinctQuoteAuxDriver(board->aux()).SetSymList(&own, 1);
        }
    }

    static std::vector<DisTinctQuoteView*> visibleBoards(QWidget& child)
    {
        std::vector<DisTinctQuoteView*> boards;
        for (QWidget* w : child.findChildren<QWidget*>())
            if (auto* board = dynamic_cast<DisTinctQuoteView*>(w); board && board->isVisible())
                boards.push_back(board);
        return boards;
    }

    // The captions the quote boards of a window draw themselves, each with the room its cell
    // gives it, as the board last drew them (the picture just taken drew them).
    void lookAtBoards(CaptionWalk& walk, QWidget& child, const std::string& opener, std::size_t expected)
    {
        const std::vector<DisTinctQuoteView*> boards = visibleBoards(child);
        ASSERT_EQ(boards.size(), expected) << opener << ": quote boards shown";
        for (DisTinctQuoteView* board : boards) {
            board->grab();
            const auto* engine = static_cast<plotrix::CPlotrixCtrl*>(board->chart()->control())->distinctQuote();
            ASSERT_NE(engine, nullptr) << opener;
            std::vector<captioncheck::Caption> drawn;
            for (const plotrix::DistinctQuoteEngine::DrawnLabel& label : engine->drawnLabels())
                drawn.push_back({"label " + std::to_string(drawn.size()), label.text, label.room.width(), label.width});
            EXPECT_FALSE(drawn.empty()) << opener << ": the board drew no caption";
            walk.lookAtDrawn(*board, opener, drawn);
        }
    }

    // The right-click menus of a quote window's panes, each read as a window of its own.
    void lookAtPaneMenus(CaptionWalk& walk, QWidget& child, const std::string& opener)
    {
        int n = 0;
        for (QWidget* w : child.findChildren<QWidget*>()) {
            QMenu* menu = nullptr;
            if (auto* list = dynamic_cast<ListQuote*>(w))
                menu = list->PrepareContextMenu();
            else if (auto* intensity = dynamic_cast<Intensity*>(w))
                menu = intensity->PrepareContextMenu();
            else if (auto* chart = dynamic_cast<TickChartView*>(w))
                menu = chart->PrepareContextMenu();
            else if (auto* kline = dynamic_cast<EasyKLineView*>(w))
                menu = kline->periodMenu();
            if (menu)
                walk.look(*menu, opener + "-menu-" + std::to_string(++n));
        }
    }

    // The dialogs a quote window's panes open: the quote list's column editor and its dialog
    // that adds the commodity to a watch list, the trade list's find-by-time dialog.
    void lookAtPaneDialogs(CaptionWalk& walk, QWidget& child, const std::string& opener)
    {
        for (QWidget* w : child.findChildren<QWidget*>()) {
            if (auto* list = dynamic_cast<ListQuote*>(w)) {
                openAndLook(walk, opener + "-columns", [list] { list->OnCommand(ID_LIST_COLUMNS); });
                openAndLook(walk, opener + "-add-to-list", [list] { list->OnCommand(ID_LIST_USERCOM_ADD); });
            } else if (auto* book = dynamic_cast<DetailQuote*>(w); book && book->segmentType() == VT_TICKLIST) {
                openAndLook(walk, opener + "-find-time", [book] { book->OnCommand(ID_DQ_FIND_TIME); });
            }
        }
    }

    // The data windows a double click opens on each chart of `within` (intraday and K-line); the
    // values they draw are read as captions too.
    void lookAtDataWindows(CaptionWalk& walk, QWidget& within, const std::string& opener)
    {
        int n = 0;
        for (QWidget* w : within.findChildren<QWidget*>()) {
            auto* chart = dynamic_cast<plotrix::CPlotrixCtrl*>(w);   // no meta-object of its own
            if (!chart || !chart->isVisible() || !(chart->charts().tick() || chart->charts().kline()))
                continue;
            const std::string name = opener + "-data-window-" + std::to_string(++n);
            openAndLook(walk, name, [chart] { chart->OnLButtonDblClk(chart->width() / 2, chart->height() / 2); });
            EXPECT_TRUE(walk.opened(name)) << name;
            for (plotrix::DrawDataDlg* dlg : {chart->tickDataDlg(), chart->klineDataDlg()}) {
                if (!dlg)
                    continue;
                QStringList drawn;
                for (const plotrix::DrawDataDlg::Line& line : dlg->lines())
                    drawn << QString::fromStdU16String(line.text);
                walk.lookAtDrawn(*dlg, name, drawn);
            }
        }
    }

    // The line list the K-line view opens when its commodity has the most lines it shows: the
    // lines drawn first (each placed at once, as a finished line), then one more asked for.
    void lookAtLineList(CaptionWalk& walk, KLineView& kline)
    {
        const penlet::LinoraToolDriver& lines = kline.lines();
        while (lines.GetLineCount(penlet::kShownLines) < 50) {
            kline.OnCommand(KLineView::ID_LINE_TOOL_FIRST + 1);
            const auto last = std::uint32_t(lines.GetLineCount(penlet::kShownLines) - 1);
            reinterpret_cast<linora::LineHeader*>(static_cast<std::intptr_t>(lines.GetInfo(last, penlet::kShownLines)))->state =
                linora::kIdle;
        }
        openAndLook(walk, "chart-line-list", [&kline] { kline.OnCommand(KLineView::ID_LINE_TOOL_FIRST + 1); });
        EXPECT_TRUE(walk.opened("chart-line-list"));
    }

    // A drawn line's and a label's property dialogs, as a double click on one opens them.
    void lookAtLineDialogs(CaptionWalk& walk)
    {
        openAndLook(walk, "chart-line-width", [] {
            std::int32_t width = 2;
            linora::COLORREF colour = 0xFF;
            linora::lineDialogs()->editLine(width, colour, nullptr);
        });
        openAndLook(walk, "chart-line-text", [] {
            linora::TextLine label{};
            std::copy_n(u"MA", 2, label.text);
            linora::lineDialogs()->editText(label, nullptr);
        });
        EXPECT_TRUE(walk.opened("chart-line-width"));
        EXPECT_TRUE(walk.opened("chart-line-text"));
    }

    // A technical-analysis window's pop-ups, its bars' menus and its charts' indicator dialogs.
    void lookAtChartWindow(CaptionWalk& walk)
    {
        TechnicalAnalysisFrm* chart = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = dynamic_cast<TechnicalAnalysisFrm*>(w))
                chart = t;
        ASSERT_NE(chart, nullptr);
        for (int m = 0; m < ChartFuncBar::kMenuCount; ++m)
            if (QMenu* menu = chart->funcBar().menu(ChartFuncBar::Menu(m)))
                walk.look(*menu, "chart-menu-" + std::to_string(m));
        if (chart->systemMenu())
            walk.look(*chart->systemMenu(), "chart-system-menu");
        KLineView* kline = nullptr;
        IndView* indicator = nullptr;
        for (QWidget* w : chart->findChildren<QWidget*>()) {
            kline = kline ? kline : dynamic_cast<KLineView*>(w);
            indicator = indicator ? indicator : dynamic_cast<IndView*>(w);
        }
        ASSERT_NE(kline, nullptr);
        ASSERT_NE(indicator, nullptr);
        openAndLook(walk, "chart-kline-parameters", [kline] { kline->OnCommand(ID_CHART_IND_PARAMS); });
        openAndLook(walk, "chart-indicator-parameters", [indicator] { indicator->OnCommand(ID_CHART_IND_PARAMS); });
        openAndLook(walk, "chart-line-settings", [kline] { kline->OnCommand(KLineView::ID_LINE_SETTINGS); });
        lookAtLineDialogs(walk);
        lookAtLineList(walk, *kline);
        // Its data window opens over the shown window, as a trader double-clicks it.
        chart->show();
        platform::testing::pumpFor(300);
        lookAtDataWindows(walk, *chart, "chart");
        EXPECT_TRUE(walk.opened("chart-data-window-1"));
        lookAtPrint(walk, *chart);
        chart->hide();
    }

    // The toolbar's Print: the print window is ours (its title, its status bar); the print dialog
    // over it is the toolkit's own, in the interface's language through the toolkit's
    // translations. The print is refused where a trader would cancel it.
    void lookAtPrint(CaptionWalk& walk, TechnicalAnalysisFrm& chart)
    {
        bool asked = false;
        PrintView::printDialogHook() = [&](QPrinter&) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* print = dynamic_cast<PrintFrame*>(w); print && print->isVisible())
                    walk.look(*print, "chart-print");
            asked = true;
            return false;
        };
        chart.OnCommand(ID_TECH_PRINT);
        EXPECT_TRUE(pump([&asked] { return asked; }));
        PrintView::printDialogHook() = nullptr;
        EXPECT_TRUE(walk.opened("chart-print"));
        pump([] {
            const QWidgetList all = QApplication::topLevelWidgets();
            return std::none_of(all.begin(), all.end(), [](QWidget* w) { return dynamic_cast<PrintFrame*>(w) != nullptr; });
        });
    }
};

} // namespace

// The quote side's walk in three parts, each a test of its own so that they run side by side:
// the first and fourth layouts' panes, the other layouts' panes, and the windows the quote side's items
// open. Each part reads its windows in English and both Chinese interfaces: no caption wider than
// its control, no Chinese in the English interface, and no control without a caption where
// another language gives it one.
TEST_F(QuoteWalkTest, TheFirstAndFourthLayoutsPanesMenusAndDialogsShowTheirCaptionsWholeInOneLanguage)
{
    walkEveryLanguage([this](CaptionWalk& walk) { walkLayouts(walk, {{1, 0}, {4, 1}}); });
}

TEST_F(QuoteWalkTest, TheOtherLayoutsPanesMenusAndDialogsShowTheirCaptionsWholeInOneLanguage)
{
    walkEveryLanguage([this](CaptionWalk& walk) { walkLayouts(walk, {{2, 0}, {3, 1}}); });
}

TEST_F(QuoteWalkTest, EveryWindowTheQuoteItemsOpenShowsItsCaptionsWholeInOneLanguage)
{
    walkEveryLanguage([this](CaptionWalk& walk) {
        // On the index trend's layout, whose commodity the items open their windows on.
        openQuoteWindow(walk);
        ASSERT_NE(openLayout(ID_LAYOUT_USER3), nullptr);
        for (const auto& [menu, id] : kQuoteItems) {
            QAction* item = itemIn(frame->menuAt(menu), id);
            ASSERT_NE(item, nullptr) << id;
            if (!item->isVisible() || !item->isEnabled())
                continue;
            openAndLook(walk, std::to_string(id), [item] { item->trigger(); });
        }
        lookAtChartWindow(walk);
        // The stock screener, from its toolbar button.
        openAndLook(walk, "screener", [this] { frame->OnCommand(ID_SCREENER); });
    });
}

// A walk reads a window as the trader next sees it. Choosing a set of option groups gives the
// option bar's months box its waiting text, longer than the months it held: the box grows when
// the layout request that change queued is delivered, before the bar is next painted, so a walk
// reading the bar at once reads it grown. A box kept too narrow for its text still reads as cut.
TEST_F(QuoteWalkTest, AWalkReadsAControlGrownByTheChangeJustBeforeIt)
{
    ASSERT_TRUE(startAssembled());
    ASSERT_TRUE(login());
    ASSERT_TRUE(optionMonthsShown());
    auto* months = bars->optBar()->findChild<QComboBox*>(QStringLiteral("1100"));
    ASSERT_NE(months, nullptr);
    ASSERT_TRUE(pump([months] { return months->width() == months->sizeHint().width(); })) << "the months' room";

    frame->OnCommand(ID_OPTSET_FUTURES);
    ASSERT_EQ(months->currentText(), QString::fromStdU16String(frame->msgText().GetText(39)));
    ASSERT_LT(months->width(), months->sizeHint().width()) << "the waiting text needs more room than the months had";
    CaptionWalk walk("1033");
    walk.look(*bars->optBar(), "futures");
    EXPECT_EQ(walk.cut, std::vector<std::string>{});
    EXPECT_EQ(months->width(), months->sizeHint().width());

    months->setMaximumWidth(40);
    CaptionWalk narrowed("1033");
    narrowed.look(*bars->optBar(), "narrowed");
    ASSERT_EQ(narrowed.cut.size(), 1u);
    EXPECT_NE(narrowed.cut[0].find("QComboBox 1100 "), std::string::npos) << narrowed.cut[0];
}
