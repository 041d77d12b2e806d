// Zoom and skin of the order report window: the control rectangles of each step, the limits,
// the host's reset, the list font, and the skins' colours on screen.
#include "report_window_fixture.h"

#include "basic/controls/wn_button.h"

#include "basic/ktregistry.h"
#include "platform/gdi.h"
#include "platform/message_bus.h"
#include "platform/skin_record.h"

#include <QLabel>

#include <map>

using namespace ordaxis;
using namespace ordaxistest;

namespace {

// Checks zoom and skin by comparing the window's control rectangles, fonts and painted pixels
// before and after a change. Each test starts with one stock account and then either calls
// ZoomLayout() directly or sends the bus records the host would send. The zoom tests rely on
// numeric object names to match controls between two snapshots. Some settings must be stored
// before open(), and the chosen skin is read back from the registry after the window is destroyed.
class ReportZoom : public ReportWindowTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, because account() works on what it prepares.
        ReportWindowTest::SetUp();
        account('T', "9A95", "0012345");
    }
    std::map<int, QRect> rectangles()
    {
        std::map<int, QRect> all;
        // Only the window's own children are taken: their geometry is in the window's coordinates,
        // while the inner parts of a combo or list are placed relative to their own parent.
        for (QWidget* w : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            bool ok = false;
            // A control's name is its number, and "-1" converts as well, which is how the account
            // label gets into the table. Names that are not numbers are skipped, and if two
            // controls share a number the later one is kept.
            const int id = w->objectName().toInt(&ok);
            if (ok)
                all[id] = w->geometry();
        }
        return all;
    }
    void hostRecord(std::int32_t type, std::int64_t data = 0) { control->BroadcastBus(type, 0, data); }
    // A skin chosen in the main frame's menu: the record the frame sends.
    void chooseSkin(std::int32_t skin)
    {
        platform::SkinRecord record{skin};
        // The record is a local variable and only its address travels, as an integer. It is valid
        // until the broadcast returns, so a receiver has to copy what it wants to keep.
        control->BroadcastBus(platform::BUS_SKIN, sizeof record, static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(&record)));
    }
    ScopedUiLanguage traditional{"1028"};
};

// A rectangle as (left, top, right, bottom), right and bottom outside it.
struct Edges {
    int l, t, r, b;
    bool operator==(const Edges&) const = default;
};
Edges edges(const QRect& q)
{
    // QRect::right() is left + width - 1, so the outer edge is computed from the width: left 10
    // and width 20 give 30, where right() gives 29.
    return {q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
}
// GoogleTest finds this by its name and argument type, and prints the four edges when a comparison
// fails.
void PrintTo(const Edges& e, std::ostream* os)
{
    *os << '(' << e.l << ", " << e.t << ", " << e.r << ", " << e.b << ')';
}

} // namespace

TEST_F(ReportZoom, EachStepMovesTheControlsByTheirTable)
{
    // What one zoom step adds to each edge. Equal changes on opposite edges move a control, and
    // different ones also change its size.
    struct Move {
        int id, dl, dt, dr, db;
    };
    // Worked through for 203: a step of 3 adds (0, 3, 33, 3), so it moves down by 3, keeps its
    // height and grows 33 wider. A step of -1 takes (0, 1, 11, 1) away again.
    const Move table[] = {
        {203, 0, 1, 11, 1},  {385, 10, 2, 15, 4}, {210, 10, 4, 15, 6}, {542, 10, 6, 15, 8},   {212, 10, 8, 15, 10},
        {243, 0, 2, 5, 4},   {244, 0, 4, 5, 6},   {226, 0, 6, 5, 8},   {240, 0, 8, 5, 10},    {264, 5, 2, 10, 4},
        {239, 5, 4, 10, 6},  {2002, 5, 6, 10, 8}, {245, 5, 8, 10, 10}, {522, 15, 1, 1, 0},    {1369, 15, 1, 1, 0},
        {539, 15, 1, 1, 0},  {541, 0, 2, 16, 10}, {550, 5, 10, 15, 12}, {598, 20, 6, 31, 8},  {645, 12, 1, 15, 1},
        {-1, 0, 0, 1, 1},    {1012, 0, 0, 1, 1},  {1013, 0, 0, 1, 1},
    };
    open();
    // The steps add up, 1 - 1 + 3 = 3, which is the level checked at the end. Each pass takes a
    // new snapshot first, so it is measured from where the previous one stopped.
    for (int step : {1, -1, 3}) {
        SCOPED_TRACE(step);
        const std::map<int, QRect> before = rectangles();
        window->ZoomLayout(step);
        const std::map<int, QRect> after = rectangles();
        for (const Move& m : table) {
            SCOPED_TRACE(m.id);
            ASSERT_TRUE(before.count(m.id));
            const Edges b = edges(before.at(m.id));
            EXPECT_EQ(edges(after.at(m.id)),
                      (Edges{b.l + m.dl * step, b.t + m.dt * step, b.r + m.dr * step, b.b + m.db * step}));
        }
    }
    EXPECT_EQ(window->zoomLevel(), 3);
    // The list font is 15 pixels at level 0 and changes by one pixel per level, so level 3 gives
    // 18 and level -2 gives 13.
    EXPECT_EQ(window->listFont().pixelSize(), 18);
    EXPECT_EQ(window->reportList().font().pixelSize(), 18);
}

