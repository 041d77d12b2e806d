#pragma once
// QuickListCtrl: the price ladder. Column 2 holds the price levels, columns 0 and 4 the texts
// beside them (the working orders of each side), columns 1 and 3 the click cells of the two
// sides. The ladder keeps the texts of columns 0, 2 and 4 itself, so a quote refreshes one
// price level by changing those texts: each change repaints only its own cell, and a full
// repaint draws the same from the kept texts. The row of the last price carries a marker bar;
// in cell mode the cell under the pointer can be highlighted. The wheel and the Up and Down
// keys do not move the list: they become line requests to the owner (signals lineUp and
// lineDown, and WM_QL_LINEUP and WM_QL_LINEDOWN sent to the window it reports to).
//
// A kept text that holds a line break (the two characters TAB LF) is drawn from the top of its
// cell in the small font; any other text on one line in the main font.

#include "basic/controls/kt_listctrl.h"

#include <QFont>
#include <QString>

#include <vector>

namespace basic {

class QuickListCtrl : public KtListCtrl {
    Q_OBJECT
public:
    // The break of a two-line side text.
    static inline const QString kLineBreak = QStringLiteral("\t\n");
    // Fills of a selected row's side click cells (columns 1 and 3).
    static constexpr COLORREF kSelectedBuyCell = 0xF0D8C6;
    static constexpr COLORREF kSelectedSellCell = 0xFFCCFF;
    static constexpr int kMarkerHeight = 5;

    explicit QuickListCtrl(QWidget* parent = nullptr);
    ~QuickListCtrl() override;

    void SetCaption(const QString& text);
    // Keeps a text of column 2 (the price of `row`) or of a side column and repaints the cells
    // it changes. A side text goes to the next row without one while the side has fewer texts
    // than there are prices; once every row has one, it replaces the text of the row whose
    // price equals m_strMatch (nothing when none does). Other columns keep nothing.
    void DrawCell(int row, int col, const QString& text);
    // Gives a cell with text a solid background that later repaints keep; a cell without text
    // is left alone.
    void FillCell(int row, int col, COLORREF colour);
    // The price kept for a row.
    QString GetButtonText(int row) const;

    // Empties the kept texts; the owner does it before it rebuilds the ladder.
    void ClearTexts();
    const std::vector<QString>& centerTexts() const { return m_CenterTexts; }
    const std::vector<QString>& leftTexts() const { return m_LeftTexts; }
    const std::vector<QString>& rightTexts() const { return m_RightTexts; }

    QFont mainFont() const;
    QFont smallFont() const;

    void DrawItem(const ListDrawItem& item) override;

    bool m_bHoverTrack = false;     // with m_bCellMode: highlight the cell under the pointer
    int m_nHoverCol = -1;
    int m_nHoverRow = -1;
    int m_nSelCol = -1;             // the cell the owner marks as chosen
    int m_nSelRow = -1;
    bool m_bCellMode = false;       // rows are never drawn selected and carry no marker bar
    bool m_bMultiLineSides = false; // the cell texts of columns 0 and 4 may run over two lines
    COLORREF m_crSelect = platform::rgb(255, 255, 200);
    QString m_strCaption;           // the price whose row carries the marker bar
    QString m_strMatch;             // the price whose row takes the next side text
    bool m_bSmallFonts = true;      // the smaller of the two font sets

    // Where the line requests go; none: the parent's own window (platform::parentWindowOf).
    platform::HWND parentWindow = nullptr;

signals:
    void lineUp();
    void lineDown();

protected:
    bool IsPressable(const _KTLCITEMTYPE& cell) const override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Draws a kept text of column 0, 2 or 4 by its line rule.
    void drawKeptText(platform::Dc& dc, const QRect& cell, int row, int col, unsigned format) const;
    void drawMarker(platform::Dc& dc, const QRect& cell, int row) const;
    void drawCellColumn(platform::Dc& dc, int row, int col, const QRect& cell, bool selected);
    void trackHover(QPoint at);
    std::vector<QString>* sideTexts(int col);
    const std::vector<QString>* sideTexts(int col) const;

    std::vector<QString> m_CenterTexts;
    std::vector<QString> m_LeftTexts;
    std::vector<QString> m_RightTexts;
};

} // namespace basic
