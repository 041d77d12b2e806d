/*
 * Paints a price ladder from two sources, the list's own item texts and three lists of kept texts
 * indexed by row. DrawCell and FillCell only store a change and invalidate the cell; DrawItem
 * later paints it through drawCellColumn. Prices must be stored before side texts, because the
 * number of prices decides which row a side text lands in. Mouse events pass through trackHover,
 * which recolours cells with FillCell.
 */
#include "basic/controls/quick_listctrl.h"

#include "basic/controls/control_messages.h"
#include "basic/controls/draw_helpers.h"
#include "platform/dlg_item.h"
#include "platform/logfont.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace basic {

using platform::Dc;
using platform::SysColor;
namespace dt = platform::dt;

namespace {

// The four fonts of the two sets: Arial, regular weight, by cell height.
QFont ladderFont(int height)
{
    platform::LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWeight = 400;
    lf.lfCharSet = 100;
    platform::setFaceName(lf, QStringLiteral("arial"));
    return platform::toQFont(lf);
}

const QFont& cachedFont(bool smallSet, bool small)
{
    // Made once: a full ladder repaint would otherwise build a font per cell.
    static const QFont fonts[2][2] = {{ladderFont(24), ladderFont(22)}, {ladderFont(18), ladderFont(16)}};
    return fonts[smallSet ? 1 : 0][small ? 1 : 0];
}

bool isCell(const KtListCtrl& list, int row, int col)
{
    return row >= 0 && col >= 0 && row < list.GetItemCount() && col < list.GetColumnCount();
}

} // namespace

QuickListCtrl::QuickListCtrl(QWidget* parent) : KtListCtrl(parent)
{
    // Without tracking, Qt reports moves only while a button is held, and the hover highlight
    // would not follow the pointer.
    viewport()->setMouseTracking(true);
    const auto send = [this](platform::UINT message) {
        // The receiver is looked up at each send, so parentWindow may be set or changed after
        // construction.
        platform::sendMessage(platform::parentWindowOf(this, parentWindow), message);
    };
    connect(this, &QuickListCtrl::lineUp, this, [send] { send(WM_QL_LINEUP); });
    connect(this, &QuickListCtrl::lineDown, this, [send] { send(WM_QL_LINEDOWN); });
}

QuickListCtrl::~QuickListCtrl() = default;

QFont QuickListCtrl::mainFont() const { return cachedFont(m_bSmallFonts, false); }
QFont QuickListCtrl::smallFont() const { return cachedFont(m_bSmallFonts, true); }

void QuickListCtrl::SetCaption(const QString& text)
{
    if (text == m_strCaption)
        return;
    m_strCaption = text;
    if (!m_bCellMode)
        invalidateCells(-1, 2);  // the marker moves with the caption
}

std::vector<QString>* QuickListCtrl::sideTexts(int col)
{
    return col == 0 ? &m_LeftTexts : (col == 4 ? &m_RightTexts : nullptr);
}

const std::vector<QString>* QuickListCtrl::sideTexts(int col) const
{
    return col == 0 ? &m_LeftTexts : (col == 4 ? &m_RightTexts : nullptr);
}

void QuickListCtrl::DrawCell(int row, int col, const QString& text)
{
    if (!isCell(*this, row, col))
        return;
    if (col == 2) {
        // Rows skipped over get empty prices: a price for row 5 when 3 are kept makes the list 6
        // long. The empty ones count as prices when side texts are placed.
        if (int(m_CenterTexts.size()) <= row)
            m_CenterTexts.resize(std::size_t(row) + 1);
        m_CenterTexts[std::size_t(row)] = text;
        InvalidateCell(2, row);
        return;
    }
    std::vector<QString>* side = sideTexts(col);
    if (!side)
        return;
    // For a side column `row` only has to name a valid cell; it does not choose the place. With 10
    // prices and 3 texts on this side, the new text goes to row 3. A side list never grows past
    // m_CenterTexts, and ClearTexts empties all three together, so the loop below stays within the
    // prices.
    if (side->size() < m_CenterTexts.size()) {
        side->push_back(text);
        InvalidateCell(col, int(side->size()) - 1);
        return;
    }
    // Every level has its side text: the new one goes to the row of the matching price.
    for (std::size_t i = 0; i < side->size(); ++i)
        if (m_CenterTexts[i] == m_strMatch) {
            (*side)[i] = text;
            // Only the first matching row changes when a price occurs twice.
            InvalidateCell(col, int(i));
            return;
        }
}

