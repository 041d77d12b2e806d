// The easy quote board inside a chart control: paging, clicks on the buttons, price colours
// and skins, with tiles filled from a table of values.
#include "plotrix/control/plotrixctrl.h"
#include "plotrix/easyquote/easyquoteaux.h"
#include "plotrix/skinedit/def_skin_edit_dlg.h"

#include "plotrix/common/colfontfile.h"
#include "plotrix/common/quotetext.h"
#include "plotrix/common/skinpayload.h"
#include "plotrix/common/tests/live_market.h"
#include "plotrix/common/tests/map_source.h"

#include "platform/tests/gui_test_app.h"
#include "platform/tests/image_probe.h"
#include "platform/tests/paint_probe.h"

#include <QFile>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace plotrix;
using platform::Variant;

namespace {

using plotrixtest::MapSource;

// Holds a control in easy quote mode, fills its board without a quote server and records the item
// check events it fires. Tests reach the board directly through engine() or through an Aux object
// attached by the control's handle.
class EasyQuoteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::testing::ensureGuiApp();
        ctrl.resize(400, 600);
        // The application type is chosen before any test runs, since engine() dereferences the
        // control's board pointer without a check.
        ctrl.SetAppType(CPlotrixCtrl::kEasyQuote);
        events.on(plotrixctrl::event::kItemCheck, [this](platform::Args a) {
            checks.push_back({a[0].toInt64(), a[1].toDouble(), int(a[2].toInt64())});
        });
        ctrl.advise(&events);
    }
    EasyQuoteEngine& engine() { return *ctrl.easyQuote(); }
    // n tiles, symbol handles 100, 101, ... and registrations 1000 - 10 i (so the index sorts).
    void fill(int n)
    {
        // Registrations run 1000, 990, 980, opposite to the tile order, so a lookup that took one
        // order for the other would fail. RebuildIndex follows once all tiles are in.
        for (int i = 0; i < n; ++i)
            engine().AddTile(100 + i, 1000 - 10 * i);
        engine().RebuildIndex();
        for (int i = 0; i < n; ++i) {
            MapSource src;
            src.texts = {{331, u"2330"}, {0, u"Demo"}};
            // Bid (6) and ask (7) rise by one with the tile index, so a price tells which tile it
            // came from: tile 1 has 12.9 and 13.0.
            src.values = {{2, 12.5}, {3, 11.0}, {6, 11.9 + i}, {7, 12.0 + i}, {5, 12.0}};
            engine().tile(i).Update(src, [](CellSource& s) { s.decimals = 2; });
        }
        engine().SetFirst(0, false);
    }
    // Lists the visible tiles by index, not by their place on screen: a page running 5, 0, 1, 2
    // comes back as 0, 1, 2, 5.
    std::vector<int> shown()
    {
        std::vector<int> out;
        for (int i = 0; i < engine().count(); ++i)
            if (engine().tile(i).visible)
                out.push_back(i);
        return out;
    }
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), ctrl.mapToGlobal(QPointF(at)), button, button, Qt::NoModifier);
        // sendEvent delivers the press before it returns, so a test can look at the recorded
        // checks right after.
        QCoreApplication::sendEvent(&ctrl, &e);
    }
    struct Check {
        int64_t hInfo;
        double price;
        int field;
    };
    CPlotrixCtrl ctrl;
    platform::EventSinkMap events;
    std::vector<Check> checks;
};

} // namespace

