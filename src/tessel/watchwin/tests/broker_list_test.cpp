// The broker buy/sell window over a recording data centre and broker rows: which commodities
// show it, what it registers and closes, the rows of each side and their texts, and which bus
// records refill it.
#include "tessel/watchwin/dlg_dqqtebs.h"

#include "tessel/shell/tessel_app.h"

#include "platform/classtable.h"
#include "platform/tests/gui_test_app.h"
#include "quonda/drivers/dispids.h"

#include <QDateTime>
#include <QDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

using namespace tessel;

namespace {

struct BrokerRow {
    bool ask;
    std::int64_t time;
    double price;
    std::uint32_t lots;
    std::uint8_t decimals;
    std::u16string broker, contact, tel;
};

// One registration as the data centre keeps it: the commodity's exchanges, name and rows.
struct BrokerBoard {
    // Exchange 1 with second exchange 4 is the pair for which the tests expect the window to show;
    // these defaults are such a board.
    std::uint16_t exch = 1, sExch = 4;
    std::u16string name;
    std::vector<BrokerRow> rows;
    // Counts the kUpDateDQqtebs calls for this board, so a test can prove that a bus record caused
    // no refill.
    int reloads = 0;
};
// Both fakes below read this map, and it outlives a single test, so SetUp clears it.
std::map<std::int64_t, BrokerBoard> g_boards;   // by registration, which here is the commodity

// The data centre's registrations: one per commodity, numbered as the commodity.
class DataCentreRecorder : public platform::Dispatch {
public:
    DataCentreRecorder()
    {
        // Closing is only noted; the board stays in the map, so the same commodity can be
        // registered again later.
        addMethod(quonda::quondactrl::kCloseSymbol, 2, [this](platform::Args a) {
            closed.push_back(a[0].toInt64());
            return platform::Variant(true);
        });
        // A known commodity gets its own number back as the registration. An unknown one, such as
        // 999, gets 0, which means refused, but the request is still noted.
        addMethod(quonda::quondactrl::kRegSymbol2, 2, [this](platform::Args a) {
            registered.push_back(a[0].toInt64());
            return platform::Variant(g_boards.count(a[0].toInt64()) ? a[0].toInt64() : std::int64_t(0));
        });
        addMethod(quonda::quondactrl::kGetHandle, 0, [](platform::Args) { return platform::Variant(std::int64_t(1)); });
    }
    std::vector<std::int64_t> registered, closed;
};

// QuoteAux over the boards above, rows copied on UpDateDQqtebs.
class BrokerRowsAux : public platform::Dispatch {
public:
    BrokerRowsAux()
    {
        // A new handle drops the copied rows, so the count is 0 until kUpDateDQqtebs is called for
        // that handle.
        addProperty(quonda::quoteaux::kHandle, [this] { return platform::Variant(handle_); },
                    [this](const platform::Variant& v) {
                        handle_ = v.toInt64();
                        rows_.clear();
                        return true;
                    });
        addProperty(quonda::quoteaux::kOcxHandle, [] { return platform::Variant(std::int64_t(1)); }, [](const platform::Variant&) { return true; });
        addMethod(quonda::quoteaux::kGetName, 0, [this](platform::Args) { return platform::Variant(board().name); });
        addProperty(quonda::quoteaux::kExch, [this] { return platform::Variant(board().exch); }, nullptr);
        addProperty(quonda::quoteaux::kSExch, [this] { return platform::Variant(board().sExch); }, nullptr);
        // Takes a snapshot: a row added to the board afterwards stays unseen until the next call.
        // The refill checks depend on this.
        addMethod(quonda::quoteaux::kUpDateDQqtebs, 0, [this](platform::Args) {
            ++board().reloads;
            rows_ = board().rows;
            return platform::Variant();
        });
        addProperty(quonda::quoteaux::kDQqtebsCount, [this] { return platform::Variant(std::int32_t(rows_.size())); }, nullptr);
        addMethod(quonda::quoteaux::kGetDQqtebsData, 2, [this](platform::Args a) {
            const std::size_t i = std::size_t(a[0].toInt64());
            // A negative index turns into a huge unsigned value and is caught here as well; the
            // answer is an empty Variant.
            if (i >= rows_.size())
                return platform::Variant();
            const BrokerRow& r = rows_[i];
            // The second argument is the field number. One without a case, such as 2, gives an
            // empty Variant.
            switch (a[1].toInt64()) {
            case 1: return platform::Variant(r.ask);
            case 3: return platform::Variant(r.time);
            case 4: return platform::Variant(r.price);
            case 5: return platform::Variant(r.lots);
            case 6: return platform::Variant(std::uint16_t(r.decimals));
            case 7: return platform::Variant(r.broker);
            case 8: return platform::Variant(r.contact);
            case 9: return platform::Variant(r.tel);
            default: return platform::Variant();
            }
        });
    }

private:
    // The lookup creates a board for an unknown handle, with the default exchanges and no rows;
    // from then on kRegSymbol2 accepts that number too.
    BrokerBoard& board() { return g_boards[handle_]; }
    std::int64_t handle_ = 0;
    std::vector<BrokerRow> rows_;
};

// A time of day, as the rows keep it: on 1971-01-01, local time.
std::int64_t localClock(int h, int m, int s)
{
    return QDateTime(QDate(1971, 1, 1), QTime(h, m, s)).toSecsSinceEpoch();
}

class BrokerListTest : public ::testing::Test {
protected:
    // The windows receive only the data centre as an argument; the rows object comes from the
    // process-wide class table, so it has to be added before the first window is made.
    static void SetUpTestSuite()
    {
        platform::testing::ensureGuiApp();
        platform::ClassTable::process().add(
            {quonda::quoteaux::kClsid, u"QuoteAux", [] { return std::make_unique<BrokerRowsAux>(); }});
    }
    void SetUp() override
    {
        g_boards.clear();
        // Two buy rows around one sell row show that the sides are split with their order kept.
        // The lots cover grouping, and the last row covers empty contact and telephone texts.
        g_boards[101] = {1, 4, u"Board A", {
            {false, localClock(9, 5, 3), 12.5, 1234567, 2, u"North Sec", u"Lee", u"02-1234"},
            {true, localClock(10, 0, 0), 13.25, 2000, 2, u"East Sec", u"Wu", u"02-5678"},
            {false, localClock(11, 30, 0), 12.0, 5, 1, u"West Sec", u"", u""},
        }};
        // Differs from 101 in the second exchange, 0 instead of 4, which is enough to hide the
        // window.
        g_boards[202] = {1, 0, u"Listed B", {}};
    }
    // The record lives on the stack, so it is valid only during sendBusEvent. The tests check the
    // lists straight after the call, without running an event loop.
    void sendQuote(std::int32_t mainType, std::int64_t registration)
    {
        struct {
            std::int32_t m, s;
            std::int64_t r;
        } record{mainType, 0, registration};
        platform::BusEvent e{platform::BUS_QUOTE, sizeof record, &record};
        app.sendBusEvent(&e, 0, nullptr);
    }
    // The row must exist, as topLevelItem gives null past the end; callers assert the row counts
    // first.
    static QStringList rowTexts(const QTreeWidget* list, int row)
    {
        QStringList texts;
        for (int c = 0; c < 6; ++c)
            texts << list->topLevelItem(row)->text(c);
        return texts;
    }