void QuickListCtrl::FillCell(int row, int col, COLORREF colour)
{
    // The text tested here is the list item's own; a kept text alone does not count.
    _KTLCITEMTYPE* cell = GetCell(row, col, true);
    if (!cell || GetItemText(row, col).isEmpty())
        return;
    cell->backTop = cell->backBottom = colour;
    // InvalidateCell takes the column first, unlike GetCell.
    InvalidateCell(col, row);
}

QString QuickListCtrl::GetButtonText(int row) const
{
    return row >= 0 && row < int(m_CenterTexts.size()) ? m_CenterTexts[std::size_t(row)] : QString();
}

void QuickListCtrl::ClearTexts()
{
    m_CenterTexts.clear();
    m_LeftTexts.clear();
    m_RightTexts.clear();
    for (int col : {0, 2, 4})
        invalidateCells(-1, col);
}

void QuickListCtrl::drawKeptText(Dc& dc, const QRect& cell, int row, int col, unsigned format) const
{
    const std::vector<QString>* texts = col == 2 ? &m_CenterTexts : sideTexts(col);
    if (!texts || row >= int(texts->size()))
        return;
    const QString& text = (*texts)[std::size_t(row)];
    if (text.isEmpty())
        return;
    if (col == 2) {
        dc.drawText(text, cell, format);
        return;
    }
    if (!text.contains(kLineBreak)) {
        dc.drawText(text, cell, dt::SingleLine | dt::VCenter | dt::Left);
        return;
    }
    dc.setFont(smallFont());
    QString lines = text;
    lines.replace(kLineBreak, QStringLiteral("\n"));
    dc.drawText(lines, cell, dt::Left);  // from the top, one line per break
    // drawCellColumn may draw the item text next and expects the main font.
    dc.setFont(mainFont());
}

void QuickListCtrl::drawMarker(Dc& dc, const QRect& cell, int row) const
{
    if (m_bCellMode || m_strCaption.isEmpty())
        return;
    // Either source of the price may match. QRect::bottom() is the last pixel row inside the cell,
    // hence the + 1: a cell covering y 0 to 19 gets its bar at 15 to 19.
    if (GetItemText(row, 2) == m_strCaption || GetButtonText(row) == m_strCaption)
        dc.fillSolidRect(QRect(cell.left(), cell.bottom() + 1 - kMarkerHeight, cell.width(), kMarkerHeight),
                         colour(SysColor::WindowText));
}

// Draws one cell in layers: background, kept text, item text, then the marker on top. A button
// cell is left to DrawHeaderCell and gets neither kept text nor marker. In a selected row the
// colours stored for other cells are ignored, so the selection fill stays visible.
void QuickListCtrl::drawCellColumn(Dc& dc, int row, int col, const QRect& cell, bool selected)
{
    dc.setTextColor(colour(selected ? SysColor::HighlightText : SysColor::WindowText));
    dc.setFont(mainFont());
    const _KTLCITEMTYPE* style = GetCellInfo(row, col, false);
    if (selected)
        dc.fillSolidRect(cell, col == 1 ? kSelectedBuyCell : (col == 3 ? kSelectedSellCell : m_crSelect));
    const QString itemText = GetItemText(row, col);
    if (style && style->flags == cellflag::Button) {
        DrawHeaderCell(dc, cell, itemText, style->flags, style->pressState, dt::SingleLine | dt::VCenter | dt::Center,
                       this);
        return;
    }
    if (style && !selected) {
        if (style->backTop != platform::CLR_NONE)
            FillGradientV(cell, dc, style->backTop, style->backBottom);
        if (style->textColor != platform::CLR_NONE)
            dc.setTextColor(style->textColor);
    }
    drawKeptText(dc, cell, row, col, columnFormat(col));
    if (!itemText.isEmpty()) {
        if (!selected && m_bMultiLineSides && (col == 0 || col == 4)) {
            dc.setFont(smallFont());
            dc.drawText(itemText, cell, dt::Left);
            dc.setFont(mainFont());
        } else {
            dc.drawText(itemText, cell, selected ? columnFormat(col) : dt::SingleLine | dt::VCenter | dt::Left);
        }
    }
    if (col == 2)
        drawMarker(dc, cell, row);
}