// Covers both paging cases: three tiles on a page of five, where the first tile cannot move, and
// six tiles on a page of four, where it wraps at both ends.
TEST_F(EasyQuoteTest, PagingKeepsASmallBoardStillAndWrapsALargeOne)
{
    CEasyQuoteAux aux;
    aux.PutOcxHandle(ctrl.GetHandle());
    fill(3);
    aux.SetPageSize(5);
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2})) << "the page ends after the last tile";
    aux.Next();
    EXPECT_EQ(aux.GetFirstIndex(), 0);
    aux.Previous();
    EXPECT_EQ(aux.GetFirstIndex(), 0);

    EasyQuoteEngine& e = engine();
    // The added tiles get no values, as paging depends on their number alone. Their registrations
    // lie above the earlier ones, so the index has to be rebuilt.
    for (int i = 3; i < 6; ++i)
        e.AddTile(100 + i, 2000 + i);
    e.RebuildIndex();
    aux.SetPageSize(4); // six tiles, four a page
    aux.Previous();
    EXPECT_EQ(aux.GetFirstIndex(), 5) << "back from the first goes to the last";
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 5})) << "the page runs on with the first tiles";
    EXPECT_EQ(e.tile(0).rect().top(), e.tile(0).size().height()) << "tile 0 stands in the second row";
    aux.Next();
    EXPECT_EQ(aux.GetFirstIndex(), 0) << "on from the last wraps to the first";
    // A page from tile 4 runs 4, 5, 0, 1.
    aux.PutFirstIndex(4);
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 4, 5}));

    // The wheel pages one tile a notch; smaller turns do nothing.
    auto wheel = [&](int delta) {
        QWheelEvent w(QPointF(10, 10), ctrl.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&ctrl, &w);
    };
    // One notch is 120, so 119 leaves the first tile at 4. The 240 arrives as a single event and
    // moves on by one tile only, to 5; -120 then goes back to 4.
    wheel(119);
    EXPECT_EQ(aux.GetFirstIndex(), 4);
    wheel(240);
    EXPECT_EQ(aux.GetFirstIndex(), 5);
    wheel(-120);
    EXPECT_EQ(aux.GetFirstIndex(), 4);

    // Starting from -1 shows that both outputs are really written. The extent is one tile wide and
    // as many tiles high as the page size.
    int32_t cx = -1, cy = -1;
    aux.GetSize(&cx, &cy);
    EXPECT_EQ(cx, e.tile(0).size().width());
    EXPECT_EQ(cy, e.tile(0).size().height() * 4);
    EXPECT_EQ(aux.GetCount(), 6);
}

TEST_F(EasyQuoteTest, ButtonClicksFireTheBidOrTheAskAndNothingElse)
{
    fill(2);
    engine().setPageSize(2);
    engine().SetFirst(0, false);
    const QRect b = engine().tile(1).buttons();
    // Half the width from the left edge is the first column of the ask; the column before it still
    // belongs to the bid.
    const int middle = b.left() + (b.width()) / 2;
    struct Case {
        QPoint at;
        int field; // 0: no event
    };
    const Case cases[] = {
        {{b.left() + 3, b.center().y()}, 6},
        {{middle - 1, b.center().y()}, 6},
        {{middle, b.center().y()}, 7}, // the middle column is the ask's
        {{b.right() - 2, b.center().y()}, 7},
        {{b.left(), b.center().y()}, 0},    // on the frame
        {{b.left() + 3, b.top()}, 0},       // on the frame
        {{b.left() + 3, b.top() - 4}, 0},   // above the buttons
    };
    for (const Case& c : cases) {
        checks.clear();
        press(c.at);
        if (c.field == 0) {
            EXPECT_TRUE(checks.empty()) << c.at.x() << "," << c.at.y();
            continue;
        }
        ASSERT_EQ(checks.size(), 1u) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(checks[0].hInfo, 101);
        EXPECT_EQ(checks[0].field, c.field);
        EXPECT_DOUBLE_EQ(checks[0].price, c.field == 6 ? 12.9 : 13.0);
    }
    // Below the page: the row of a tile that is not shown fires nothing.
    checks.clear();
    // With one tile a page, tile 1 is hidden. The press goes to the point where its bid button was
    // a moment ago, so a hit test that ignored visibility would fire.
    engine().setPageSize(1);
    engine().SetFirst(0, false);
    press({b.left() + 3, b.center().y()});
    EXPECT_TRUE(checks.empty());
}

