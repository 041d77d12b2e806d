#pragma once
// KtOPTSelList: the option picker of a chart control, a grid with one row per strike and, for
// every settlement series of an option class, a call column left of the strike column and a
// put column right of it. A cell shows a raised box where the option exists; a click on a box
// hands that option's symbol handle to `symbolChange`. The grid shows no prices.
//
// Columns are 3 "W" wide. The call side lists the series from the last (far left) to the
// first (next to the strikes), the put side from the first to the last, so each series
// mirrors around the strike column. The two header rows are painted by the holder on the
// control, above this list.

#include "plotrix/common/rowlistview.h"

#include "basic/langtext.h"
#include "platform/gdi.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace plotrix {

class KtOPTSelList : public RowListView {
public:
    static constexpr int kControlId = 0xFF01;
    static constexpr int kColorCount = 17;
    enum Text { kStrikeText = 0, kCallText = 1, kPutText = 2, kEmptyText = 3 };

    // One option of the class: its symbol handle, strike, series key and side.
    struct Option {
        int64_t hInfo = 0;
        double strike = 0;
        int32_t seriesKey = 0;
        bool put = false;
    };

    explicit KtOPTSelList(QWidget* parent);

    std::function<void(int64_t hInfo)> symbolChange;

    // The series key of a settlement month and week number (0: monthly), and its label.
    static int32_t SeriesKey(int32_t setm, int32_t setmAux);
    static QString SeriesLabel(int32_t key);

    // Replaces the grid: strikes and series ascending, a later option of one cell replaces an
    // earlier one.
    void Fill(const std::vector<Option>& options, int strikeDecimals);

    int seriesCount() const { return int(series_.size()); }
    const std::vector<int32_t>& series() const { return series_; }
    const std::vector<double>& strikes() const { return strikes_; }
    // The option at a row and column (calls of series 0..n-1, then puts), 0 for none.
    int64_t cell(int row, int column) const { return rows_[size_t(row)][size_t(column)]; }
    // The strike's text: with the strike decimals when they are 1 to 16, else whole.
    QString StrikeText(double strike) const;
    // The option under a point of a row's x, or 0.
    int64_t OptionAt(int row, int x) const;

    // Geometry: the column width (3 "W"), the strike column's width S.
    int columnWidth() const { return 3 * m_; }
    int strikeWidth() const { return s_; }
    const std::array<platform::COLORREF, kColorCount>& colors() const { return colors_; }
    QString text(Text t);

protected:
    int rowCount() const override { return int(rows_.size()); }
    void drawRow(QPainter& p, int row, const QRect& r) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void measure();

    KtLangText texts_;
    std::array<platform::COLORREF, kColorCount> colors_{};
    std::vector<std::vector<int64_t>> rows_;
    std::vector<int32_t> series_;
    std::vector<double> strikes_;
    int strikeDecimals_ = 0;
    int m_ = 8; // width of "W"
    int s_ = 40;
};

} // namespace plotrix