TEST_F(ReportZoom, ASavedMinusFiveStartsAtMinusTwoZoomOutStopsThereAndZoomInHasNoLimit)
{
    // Stored before open(), because the window reads its level while it is built.
    KtRegistry(u"Order\\NineDlgConfig").WriteInt(u"DlgSizeIndex", -5);
    open();
    EXPECT_EQ(window->zoomLevel(), -2);
    EXPECT_EQ(window->listFont().pixelSize(), 13);
    const std::map<int, QRect> atMinusTwo = rectangles();
    // Zooming out is tried both ways, by the host's record and by a direct call. At the lower
    // limit neither may change the level or move a control.
    hostRecord(13);
    window->ZoomLayout(-1);
    EXPECT_EQ(window->zoomLevel(), -2);
    EXPECT_EQ(rectangles(), atMinusTwo);
    // Twelve steps up from -2 give 10, with no upper limit in the way.
    for (int i = 0; i < 12; ++i)
        hostRecord(12);
    EXPECT_EQ(window->zoomLevel(), 10);
}

TEST_F(ReportZoom, TheHostsResetAtLevelFourReturnsEveryControl)
{
    open();
    // Shown before the snapshot, so that a first layout on showing cannot be mistaken for an
    // effect of the zoom.
    window->show();   // laid out at its size
    const std::map<int, QRect> start = rectangles();
    for (int i = 0; i < 4; ++i)
        hostRecord(12);
    EXPECT_EQ(window->zoomLevel(), 4);
    EXPECT_NE(rectangles(), start);
    shot("report_window_zoom4.png");
    hostRecord(15);
    EXPECT_EQ(window->zoomLevel(), 0);
    EXPECT_EQ(rectangles(), start);
    EXPECT_EQ(window->listFont().pixelSize(), 15);
}

TEST_F(ReportZoom, SkinRecordsPaintTheBackgroundAndTheTexts)
{
    struct Case {
        int skin;
        platform::COLORREF background;
        bool whiteText;
    };
    // White comes last on purpose of the checks after the loop, which expect the background to be
    // still 0xFFFFFF when an unknown skin arrives.
    const Case cases[] = {{1, 0x341F06, true}, {2, 0x000000, true}, {0, 0xFFFFFF, false}};
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        chooseSkin(c.skin);
        EXPECT_EQ(window->skin(), c.skin);
        EXPECT_EQ(window->background(), c.background);
        EXPECT_EQ(window->filterBox(COrderReportDlg::IDC_FILLED).m_crText, c.whiteText ? 0xFFFFFFu : 0u);
        const QImage image = shot(("report_window_skin" + std::to_string(c.skin) + ".png").c_str());
        // The empty band below the order-kind combo, and the text of the account label.
        const QRect combo = window->control(COrderReportDlg::IDC_ORDER_KIND)->geometry();
        // A COLORREF keeps red in its lowest byte while QRgb keeps blue there, so 0x341F06 must
        // appear on screen as 0x061F34. The mask drops the alpha byte that pixel() returns.
        EXPECT_EQ(image.pixel(combo.left(), combo.bottom() + 20) & 0xFFFFFF,
                  platform::toQColor(c.background).rgb() & 0xFFFFFF);
        QWidget* label = nullptr;
        for (QLabel* l : window->findChildren<QLabel*>())
            if (l->objectName() == "-1")
                label = l;
        ASSERT_NE(label, nullptr);
        int textPixels = 0;
        for (int y = label->y(); y < label->y() + label->height(); ++y)
            for (int x = label->x(); x < label->x() + label->width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                const int lightness = (p.red() + p.green() + p.blue()) / 3;
                // Adds 1 for each pixel that is clearly text. Skin 1's background averages (6 + 31
                // + 52) / 3 = 29, far from 220, and blended edge pixels count for neither side.
                textPixels += c.whiteText ? lightness > 220 : lightness < 40;
            }
        EXPECT_GT(textPixels, 10);
    }
    chooseSkin(7);   // an unknown skin changes nothing else
    EXPECT_EQ(window->background(), 0xFFFFFFu);
    // The size is 0 while the data is 1, which is no address. The window must go by the missing
    // record and not follow the number, so skin() stays 7.
    hostRecord(platform::BUS_SKIN, 1);   // no record: nothing to follow
    EXPECT_EQ(window->skin(), 7);
    EXPECT_EQ(window->background(), 0xFFFFFFu);
    // The chosen number is what the window keeps.
    chooseSkin(2);
    window.reset();
    std::int32_t stored = -1;
    EXPECT_TRUE(KtRegistry(u"Order\\NineDlgConfig").ReadInt(u"SkinType", stored));
    EXPECT_EQ(stored, 2);
}