TEST_F(EasyQuoteTest, PricesAreColouredAgainstTheReference)
{
    fill(1);
    EasyQuote& t = engine().tile(0);
    struct Case {
        double reference, value;
        int colour;
    };
    // Rise, fall and equal are tried against 12. A reference of 0 or NaN gives the plain colour
    // whatever the value, so 12.5 is no rise against 0 and -1 is no fall.
    const Case cases[] = {{12, 12.5, EasyQuote::kRiseText}, {12, 11, EasyQuote::kFallText},
                          {12, 12, EasyQuote::kPlainText},  {0, 12.5, EasyQuote::kPlainText},
                          {0, -1, EasyQuote::kPlainText},   {std::nan(""), 5, EasyQuote::kPlainText}};
    for (const Case& c : cases) {
        t.items[EasyQuote::kReference].value.price = c.reference;
        // Colours are compared, not roles, so this tells the cases apart only while the tile's
        // three text colours differ.
        EXPECT_EQ(t.priceColor(c.value), t.colors[size_t(c.colour)]) << c.reference << " " << c.value;
    }

    // Drawn: with a reference of 0 the high (above 0) is in the plain colour, with 12 in red.
    auto highInk = [&](double reference) {
        t.items[EasyQuote::kReference].value.price = reference;
        // Setting the reference draws nothing by itself; the redraw brings the shared bitmap up to
        // date before it is probed.
        engine().RedrawTile(0, false);
        // The upper left quarter of the inner area, between the title and the buttons.
        const QRect& b = t.buttons();
        // Skips the two title rows of the tile's six and two pixels more: a tile 120 high gives 42
        // below its top. The probed area stops short of the buttons, so their colours cannot count
        // as ink of the high.
        const int innerTop = t.rect().top() + 2 * (t.rect().height() / 6) + 2;
        const QRect upperLeft(b.left(), innerTop, b.width() / 2, b.top() - innerTop - 1);
        return platform::testing::colourBounds(engine().bitmap().convertToFormat(QImage::Format_RGB32), upperLeft,
                                               platform::rgb(255, 0, 0), 60);
    };
    EXPECT_TRUE(highInk(0).isEmpty());
    EXPECT_FALSE(highInk(12).isEmpty());
}

TEST_F(EasyQuoteTest, SkinsRoundTripAndShortOnesAreRefused)
{
    const QString dir = plotrixtest::scratchPath("easyquote");
    QDir().mkpath(dir);
    CEasyQuoteAux aux;
    aux.PutOcxHandle(ctrl.GetHandle());
    const std::u16string path = (dir + "/skin.dat").toStdU16String();
    EXPECT_FALSE(aux.SaveColFont(path)) << "no tiles, nothing to save";
    fill(2);
    // Tile 0 is changed because the board's skin is the first tile's. Colour 13 is overwritten
    // again after saving, so only a real load can bring back 1, 2, 3.
    engine().tile(0).colors[13] = platform::rgb(1, 2, 3);
    engine().tile(0).fonts[0].lfHeight = 22;
    ASSERT_TRUE(aux.SaveColFont(path));
    engine().tile(0).colors[13] = platform::rgb(9, 9, 9);
    ASSERT_TRUE(aux.LoadColFont(path));
    EXPECT_EQ(engine().tile(0).colors[13], platform::rgb(1, 2, 3));
    // Loading must also renew the board font from the skin's font, not just store it in the tile.
    EXPECT_EQ(engine().boardFont().pixelSize(), platform::toQFont(engine().tile(0).fonts[0]).pixelSize());

    struct Case {
        const char* name;
        int colours, fonts;
    };
    // Each case misses one requirement: 14 colours is one short of 15, and the other has enough
    // colours but no font. Colour 13 is the last of the 14, so even a partly applied short skin
    // would show in the check below.
    for (const Case& c : {Case{"14 colours", 14, 1}, Case{"no font", 15, 0}}) {
        const std::vector<platform::COLORREF> colours(size_t(c.colours), platform::rgb(7, 7, 7));
        const std::vector<platform::LOGFONTW> fonts(size_t(c.fonts), PanelFont(30));
        const std::u16string bad = (dir + "/" + c.name + ".dat").toStdU16String();
        ASSERT_TRUE(ColFontFile::Save(bad, ColourFontPayload(colours, fonts)));
        EXPECT_FALSE(aux.LoadColFont(bad)) << c.name;
        EXPECT_EQ(engine().tile(0).colors[13], platform::rgb(1, 2, 3)) << c.name;
    }
    EXPECT_FALSE(aux.LoadColFont((dir + "/missing.dat").toStdU16String()));
}