void QuickListCtrl::DrawItem(const ListDrawItem& item)
{
    Dc& dc = *item.dc;
    const int row = item.itemID;
    QPainter& painter = dc.painter();
    // Without a clip the whole row is drawn; with one, cells outside it are skipped, so a change
    // to one cell does not redraw its neighbours.
    const QRect clip = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : item.rcItem;
    const bool selected = !m_bCellMode && (item.itemState & ListDrawItem::StateSelected)
        && (item.itemAction & (ListDrawItem::DrawEntire | ListDrawItem::Select));
    if (!(item.itemAction & ListDrawItem::DrawEntire) && !selected)
        return;
    dc.setBkMode(platform::BkMode::Transparent);
    // The one-pixel gaps between the cells stay in the window colour.
    if (item.itemAction & ListDrawItem::DrawEntire)
        dc.fillSolidRect(item.rcItem & clip, colour(SysColor::Window));
    for (int c = 0; c < GetColumnCount(); ++c) {
        const QRect cell = GetSubItemRect(row, c).adjusted(1, 1, -1, -1);
        if (cell.intersects(clip))
            drawCellColumn(dc, row, c, cell, selected);
    }
}

bool QuickListCtrl::IsPressable(const _KTLCITEMTYPE& cell) const { return cell.flags == cellflag::Button; }

void QuickListCtrl::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // One request per event whatever its size: a delta of 240 asks for one line, as 120 does.
    if (delta > 0)
        emit lineUp();
    else if (delta < 0)
        emit lineDown();
    KtListCtrl::wheelEvent(event);
}

void QuickListCtrl::keyPressEvent(QKeyEvent* event)
{
    // No key moves the ladder's own selection: the owner moves the prices.
    if (event->key() == Qt::Key_Up)
        emit lineUp();
    else if (event->key() == Qt::Key_Down)
        emit lineDown();
    // Accepted and not passed to the base class, so no key reaches the list's own handling or,
    // through Qt, the parent widget.
    event->accept();
}

void QuickListCtrl::trackHover(QPoint at)
{
    if (!m_bHoverTrack || !m_bCellMode)
        return;
    int row = -1, col = -1;
    SubItemHitTest(at, row, col);
    // Staying in the same cell changes nothing, which saves a repaint for each mouse move. Outside
    // the cells the last highlight stays.
    if (row < 0 || col < 0 || (row == m_nHoverRow && col == m_nHoverCol))
        return;
    if (m_nHoverRow >= 0 && m_nHoverCol >= 0) {
        // The cell being left is recoloured first: the owner's chosen cell gets the highlight
        // colour back, another one the window colour.
        const bool chosen = m_nHoverRow == m_nSelRow && m_nHoverCol == m_nSelCol;
        FillCell(m_nHoverRow, m_nHoverCol, colour(chosen ? SysColor::Highlight : SysColor::Window));
    }
    FillCell(row, col, colour(SysColor::GrayText));
    m_nHoverRow = row;
    m_nHoverCol = col;
}

void QuickListCtrl::mouseMoveEvent(QMouseEvent* event)
{
    trackHover(event->position().toPoint());
    KtListCtrl::mouseMoveEvent(event);
}

void QuickListCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    trackHover(event->position().toPoint());
    KtListCtrl::mouseReleaseEvent(event);
}

} // namespace basic
