/*
 * Keeps the panes of one chart in a fixed array, one slot per kind bit, and joins them into a
 * K-line group and an intraday group around a master pane each. Create fills the slots,
 * LayoutPanes makes the masters' images and views and passes their addresses to the other panes,
 * and PaintBase then draws each group into its master's image. CopyToScreen and DrawOverlay run on
 * each screen paint after that: the first copies the images, the second draws the pointer's marks
 * over the copy. OverlayRects names the strips those marks cover, so that a pointer move can
 * repaint just them. The panes hold plain addresses into their master, so wiring has to come
 * before painting and be repeated after a new Create.
 */
#include "plotrix/control/chartpanes.h"

#include "plotrix/crosshair/drawquerybar.h"
#include "plotrix/intraday/drawtick.h"
#include "plotrix/intraday/drawtickaxes.h"
#include "plotrix/intraday/drawtickcapbar.h"
#include "plotrix/intraday/drawtickdatebar.h"
#include "plotrix/intraday/drawtickind.h"
#include "plotrix/intraday/drawtickvol.h"
#include "plotrix/intraday/drawtickvolaxes.h"
#include "plotrix/intraday/drawtickwall.h"
#include "plotrix/panes/drawdatebar.h"
#include "plotrix/panes/drawforeg.h"
#include "plotrix/panes/drawind.h"
#include "plotrix/panes/pane_pointer.h"
#include "plotrix/subchart/indicators.h"
#include "quonda/drivers/registration_calls.h"

#include <QPainter>

#include <algorithm>
#include <bit>
#include <utility>