    // As fixture members, the application and the data centre outlive the windows made in a test
    // body, which still close their registration on destruction.
    TesselApp app;
    DataCentreRecorder dataCentre;
};

TEST_F(BrokerListTest, ABoardCommodityShowsItsBrokersBySide)
{
    QWidget owner;
    Dlg_DQqtebs window(app, &dataCentre, &owner);
    window.SetSymbol(101);
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Broker info-[Board A]");
    ASSERT_EQ(window.buyList()->topLevelItemCount(), 2);
    ASSERT_EQ(window.sellList()->topLevelItemCount(), 1);
    EXPECT_EQ(rowTexts(window.buyList(), 0), (QStringList{"North Sec", "12.50", "1,234,567", "09:05:03", "Lee", "02-1234"}));
    EXPECT_EQ(rowTexts(window.buyList(), 1), (QStringList{"West Sec", "12.0", "5", "11:30:00", "", ""}));
    EXPECT_EQ(rowTexts(window.sellList(), 0), (QStringList{"East Sec", "13.25", "2,000", "10:00:00", "Wu", "02-5678"}));
    window.resize(600, 360);
    const QImage shot = window.grab().toImage();
    shot.save(qEnvironmentVariable("TESSEL_TEST_SCRATCH", QDir::tempPath()) + "/broker_list.png");
    // Reads a pixel 3 in from the viewport's bottom right corner, below the few rows, so it sees
    // the list's background and not text.
    const auto inside = [&](QTreeWidget* list) {
        const QPoint p = list->viewport()->mapTo(&window, QPoint(list->viewport()->width() - 3, list->viewport()->height() - 3));
        return shot.pixelColor(p);
    };
    EXPECT_EQ(inside(window.buyList()), QColor(255, 170, 170));
    EXPECT_EQ(inside(window.sellList()), QColor(170, 255, 170));

    // Broker updates of this registration refill it; other quotes and registrations do not.
    g_boards[101].rows.push_back({true, localClock(12, 0, 0), 14.0, 10, 2, u"South Sec", u"", u""});
    const int reloads = g_boards[101].reloads;
    // Each of these two records is wrong in one part only: the first has the right registration
    // but type 1, the second has type 11 but registration 202. A refill needs both to match.
    sendQuote(1, 101);
    sendQuote(11, 202);
    EXPECT_EQ(g_boards[101].reloads, reloads);
    // The board already holds two sell rows here; the list still shows the one from the last
    // snapshot.
    EXPECT_EQ(window.sellList()->topLevelItemCount(), 1);
    sendQuote(11, 101);
    EXPECT_EQ(window.sellList()->topLevelItemCount(), 2);
}

TEST_F(BrokerListTest, OtherBoardsHideItAndTheSameCommodityAsksNothing)
{
    QWidget owner;
    auto window = std::make_unique<Dlg_DQqtebs>(app, &dataCentre, &owner);
    window->SetSymbol(101);
    window->SetSymbol(101);
    EXPECT_EQ(dataCentre.registered, std::vector<std::int64_t>{101});
    window->SetSymbol(202);
    EXPECT_FALSE(window->isVisible());
    // Moving to 202 closes 101 first, yet 202 stays registered although the window is hidden.
    EXPECT_EQ(dataCentre.closed, std::vector<std::int64_t>{101});
    EXPECT_EQ(window->registration(), 202);

    // A refused registration leaves what is shown as it was.
    window->SetSymbol(101);
    const QString title = window->windowTitle();
    // The data centre answers 0 for 999, so the window keeps the title and rows of 101 but holds
    // no registration.
    window->SetSymbol(999);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_EQ(window->buyList()->topLevelItemCount(), 2);
    EXPECT_EQ(window->registration(), 0);

    // Registers 101 again after the refusal. The closes noted so far are then cleared, so the
    // single 101 left at the end can only come from the destructor.
    window->SetSymbol(101);
    dataCentre.closed.clear();
    window.reset();
    EXPECT_EQ(dataCentre.closed, std::vector<std::int64_t>{101}) << "the registration goes with the window";
}

} // namespace
