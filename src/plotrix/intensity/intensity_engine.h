#pragma once
// IntensityEngine: the change-in-percent bars of a group of commodities, one column each in
// the order of the list, rising bars above the zero line and falling ones below, a percent
// scale at the left and the names slanted under the columns.
//
// Drawing goes into the panel's own bitmap; every rectangle drawn "to the target" is handed to
// `show` (the control marks it for the next screen refresh). A changed value inside the range
// redraws only its column strip; one that moves the range redraws the whole panel. An index
// sorted by the whole 64-bit registration handle finds a commodity's column in O(log n).
// Plain object owned by the chart control; everything runs on the control's UI thread.

#include "basic/langtext.h"
#include "platform/dc.h"
#include "platform/gdi.h"
#include "platform/logfont.h"

#include <QFont>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plotrix {

class IntensityEngine {
public:
    static constexpr int kColorCount = 9;
    static constexpr int kFontCount = 2;
    // Colour roles.
    enum : int { BackTop = 0, BackBottom = 1, Grid = 2, RiseLeft = 3, RiseRight = 4, FallLeft = 5, FallRight = 6,
                 Text = 7, Axis = 8 };

    IntensityEngine();
    IntensityEngine(const IntensityEngine&) = delete;
    IntensityEngine& operator=(const IntensityEngine&) = delete;

    // Receives every rectangle drawn to the target.
    std::function<void(const QRect&)> show;

    void setPixelRatio(qreal ratio) { pixelRatio_ = ratio; }
    // The control's client size, told before every paint; it also sets the page: the columns
    // that fit right of the scale with room for the last name.
    void setClient(QSize size);
    void copyTo(QPainter& screen, const QRect& rect) const { bitmap_.copyTo(screen, rect); }
    const QImage& bitmap() const { return bitmap_.image(); }

    // A new list: registrations, names and values in list order (replaces the old one, whose
    // registrations the caller has closed). Computes the range and the labels; top goes to 0.
    void SetItems(std::vector<int64_t> registrations, std::vector<std::u16string> names, std::vector<double> values);
    // Hands every registration to `close` and empties the lists.
    void RemoveAll(const std::function<void(int64_t)>& close);
    // The column of a registration, or -1.
    int Find(int64_t registration) const;
    // A new value for column i: stored and drawn (its strip, or the whole panel when the range
    // moves). False when it equals the stored one (NaN equals NaN).
    bool SetValue(int i, double value, bool target);

    void Draw(bool target);
    // Moves the first column shown; the next full draw clamps it.
    void MoveTop(int delta) { top_ += delta; }
    void ZoomFonts(int step, bool draw);
    void setSymmetric(bool on) { symmetric_ = on; }
    bool symmetric() const { return symmetric_; }

    // The colours and fonts as a skin container file; fewer than nine colours or two fonts are
    // refused and change nothing.
    bool SaveColFont(const std::u16string& path) const;
    bool LoadColFont(const std::u16string& path);
    const std::vector<platform::COLORREF>& colors() const { return colors_; }
    const std::vector<platform::LOGFONTW>& fonts() const { return logFonts_; }
    // Takes edited colours and fonts (the skin editor's); the metrics follow.
    void setSkin(const std::vector<platform::COLORREF>& colors, const std::vector<platform::LOGFONTW>& fonts);

    int count() const { return int(registrations_.size()); }
    int64_t registration(int i) const { return registrations_[size_t(i)]; }
    double value(int i) const { return values_[size_t(i)]; }
    const std::u16string& name(int i) const { return names_[size_t(i)]; }
    int top() const { return top_; }
    int page() const { return page_; }
    double maximum() const { return maximum_; }
    double minimum() const { return minimum_; }
    int columnWidth() const { return w_; }
    int rowHeight() const { return m_; }
    int labelHeight() const { return labelHeight_; }
    // The plot's bottom edge (the zero line of an all-positive list lies just above it). The
    // names take at most half the panel: in a short pane the bars keep the upper half and long
    // names are cut at the bottom edge.
    int plotBottom() const { return client_.height() - std::min(labelHeight_, client_.height() / 2); }
    // The bar strip of column i counted from the first shown, as UpdateItem redraws it.
    QRect columnStrip(int k) const;
    // The pixel row of value v in the current range (for the plot height of the client).
    int yOf(double v) const;

private:
    struct IndexEntry {
        int64_t registration;
        int position;
    };
    // The values' own largest and smallest (NaN takes no part), read from every value.
    void scanValues();
    // The range from them with the range rule applied (the zero line always in range;
    // symmetric around it when asked).
    void computeRange(double& maximum, double& minimum) const;
    // The range with its 5% margin.
    double topValue() const;
    double bottomValue() const;
    void metrics();
    void prepareLabels();
    // The zero line and scale lines over the box (a, top) to (c, e), labelled at the left.
    void drawGrid(platform::Dc& dc, bool labels, int a, int top, int c, int e, double t, double b);
    void drawBar(platform::Dc& dc, int i, int k, double t, double b);
    void drawName(platform::Dc& dc, int i, int k);
    void makeFonts();

    std::vector<int64_t> registrations_;
    std::vector<double> values_;
    std::vector<std::u16string> names_;
    std::vector<QSize> labelSizes_;
    std::vector<IndexEntry> index_;
    std::vector<platform::COLORREF> colors_;
    std::vector<platform::LOGFONTW> logFonts_;
    std::vector<QFont> fonts_;
    KtLangText texts_;
    int top_ = 0;
    int page_ = 0;
    double maximum_, minimum_;
    // The values' own extremes: a changed value moves them without reading every value, unless
    // it was one of them and moved inwards.
    double largest_, smallest_;
    bool symmetric_ = false;
    int w_ = 1, m_ = 1;
    int labelHeight_ = 10;
    QSize lastLabel_;
    QSize client_;
    platform::OffscreenBitmap bitmap_;
    qreal pixelRatio_ = 1.0;
    platform::Dc* dc_ = nullptr; // the open drawing context, while drawing
};

} // namespace plotrix