namespace plotrix {

namespace {

using namespace panecmd;

// The order the panes are made in, and the order they are deleted in.
constexpr int32_t kCreateOrder[] = {0x10,  0x40,   0x80,   0x100,  0x200,   0x20,   0x8,    0x400,  0x40000,
                                    0x1000, 0x2000, 0x10000, 0x800, 0x80000, 0x4000, 0x8000, 0x20000};
// Lists the same 17 bits as kCreateOrder in another order; a bit left out here would keep its pane
// alive through Destroy.
constexpr int32_t kDestroyOrder[] = {0x80,   0x40,    0x10,   0x100,   0x20,   0x200,  0x8,    0x400,  0x40000,
                                     0x1000, 0x2000, 0x10000, 0x800, 0x80000, 0x4000, 0x8000, 0x20000};

// The K-line group's panes by what they take of the master.
constexpr int32_t kKLineDrawing[] = {0x10, 0x80, 0x20, 0x200};
// The query pane (0x100) is the one addition to kKLineDrawing: it takes the master's look but not
// its memory image.
constexpr int32_t kKLineShared[] = {0x10, 0x80, 0x20, 0x200, 0x100};
// The intraday group's panes.
constexpr int32_t kTickPanes[] = {0x400, 0x40000, 0x1000, 0x2000, 0x10000, 0x800, 0x80000, 0x4000, 0x8000, 0x20000};
// These panes read the price range of the master, those in kTickVolumes its volume range. The
// caption bar (0x20000) is in neither list and gets no range.
constexpr int32_t kTickRanged[] = {0x400, 0x40000, 0x1000, 0x2000, 0x10000};
constexpr int32_t kTickVolumes[] = {0x800, 0x80000, 0x4000, 0x8000};
// The panes told the chart's kind (K-line or indicator chart) by its line type.
constexpr int32_t kTypedPanes[] = {0x200, 0x100, 0x40000, 0x1000, 0x2000};

// Pixels between the K-line plot's top and the drawing lines' area (the caption strip).
constexpr int kCaptionStrip = 16;

// Turns a kind bit into its array slot: 0x8 has three trailing zeros and gives 0, 0x80000 has
// nineteen and gives 16, the last of the 17 slots. The argument must be a single bit in that
// range, as 0 would give 29, past the array's end.
int slotOf(int32_t bit) { return std::countr_zero(uint32_t(bit)) - 3; }

std::unique_ptr<DrawKLine> makePane(int32_t bit)
{
    switch (bit) {
    case ChartPanes::KLine: return std::make_unique<DrawKLine>();
    case ChartPanes::Foreg: return std::make_unique<DrawForeg>();
    case ChartPanes::Overlay: return std::make_unique<DrawInd>();
    case ChartPanes::SubChart: return std::make_unique<Indicators>();
    case ChartPanes::Query: return std::make_unique<DrawQuerybar>();
    case ChartPanes::DateBar: return std::make_unique<DrawDateBar>();
    case ChartPanes::Tick: return std::make_unique<DrawTick>();
    case ChartPanes::TickInd: return std::make_unique<DrawTickInd>();
    case ChartPanes::TickWall: return std::make_unique<DrawTickWall>();
    case ChartPanes::TickLBar: return std::make_unique<DrawTickLBar>();
    case ChartPanes::TickRBar: return std::make_unique<DrawTickRBar>();
    case ChartPanes::TickDateBar: return std::make_unique<DrawTickDateBar>();
    case ChartPanes::TickVol: return std::make_unique<DrawTickVol>();
    case ChartPanes::TickVolWall: return std::make_unique<DrawTickVolWall>();
    case ChartPanes::TickVolLBar: return std::make_unique<DrawTickVolLBar>();
    case ChartPanes::TickVolRBar: return std::make_unique<DrawTickVolRBar>();
    case ChartPanes::TickCapBar: return std::make_unique<DrawTickCapBar>();
    default: return nullptr; // a kind without a pane class in this build
    }
}

// Gets a member's address from the master and hands it to a pane.
void share(DrawKLine& master, uint32_t get, DrawKLine* to, uint32_t set)
{
    if (to == nullptr)
        return;
    // Starts at 0, so a command that writes nothing hands on 0 and not an undefined value.
    int64_t address = 0;
    master.DoCommand(get, 0, int64_t(reinterpret_cast<intptr_t>(&address)));
    to->DoCommand(set, address, 0);
}

// What a pane takes of its master to look like the rest of the chart.
constexpr std::pair<uint32_t, uint32_t> kLook[] = {{GetView, ShareView},   {GetRange, ShareRange},
                                                   {GetColors, ShareColors}, {GetPens, SharePens},
                                                   {GetBrushes, ShareBrushes}, {GetFonts, ShareFonts}};

// Shares the six entries of kLook. The memory image is not among them, so callers share it
// separately for the panes that draw into it.
void shareLook(DrawKLine& master, DrawKLine* to)
{
    for (auto [get, set] : kLook)
        share(master, get, to, set);
}

// Adds two packed palette entries and halves the sum: 0x202020 and 0x404040 give 0x303030. Without
// a pane or a palette the result is 0.
uint32_t meanBackground(const DrawKLine* pane)
{
    if (pane == nullptr || pane->m_ColList == nullptr)
        return 0;
    const ColorGroups& c = *pane->m_ColList;
    // Entry 3 of the first group and entry 7 of the second are read below, so a shorter palette
    // has to stop here.
    if (c.size() < 2 || c[0].size() < 4 || c[1].size() < 8)
        return 0;
    return (uint32_t(c[0][3]) + uint32_t(c[1][7])) >> 1;
}

} // namespace

ChartPanes::ChartPanes() = default;

ChartPanes::~ChartPanes() { Destroy(); }

// Replaces the whole set, the reference pane included, so a mask of 0 leaves nothing. The volume
// axes are given their price pane after the loop, when the intraday pane is sure to exist if the
// mask asks for it. The new panes share nothing until LayoutPanes runs.
void ChartPanes::Create(int32_t mask)
{
    Destroy();
    for (int32_t bit : kCreateOrder)
        if (mask & bit)
            panes_[size_t(slotOf(bit))] = makePane(bit);
    // The volume axes read the newest minute from the price pane (none without one).
    for (int32_t bit : {TickVolLBar, TickVolRBar})
        if (auto* axis = static_cast<DrawTickVolAxis*>(pane(bit)))
            axis->m_PricePane = tick();
}

void ChartPanes::Destroy()
{
    // The masters own what their groups share; the other panes only point at it.
    for (int32_t bit : kDestroyOrder)
        panes_[size_t(slotOf(bit))].reset();
    reference_.reset();
}

// Accepts exactly one bit between 0x8 and 0x80000, which keeps the slot inside the array. A
// combined mask such as 0x18 gives null, because 0x18 & 0x17 leaves 0x10.
DrawKLine* ChartPanes::pane(int32_t bit) const
{
    if (bit == 0 || (bit & (bit - 1)) != 0 || bit < Tick || bit > TickVolWall)
        return nullptr;
    return panes_[size_t(slotOf(bit))].get();
}

// Looks at the array alone; the reference pane does not count.
bool ChartPanes::any() const
{
    for (const auto& p : panes_)
        if (p)
            return true;
    return false;
}

// The casts in these accessors are unchecked. They hold because makePane puts that very class in
// the slot of that bit, so the two must change together.
DrawForeg* ChartPanes::foreg() const { return static_cast<DrawForeg*>(pane(Foreg)); }
DrawDateBar* ChartPanes::dateBar() const { return static_cast<DrawDateBar*>(pane(DateBar)); }
DrawQuerybar* ChartPanes::querybar() const { return static_cast<DrawQuerybar*>(pane(Query)); }
DrawTick* ChartPanes::tick() const { return static_cast<DrawTick*>(pane(Tick)); }
Indicators* ChartPanes::subChart() const { return static_cast<Indicators*>(pane(SubChart)); }
DrawTickWall* ChartPanes::tickWall() const { return static_cast<DrawTickWall*>(pane(TickWall)); }

// The cast is unchecked here too: kTickPanes may list only bits whose class derives from
// DrawTickBase.
std::vector<DrawTickBase*> ChartPanes::tickPanes() const
{
    std::vector<DrawTickBase*> out;
    for (int32_t bit : kTickPanes)
        if (DrawKLine* p = pane(bit))
            out.push_back(static_cast<DrawTickBase*>(p));
    return out;
}

// Goes through tickPanes(), so the reference pane is not told; without an intraday master nothing
// happens.
void ChartPanes::ShareCurMinute()
{
    if (DrawTick* master = tick())
        for (DrawTickBase* p : tickPanes())
            share(*master, tickcmd::GetCurMinute, p, tickcmd::SetCurMinute);
}

// Wiring comes first because it creates the frame's view, which the lines at the end fill in. It
// can run again for a new size, and each run is counted in layoutRuns_.
void ChartPanes::LayoutPanes(const RectL& client)
{
    ++layoutRuns_;
    wireKLineGroup();
    wireTickGroup(client);

    // The first number is 5 with a K-line pane and 19 with a sub-chart, which wins when both
    // exist; an intraday chart alone sends 0. The panes get the address of this local array, which
    // is valid only until the function returns.
    int32_t paneType[2] = {0, 0};
    if (kline())
        paneType[0] = 5;
    if (pane(SubChart))
        paneType[0] = 19;
    for (int32_t bit : kTypedPanes)
        if (DrawKLine* p = pane(bit))
            p->DoCommand(SetLineType, int64_t(reinterpret_cast<intptr_t>(paneType)), 0);

    if (DrawForeg* f = foreg(); f && f->m_View) {
        f->m_View->PaneRect = client;
        f->m_View->PlotRect = client;
        f->m_IsOwner = 1;
        f->m_LineType = kline() ? DrawKLine::FrameWithDateLine : DrawKLine::FrameAlone;
        if (DrawDateBar* d = dateBar())
            d->m_LineType = DrawDateBar::Days;
    }
}

// The frame is the master here: without it the group stays unwired, even if other K-line panes
// exist.
void ChartPanes::wireKLineGroup()
{
    DrawForeg* master = foreg();
    if (master == nullptr)
        return;
    // The image and the view have to exist before their addresses are handed out below.
    master->DoCommand(DoCreateMemDc, 0, 0);
    master->DoCommand(DoCreateView, 0, 0);
    for (int32_t bit : kKLineDrawing)
        share(*master, GetMemDc, pane(bit), ShareMemDc);
    for (int32_t bit : kKLineShared)
        shareLook(*master, pane(bit));
    // The sub-chart measures its texts as the frame does.
    if (DrawKLine* sub = pane(SubChart))
        sub->m_TextHeight = master->m_TextHeight;
}

void ChartPanes::wireTickGroup(const RectL& client)
{
    DrawTick* master = tick();
    if (master == nullptr)
        return;
    master->DoCommand(DoCreateMemDc, 0, 0);
    master->DoCommand(DoCreateView, 0, 0);
    for (int32_t bit : kTickPanes) {
        DrawKLine* p = pane(bit);
        share(*master, GetMemDc, p, ShareMemDc);
        share(*master, GetView, p, ShareView);
        share(*master, GetColors, p, ShareColors);
        share(*master, GetPens, p, SharePens);
        // The caption bar takes the master's colours and pens, but neither its brushes nor its
        // fonts.
        if (bit != TickCapBar) {
            share(*master, GetBrushes, p, ShareBrushes);
            share(*master, GetFonts, p, ShareFonts);
        }
    }
    for (int32_t bit : kTickRanged)
        share(*master, GetRange, pane(bit), ShareRange);

    // The grid is reset and laid out before the panes receive its address, so they start with the
    // cells of this client area. The next line uses the grid unchecked and relies on ResetGrid
    // leaving one in place.
    master->ResetGrid();
    master->m_CellGrid->Layout(client);
    for (int32_t bit : kTickPanes)
        share(*master, tickcmd::GetCellGrid, pane(bit), tickcmd::SetCellGrid);
    for (int32_t bit : kTickVolumes)
        share(*master, tickcmd::GetVolRange, pane(bit), tickcmd::SetVolRange);
    // A reference pane that outlives a layout is wired again, so that it follows the master's
    // present image, view and grid.
    if (reference_)
        wireReference();
}

// A second call deletes the earlier reference pane and starts with a new one. If the master has
// not been laid out yet, the next LayoutPanes wires the pane again.
bool ChartPanes::AddReference()
{
    DrawTick* master = tick();
    if (master == nullptr)
        return false;
    reference_ = std::make_unique<DrawTick>();
    wireReference();
    return true;
}

void ChartPanes::DeleteReference() { reference_.reset(); }

// Both the master and the reference pane must exist, as they are used unchecked; the two callers
// see to that.
void ChartPanes::wireReference()
{
    DrawTick* master = tick();
    DrawTick* ref = reference_.get();
    share(*master, GetMemDc, ref, ShareMemDc);
    shareLook(*master, ref);
    share(*master, tickcmd::GetCellGrid, ref, tickcmd::SetCellGrid);
    share(*master, tickcmd::GetVolRange, ref, tickcmd::SetVolRange);
    // These two are copied by value and do not follow the master by themselves. paintTickGroup
    // copies m_ShowLay again at each paint, while m_RefTick is renewed only here.
    ref->m_ShowLay = master->m_ShowLay;
    ref->m_RefTick = master->m_RefTick;
}

// When both bits are set, the intraday value replaces the K-line one, even if it is 0.
uint32_t ChartPanes::GetBkColor(int32_t appType) const
{
    uint32_t colour = 0;
    if (appType & KLine)
        colour = meanBackground(kline());
    if (appType & Tick)
        colour = meanBackground(tick());
    return colour;
}

void ChartPanes::PaintBase(const QRect& client, bool layoutReady, bool referenceOn)
{
    const RectL r = RectL::of(client);
    paintKLineGroup(r, layoutReady);
    paintTickGroup(r, referenceOn);
}

// Draws the panes into the one shared image, so later panes lie over earlier ones: frame, overlay,
// sub-chart, K-line, date bar. The sub-chart is drawn even when the layout is not ready or there
// is no frame.
void ChartPanes::paintKLineGroup(const RectL& client, bool layoutReady)
{
    DrawForeg* master = foreg();
    DrawKLine* overlay = pane(Overlay);
    DrawKLine* sub = pane(SubChart);
    if (layoutReady && master && master->m_View) {
        // Must be read before the next line stores the new rectangle. A height of 0 means the view
        // has had no real size yet, so the ranges are calculated once before the frame adjusts its
        // own; with a height of 600 from an earlier layout or paint this is skipped.
        const bool firstLayout = master->m_View->PaneRect.height() <= 0;
        master->m_View->PaneRect = client;
        if (firstLayout) {
            if (sub)
                sub->CalcRange(true);
            if (kline())
                kline()->CalcRange(true);
            if (overlay)
                overlay->CalcRange(false);
            master->AdjustRange(-1, 1);
        }
        master->DrawPane(true);
        if (overlay)
            overlay->DrawPane(false);
    }
    if (sub)
        sub->DrawPane(false);
    if (!layoutReady || master == nullptr)
        return;
    if (kline())
        kline()->DrawPane(false);
    // Comes after the K-line pane, so the date bar takes m_LastValid as that pane's drawing left
    // it.
    if (DrawDateBar* date = dateBar()) {
        if (kline())
            date->m_LastValid = kline()->m_LastValid;
        date->DrawPane(false);
    }
}

// A missing grid means the group was never wired, and nothing is drawn. The memory image is used
// without a test of its own, relying on wireTickGroup having made both.
void ChartPanes::paintTickGroup(const RectL& client, bool referenceOn)
{
    DrawTick* master = tick();
    if (master == nullptr || master->m_CellGrid == nullptr)
        return;
    if (master->m_View)
        master->m_View->PaneRect = client;
    // Right and bottom serve as width and height, which fits because the client area starts at the
    // origin. The image is sized before any pane draws into it.
    master->m_MemDC->ensureSize(QSize(client.right, client.bottom));
    master->m_CellGrid->Layout(client);
    if (reference_)
        reference_->m_ShowLay = master->m_ShowLay;
    // The wall and axes are drawn with or without minutes, so a chart still waiting for data shows
    // its frame. They come before the price line, which has to lie on top.
    for (int32_t bit : {TickWall, TickLBar, TickRBar, TickDateBar})
        if (DrawKLine* p = pane(bit))
            p->DrawPane(true);
    master->m_IsOwner = 1;
    // Only the price line and the intraday indicator depend on minutes; the volume panes below are
    // drawn either way.
    const bool hasMinutes = master->m_MinData != nullptr && master->m_BarCount > 0;
    if (hasMinutes) {
        master->DrawPane(false);
        if (DrawKLine* ind = pane(TickInd))
            ind->DrawPane(false);
    }
    // The volume wall leads the list so that the volume bars land on top of it. The flag is true
    // for all of these but the volume pane itself.
    for (int32_t bit : {TickVolWall, TickVol, TickVolLBar, TickVolRBar, TickCapBar})
        if (DrawKLine* p = pane(bit))
            p->DrawPane(bit != TickVol);
    // Drawn last, over the finished group, and only when the master holds reference minutes. The
    // tick type is taken over at each paint because the master's may have changed.
    if (reference_ && referenceOn && master->m_RefMinData) {
        reference_->m_TickType = master->m_TickType;
        reference_->DrawMarketLine();
    }
}

// Image and control share their top left corner, so `area` is both source and target. With both
// masters present, the intraday image is drawn second, over the frame's.
void ChartPanes::CopyToScreen(QPainter& screen, const QRect& area) const
{
    for (const DrawKLine* master : {static_cast<const DrawKLine*>(foreg()), static_cast<const DrawKLine*>(tick())})
        if (master && master->m_MemDC)
            screen.drawImage(area.topLeft(), master->m_MemDC->image(), area);
}

// Measured in the painter's units, not in image pixels: an image of 1600 by 1200 at a pixel ratio
// of 2 counts as 800 by 600. The control's paint fills whatever lies outside this area with the
// background.
QRegion ChartPanes::ImageArea() const
{
    QRegion held;
    for (const DrawKLine* master : {static_cast<const DrawKLine*>(foreg()), static_cast<const DrawKLine*>(tick())})
        if (master && master->m_MemDC)
            held += QRect(QPoint(0, 0), master->m_MemDC->image().deviceIndependentSize().toSize());
    return held;
}

void ChartPanes::drawCaptionOver(DrawKLine& pane, platform::Dc& screen)
{
    // In the font of the image it covers: in the window's own font the strip it fills would
    // not cover the glyphs drawn there (taller CJK names), and the two would show through.
    const QFont windowFont = screen.font();
    if (pane.m_MemDC)
        screen.setFont(pane.m_MemDC->dc().font());
    pane.DrawCaption(&screen);
    // Put back so that the marks drawn after the caption keep the window's font.
    screen.setFont(windowFont);
}

// Expects a fresh copy of the images under it. Panes that remember where they last drew a mark
// have that memory cleared first, or they would restore a strip that no longer holds one. The
// K-line marks need the frame; the intraday ones are drawn independently of it.
void ChartPanes::DrawOverlay(platform::Dc& screen, QPoint mouse, bool tickCross)
{
    if (foreg()) {
        if (DrawDateBar* date = dateBar(); date && kline())
            date->DrawCursorDate(screen, false);
        if (auto* overlay = static_cast<DrawInd*>(pane(Overlay)); overlay && overlay->m_View) {
            // Its caption holds the values at the cursor bar: drawn over the copy, not the image.
            drawCaptionOver(*overlay, screen);
            overlay->m_CursorMarkX = -1; // the copy holds no cursor column to put back
            overlay->DrawCursor(mouse.x(), mouse.y(), screen, false);
        }
        // The sub-chart's caption holds the values at the cursor bar, its label the value at
        // the pointer's height.
        if (Indicators* sub = subChart(); sub && sub->m_View) {
            drawCaptionOver(*sub, screen);
            sub->m_CursorLabel = {}; // the copy holds no label to put back
            sub->DrawCursorLabel(screen);
        }
        // Last, as the overlay's marks restore their strips from the image.
        if (DrawQuerybar* q = querybar(); q && q->m_View) {
            q->DrawPane(true); // the copy from the image holds no cross-hair
            if (q->m_View->Length > 0)
                q->DrawCrossHair(screen, mouse.x(), mouse.y());
        }
    }
    drawTickOverlay(screen, mouse, tickCross);
}

// The cross flag reaches the wall alone: without it the labels on the axes and the time strip are
// still drawn. Without a wall or its minutes there are no marks at all.
void ChartPanes::drawTickOverlay(platform::Dc& screen, QPoint mouse, bool cross)
{
    DrawTickWall* wall = tickWall();
    if (wall == nullptr || wall->m_MinData == nullptr)
        return;
    wall->m_AxisCursorX = wall->m_AxisCursorY = -1; // the copy from the image holds no cross
    wall->InvertCursor(mouse.x(), mouse.y(), !cross, screen);
    // With Max equal to Min a height on the axis corresponds to no distinct value, so the label is
    // left out.
    if (auto* right = static_cast<DrawTickRBar*>(pane(TickRBar)); right && right->m_Range &&
                                                                  right->m_Range->Max > right->m_Range->Min)
        right->DrawCursorValue(mouse.y(), screen);
    if (auto* times = static_cast<DrawTickDateBar*>(pane(TickDateBar)); times && times->m_MinData)
        times->DrawCursorTime(screen, mouse.x());
    if (auto* volume = static_cast<DrawTickVolRBar*>(pane(TickVolRBar)))
        volume->DrawCursorValue(mouse.y(), false, screen);
}

// Mixes two kinds of strips: rectangles the panes stored when they last drew a mark, and bands
// worked out from `mouse`. A move therefore needs the strips of the old position as well as the
// new one. The rectangles may overlap or be empty.
std::vector<QRect> ChartPanes::OverlayRects(QPoint mouse) const
{
    std::vector<QRect> rects;
    if (const DrawQuerybar* q = querybar(); q && q->m_CrossLine)
        rects = q->CrossHairRects(mouse.x(), mouse.y());
    if (const DrawDateBar* date = dateBar()) {
        rects.push_back(date->m_DateLabelRect.toQRect());
        rects.push_back(date->m_ValueLabelRect.toQRect());
    }
    // The overlay's caption line and the strips of its marks under the cursor.
    if (const auto* overlay = static_cast<const DrawInd*>(pane(Overlay)); overlay && overlay->m_View) {
        const RectL& plot = overlay->m_View->PlotRect;
        rects.emplace_back(plot.left, plot.top, plot.width(), overlay->m_TextHeight + 4);
        rects.push_back(overlay->m_TopStrip.toQRect());
        rects.push_back(overlay->m_BottomStrip.toQRect());
    }
    // The sub-chart's caption line and its value label, which follows the pointer's height
    // in the column right of the plot.
    if (const Indicators* sub = subChart(); sub && sub->m_View) {
        const _CHARTVIEW& v = *sub->m_View;
        // A text height of 10 is raised to 12 and gives a line of 16, so the label's band below is
        // 32 high, centred on the pointer.
        const int line = std::max(sub->m_TextHeight, 12) + 4;
        rects.emplace_back(v.PlotRect.left, v.PlotRect.top, v.PlotRect.width(), line);
        rects.emplace_back(v.PlotRect.right, mouse.y() - line, std::max(v.PaneRect.right - v.PlotRect.right, 0) + 1,
                           2 * line);
        // The label as last drawn, so that its old place is repainted too.
        rects.push_back(sub->m_CursorLabel.toQRect());
    }
    // The intraday cross and the labels that follow it along the axes and the time strip.
    if (const DrawTick* master = tick(); master && master->m_View && tickWall()) {
        const RectL& pane = master->m_View->PaneRect;
        // Half sizes around the pointer: at x 300 and y 100 the bands run from 76 to 124 across
        // the pane and from 240 to 360 down it.
        constexpr int kLabelBand = 24, kTimeBand = 60;
        rects.emplace_back(pane.left, mouse.y() - kLabelBand, pane.width(), 2 * kLabelBand);
        rects.emplace_back(mouse.x() - kTimeBand, pane.top, 2 * kTimeBand, pane.height());
    }
    return rects;
}

// Tries the intraday cell first and the K-line plot second, so the K-line plot wins when both are
// there. Without a clip the plot itself is used, and without a range Max and Min stay 0.
std::optional<DrawLineGeometry> ChartPanes::Geometry(const RectL* clip, const std::vector<DrawLineBar>& bars) const
{
    std::optional<DrawLineGeometry> g;
    auto fill = [&](const DrawKLine& p, const RectL& rect) {
        g = DrawLineGeometry{};
        g->Rect = rect;
        g->Clip = clip ? *clip : rect;
        g->BarWidth = p.m_View->BarWidth;
        g->StartIndex = p.m_View->StartIndex;
        // The count comes from the pane, not from the size of `bars`, so the caller has to keep
        // the two in step.
        g->Count = p.m_BarCount;
        if (p.m_Range) {
            g->Max = p.m_Range->Max;
            g->Min = p.m_Range->Min;
        }
    };
    const DrawTick* master = tick();
    if (tickWall() && master && master->m_View && master->m_CellGrid)
        if (const std::optional<RectL> cell = master->m_CellGrid->nestedCell(0, 1); cell && !cell->empty())
            fill(*master, *cell);
    if (const DrawKLine* k = kline(); k && k->m_View) {
        // Works on a copy, so the view keeps its own rectangle: a plot top of 20 is sent as 36.
        RectL rect = k->m_View->PlotRect;
        rect.top += kCaptionStrip;
        fill(*k, rect);
    }
    if (!g || g->Count <= 0 || bars.empty())
        return std::nullopt;
    // Only the address is passed on, so the caller's vector must stay alive and must not
    // reallocate while the geometry is in use.
    g->Bars = uint64_t(reinterpret_cast<uintptr_t>(bars.data()));
    return g;
}

// The handles are stored in the panes, so this has to run before Destroy. The K-line pane and the
// sub-chart give up a history and a tick handle each, the intraday and reference panes a tick
// handle alone.
void ChartPanes::CloseRegistrations(const quonda::RegistrationCalls& calls)
{
    for (int32_t bit : {KLine, SubChart})
        if (DrawKLine* p = pane(bit)) {
            calls.CloseHistoryData(p->m_hRegHis);
            calls.CloseHistoryData(p->m_hRegTick);
        }
    for (DrawKLine* p : {static_cast<DrawKLine*>(tick()), static_cast<DrawKLine*>(reference_.get())})
        if (p)
            calls.CloseHistoryData(p->m_hRegTick);
}

} // namespace plotrix