TEST_F(EasyQuoteTest, EditSkinTakesTheEditedColoursOnOkOnly)
{
    CEasyQuoteAux aux;
    aux.PutOcxHandle(ctrl.GetHandle());
    fill(2);
    const auto before = engine().tile(0).colors;
    constexpr platform::COLORREF kEdited = platform::rgb(30, 60, 90);
    const auto edit = [&](bool ok) {
        return [ok](Dlg_DefSkinEdit& dlg) {
            dlg.choosers.color = [](QWidget*, platform::COLORREF& c) { return c = kEdited, true; };
            dlg.colorList()->clearSelection();
            dlg.colorList()->item(0)->setSelected(true);
            dlg.ChangeColor();
            return int(ok ? QDialog::Accepted : QDialog::Rejected);
        };
    };
    // The cancelled run comes first, so the board still has its untouched colours to compare with.
    aux.EditSkinWith(0, edit(false));
    EXPECT_EQ(engine().tile(0).colors, before);
    aux.EditSkinWith(0, edit(true));
    EXPECT_EQ(engine().tile(0).colors[0], kEdited);
    // The other 14 colours must come through the round trip unchanged.
    EXPECT_TRUE(std::equal(before.begin() + 1, before.end(), engine().tile(0).colors.begin() + 1));
    EXPECT_FALSE(QFile::exists(QStringLiteral("EasyQuoteAuxEditSkin.tmp"))) << "no file in the current folder";
    // Without tiles no editor opens.
    CEasyQuoteAux empty;
    // This object was never given a control, so its engine is null and EditSkinWith returns before
    // it calls the editor function.
    empty.EditSkinWith(0, [](Dlg_DefSkinEdit&) -> int {
        ADD_FAILURE() << "no editor without tiles";
        return QDialog::Rejected;
    });
}

TEST_F(EasyQuoteTest, TheDispatchInterfaceReadsTheButtonStyleAsFalse)
{
    CEasyQuoteAux aux;
    aux.put(plotrix::easyquoteaux::kOcxHandle, Variant(ctrl.GetHandle()));
    EXPECT_EQ(aux.get(plotrix::easyquoteaux::kOcxHandle).toInt64(), ctrl.GetHandle());
    fill(2);
    // Reading the property cannot confirm a write, since it gives false after either value. The
    // style is therefore checked on the tiles, which the engine passes it to.
    aux.put(plotrix::easyquoteaux::kTypeQuote, Variant(false));
    EXPECT_FALSE(aux.get(plotrix::easyquoteaux::kTypeQuote).toBool());
    EXPECT_FALSE(engine().tile(1).flatButtons) << "raised buttons now";
    aux.put(plotrix::easyquoteaux::kTypeQuote, Variant(true));
    EXPECT_FALSE(aux.get(plotrix::easyquoteaux::kTypeQuote).toBool());
    EXPECT_TRUE(engine().tile(0).flatButtons);
    EXPECT_EQ(aux.get(plotrix::easyquoteaux::kCount).toInt64(), 2);
}

TEST_F(EasyQuoteTest, AnUpdateRepaintsOnlyItsTile)
{
    fill(3);
    engine().setPageSize(3);
    ctrl.show();
    engine().SetFirst(0, true);
    platform::testing::PaintProbe probe(&ctrl);
    // Lets the paints caused by showing and paging the board finish first, so that the probe sees
    // the one tile's repaint alone.
    probe.settle();
    MapSource src;
    // Among the prices only the value under 2 differs from what fill gave tile 1, 13.5 for 12.5;
    // one changed price is enough for Update to return true.
    src.values = {{2, 13.5}, {3, 11.0}, {6, 12.9}, {7, 13.0}, {5, 12.0}};
    ASSERT_TRUE(engine().tile(1).Update(src, [](CellSource& s) { s.decimals = 2; }));
    // Update only stores values, so the redraw is a separate step, as in ItemChange. The painted
    // region must then equal the tile's rectangle exactly, neither the whole board nor a part of
    // the tile.
    engine().RedrawTile(1, true);
    platform::testing::PaintProbe::flush();
    ASSERT_FALSE(probe.regions.empty());
    EXPECT_EQ(probe.painted(), QRegion(engine().tile(1).rect()));
    EXPECT_FALSE(engine().tile(1).Update(src, [](CellSource& s) { s.decimals = 2; })) << "nothing changed";
}
