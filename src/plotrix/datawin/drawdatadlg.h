#pragma once
// DrawDataDlg: the small floating window with the values under a chart's cursor. For a K-line
// chart it shows the bar (date, time, prices, change, volume, turnover); for an intraday chart
// the minute (time, prices with their limit boxes, previous volume and close, average, minute
// and day volume, and the CDP pivot levels). It draws into an image the size of the desktop
// and copies it to the screen on every paint, so the window shows the last values between
// refreshes. Its place (and, for the intraday window, its size) is kept in the registry.

#include "quonda/drivers/tick_aux_driver.h"
#include "plotrix/indicators/bar.h"

#include "basic/langtext.h"
#include "basic/numberformat.h"
#include "platform/gdi.h"
#include "quonda/history/hisrecords.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

namespace plotrix {

using ::_HISDATA;

class DrawDataDlg : public QWidget {
public:
    // Placement keys.
    static constexpr const char16_t* kIntradayKey = u"0";
    static constexpr const char16_t* kKLineKey = u"1";

    // One line as shown: its text pieces (x, text) and colour, and the box behind a value.
    struct Line {
        std::u16string text;
        platform::COLORREF color = 0;
        platform::COLORREF box = 0;
        bool boxed = false;
    };

    // A window of `parent` (the chart control) keeping its place under `regKey`, the control's
    // configuration key. The place is restored by OnInitDialog once m_KeyName is set.
    DrawDataDlg(QWidget* parent, std::u16string regKey);
    ~DrawDataDlg() override;

    // Restores the saved place, makes the image and paints its first background.
    bool OnInitDialog();
    // The minute under the cursor of an intraday chart. A record at the day's start
    // (m_DayStart) is the first of the day; any later one has its minute before it in the
    // same array.
    void ShowTickData(_HISDATA* minute, KtNumberFormat* format);
    // The bar under the cursor of a K-line chart; with m_BarIndex above 0 the bar before it
    // is read too.
    void ShowBarData(const _KLINEDATA* bar, KtNumberFormat* format);
    // Saves the place (the K-line window keeps its first size).
    void SavePlacement();

    // "%Y/%m/%d(%H:%M)" of a time in local time; empty when it cannot be converted.
    static std::u16string FormatBarTime(int64_t time);
    static void MoveWndToRect(QWidget* window, const QRect& rect);

    const QImage& image() const { return m_PaintImage; }
    const std::vector<Line>& lines() const { return m_Lines; }

    uint8_t m_Shown = 0;
    KtLangText m_Texts;
    KtNumberFormat* m_PriceFormat = nullptr;
    std::u16string m_KeyName;
    std::vector<platform::COLORREF> m_Colors;
    uint8_t m_NotIndex = 1;
    quonda::TickAuxDriver* m_TickAux = nullptr;
    double m_Average = 0;
    double m_Change = 0;
    double m_ChangePct = 0;
    double m_TotalVol = 0;
    QRect m_InitRect;
    int64_t m_DayStart = 0;
    int32_t m_BarIndex = 0;
    int32_t m_CycleMode = 0;
    int32_t m_Unit = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Writer;
    // Entry i of the colour list, black when the list is shorter.
    platform::COLORREF colour(size_t i) const;
    std::u16string price(double v) const;
    std::u16string text(int n) { return m_Texts.GetText(n) ? m_Texts.GetText(n) : u""; }
    // A volume as "x.xx hundred millions", "x.xx ten thousands" or a whole number.
    std::u16string volumeText(double v);
    std::u16string placementName() const;
    void tickPrices(Writer& w, _HISDATA& m, const _HISDATA* before);
    void tickVolumes(Writer& w, const _HISDATA& m);
    void pivots(Writer& w);

    std::u16string m_RegKey;
    QImage m_PaintImage;
    std::vector<Line> m_Lines;
};

} // namespace plotrix
