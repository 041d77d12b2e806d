// The related-goods window in a real main frame logged in to the demo quote server: what its
// command shows (the current commodity and its related ones, the chosen commodity's
// information), its layout and placement, its skin colours, and the orders its double clicks
// ask the trading control's order object for.
#include "quote_view_test.h"
#include "recording_com_order.h"
#include "units_symbol_aux.h"

#include "platform/chinese.h"
#include "platform/codepage.h"
#include "platform/messagebox.h"
#include "plotrix/quotelist/column_catalogue.h"
#include "quonda/drivers/symbolaux_ids.h"
#include "tessel/views/dlg_goods_related.h"
#include "universe.h"

#include <QDir>
#include <QTreeWidget>

#include <cmath>
#include <limits>

using namespace tessel;

namespace {

constexpr int kRelatedGoodsCommand = 32963;
constexpr int kSkinLight = 33045;

} // namespace

class GoodsRelatedTest : public QuoteViewTest {
protected:
    GoodsRelatedTest() : QuoteViewTest(200, 11) {}

    void SetUp() override
    {
        QuoteViewTest::SetUp();
        if (HasFatalFailure())
            return;
        // The installation's column files, the window's own among them.
        const QString config = QString::fromStdString(app->paths().dataRoot) + "Quote/Config";
        QDir().mkpath(config);
        ASSERT_TRUE(plotrix::WriteColumnFiles(config.toStdU16String(), 1033));
        InstallRelatedGoods(*app, *frame, *docs);
        for (const quotesim::USymbol& u : market.symbols())
            if (u.kind == quotesim::SymbolKind::Stock && u.exch == 1 && u.sexc != 4)
                board.push_back(&u);
        ASSERT_GT(board.size(), std::size_t(quotesim::kRelatedPerStock + 2));
        ASSERT_TRUE(pump([this] { return handleOf(*board.back()) != 0; }));
        // The second symbol records (industry, notes, related commodities) may come after the
        // symbols.
        platform::Dispatch* symbols = frame->auxObject(u"SymbolAux");
        ASSERT_NE(symbols, nullptr);
        ASSERT_TRUE(pump([&] {
            symbols->put(quonda::symbolaux::kHandle, platform::Variant(handleOf(*board[0])));
            return !symbols->get(quonda::symbolaux::kSinf).toBstr().empty();
        }));
    }
    Dlg_GoodsRelated* window() const { return static_cast<Dlg_GoodsRelated*>(app->relatedGoods.get()); }
    // The texts of the information list, in simplified characters (the data centre may give
    // either), as big5() gives the demo server's.
    QStringList info() const
    {
        QStringList rows;
        for (int r = 0; r < window()->infoList()->topLevelItemCount(); ++r)
            rows << simplified(window()->infoList()->topLevelItem(r)->text(1));
        return rows;
    }
    static QString simplified(const QString& text)
    {
        return QString::fromStdU16String(platform::toSimplifiedChinese(text.toStdU16String()));
    }
    static QString big5(const QByteArray& text)
    {
        return simplified(QString::fromStdU16String(platform::toWide(text.toStdString(), 950)));
    }

    std::vector<const quotesim::USymbol*> board;   // the main board's stocks in order
};

TEST_F(GoodsRelatedTest, ItsCommandShowsTheCurrentCommodityWithItsRelatedOnesAndTheChosenOnesInformation)
{
    app->currentCommodity = handleOf(*board[0]);
    ASSERT_TRUE(frame->commandAvailable(kRelatedGoodsCommand));
    frame->OnCommand(kRelatedGoodsCommand);
    ASSERT_TRUE(window());
    EXPECT_TRUE(window()->isVisible());
    EXPECT_NE(app->windowMenu().commandOf(window()), 0u) << "listed in the window menu";
    std::vector<std::int64_t> expected{handleOf(*board[0])};
    for (int k = 1; k <= quotesim::kRelatedPerStock; ++k)
        expected.push_back(handleOf(*board[std::size_t(k)]));
    EXPECT_EQ(window()->listed(), expected) << "the commodity, then its related ones in order";

    // The first commodity is the chosen one: its industry, margin text and unit.
    const quotesim::USecond* second = nullptr;
    for (const quotesim::USecond& s : market.seconds())
        if (s.code == board[0]->code)
            second = &s;
    ASSERT_TRUE(second);
    EXPECT_EQ(info(), (QStringList{big5(second->scgp), big5(second->sinf), "1000"}));
    const quotesim::USymbol* index = nullptr;
    for (const quotesim::USymbol& u : market.symbols())
        if (u.code == "999999")
            index = &u;
    ASSERT_TRUE(index);
    window()->OnSymbolChange(handleOf(*index));
    EXPECT_EQ(info(), (QStringList{"--", "--", "1"})) << "no second record: both texts \"--\"";

    // A commodity chosen elsewhere without related ones shows alone; hidden, the list lets go.
    sendSymbol(handleOf(*board.back()), frame->busWindow());
    EXPECT_EQ(app->currentCommodity, handleOf(*board.back()));
    EXPECT_EQ(window()->listed(), std::vector<std::int64_t>{handleOf(*board.back())});
    window()->close();
    EXPECT_FALSE(window()->isVisible());
    EXPECT_TRUE(window()->listed().empty());
    EXPECT_TRUE(app->relatedGoods) << "closing only hides it";

    // The next use shows the current commodity again.
    app->currentCommodity = handleOf(*board[1]);
    frame->OnCommand(kRelatedGoodsCommand);
    ASSERT_FALSE(window()->listed().empty());
    EXPECT_EQ(window()->listed().front(), handleOf(*board[1]));
    EXPECT_EQ(window()->listed().size(), std::size_t(quotesim::kRelatedPerStock + 1));
    window()->resize(1280, 800);
    ASSERT_TRUE(pump([&] { return window()->infoList()->isVisible(); }));
    window()->grab().save(qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/goods_related.png");
}

TEST_F(GoodsRelatedTest, TheChartsTakeTheirShareOfTheWindowAndThePlacementIsKept)
{
    frame->OnCommand(kRelatedGoodsCommand);
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->minimumSize(), QSize(1024, 768));
    struct Case {
        QSize client;
        QRect list, tick, detail, info;
    };
    // u = height / 20: the list 10u high, the detail quote 7u, the information list 3u from 17u.
    const Case cases[] = {
        {{1024, 768}, {0, 0, 1024, 384}, {0, 384, 512, 384}, {512, 384, 512, 268}, {512, 652, 512, 115}},
        {{1600, 1000}, {0, 0, 1600, 500}, {0, 500, 800, 500}, {800, 500, 800, 350}, {800, 850, 800, 150}},
    };
    for (const Case& c : cases) {
        window()->resize(c.client);
        EXPECT_EQ(window()->chart(Dlg_GoodsRelated::IDC_LIST)->geometry(), c.list) << c.client.width();
        EXPECT_EQ(window()->chart(Dlg_GoodsRelated::IDC_TICK)->geometry(), c.tick) << c.client.width();
        EXPECT_EQ(window()->chart(Dlg_GoodsRelated::IDC_DETAIL)->geometry(), c.detail) << c.client.width();
        EXPECT_EQ(window()->infoList()->geometry(), c.info) << c.client.width();
    }
    window()->setGeometry(QRect(QPoint(40, 50), QSize(1300, 900)));
    const QSize placed = window()->size();
    app->relatedGoods.reset();
    frame->OnCommand(kRelatedGoodsCommand);
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->size(), placed) << "the \"GoodsRelated\" placement comes back";
}

TEST_F(GoodsRelatedTest, TheInformationListTakesTheSkinsColours)
{
    frame->OnCommand(kRelatedGoodsCommand);
    ASSERT_TRUE(window());
    const QColor system = window()->palette().color(QPalette::Base);
    const struct {
        int skin;
        QColor base, text;
    } cases[] = {{1, QColor(0x08, 0x27, 0x41), QColor(0xC8, 0xCA, 0xCC)},
                 {2, Qt::black, Qt::white},
                 {0, system, window()->palette().color(QPalette::Text)}};
    for (const auto& c : cases) {
        frame->OnCommand(kSkinLight + c.skin);
        const QPalette p = window()->infoList()->palette();
        EXPECT_EQ(p.color(QPalette::Base), c.base) << c.skin;
        EXPECT_EQ(p.color(QPalette::Text), c.text) << c.skin;
        const QImage shot = window()->infoList()->viewport()->grab().toImage();
        EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() - 3), c.base) << c.skin;
    }
}

// Double clicks go to the order object with the side of the buy/sell field table: in the list
// the first entry with the clicked field, in the detail quote entry 7 for the bid side and 8 for
// the ask side; a commodity with a trading unit of 0 only gets the message.
TEST_F(GoodsRelatedTest, DoubleClicksOrderWithTheSideOfTheirFieldThroughTheOrderObject)
{
    RecordingComOrder orders;
    UnitsSymbolAux units;
    ViewContext context = docs->viewContext();
    context.comOrder = &orders;
    context.symbolAux = &units;
    Dlg_GoodsRelated window(context);
    platform::MessageBoxRecorder boxes;
    const std::int64_t stock = handleOf(*board[0]);
    units.untradeable = handleOf(*board[1]);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        bool detail;
        std::int16_t field;
        double price;
        std::int64_t hInfo;
        std::uint32_t side;   // 0: no order
    } cases[] = {
        {false, 4, 12.5, stock, 1}, {false, 7, 12.5, stock, 2},   {false, 99, 12.5, stock, 0},
        {false, 4, nan, stock, 0},  {true, 306, 12.5, stock, 1},  {true, 256, 12.5, stock, 1},
        {true, 308, 12.5, stock, 2}, {true, 270, 12.5, stock, 2}, {true, 261, 12.5, stock, 0},
    };
    for (const auto& c : cases) {
        orders.calls.clear();
        if (c.detail)
            window.OnDetailDoubleClick(c.hInfo, c.price, c.field);
        else
            window.OnListDoubleClick(c.hInfo, c.price, c.field);
        if (c.side == 0) {
            EXPECT_TRUE(orders.calls.empty()) << c.field;
            continue;
        }
        ASSERT_EQ(orders.calls.size(), 1u) << c.field;
        EXPECT_EQ(orders.calls[0].hInfo, c.hInfo);
        EXPECT_DOUBLE_EQ(orders.calls[0].price, c.price);
        EXPECT_EQ(orders.calls[0].side, c.side) << c.field;
    }
    EXPECT_TRUE(boxes.calls().empty());

    orders.calls.clear();
    window.OnListDoubleClick(units.untradeable, 12.5, 4);
    window.OnDetailDoubleClick(units.untradeable, 12.5, 306);
    EXPECT_TRUE(orders.calls.empty());
    ASSERT_EQ(boxes.calls().size(), 2u);
    EXPECT_EQ(boxes.calls()[0].text, u"Not for trade");

    // Without the order object nothing happens.
    context.comOrder = nullptr;
    Dlg_GoodsRelated quoteOnly(context);
    quoteOnly.OnListDoubleClick(stock, 12.5, 4);
    EXPECT_EQ(boxes.calls().size(), 2u);
}
