#include "plotrix/intraday/drawtickcapbar.h"

#include "plotrix/common/quotetext.h"
#include "plotrix/panes/pane_text.h"

#include "basic/langtext_rows.h"

#include <cmath>

namespace plotrix {

using platform::Dc;

namespace {

enum Text { Hundred, TenThousand, EstimatedLabel, EstimatedUnit, VolumeLabel, HaltRising, HaltFalling };

// Whether a status field has a bit set (a field that is not a number has none).
bool statusBit(double field, int bit) { return std::isfinite(field) && (int64_t(field) & bit) != 0; }

} // namespace

DrawTickCapBar::DrawTickCapBar()
{
    KtFillTexts(m_CapText, {
        {u"%.2f", u"%.2f亿", u"%.2f億"},
        {u"%.2f", u"%.2f万", u"%.2f萬"},
        {u"Estimated Volume:", u"预估量:", u"預估量:"},
        {u"", u"亿", u"億"},
        {u"", u"总量:", u"總量:"},
        {u"", u"(暂缓-趋涨)", u"(暫緩-趨漲)"},
        {u"", u"(暂缓-趋跌)", u"(暫緩-趨跌)"},
    });
}

void DrawTickCapBar::buildItems()
{
    const auto field = [this](int16_t f) { return m_MainTick.GetData(f); };
    const auto text = [this](Text t) { return std::u16string(m_CapText.GetText(t)); };
    const std::u16string code = m_MainTick.Symbol();
    const int type = GetIndexSymbolType(code);
    m_Items.assign(ItemCount, std::u16string());
    m_Items[Code] = code;
    m_Items[Name] = m_MainTick.Name();
    const double status = field(FieldStatus);
    if (statusBit(status, 0x4))
        m_Items[Name] += text(statusBit(status, 0x2) ? HaltRising : HaltFalling);
    const double last = field(FieldLast), change = field(FieldChange), percent = field(FieldChangePercent);
    m_Items[Price] = std::isnan(last) ? u"--" : priceText(last);
    m_Items[Change] = std::isnan(change) ? u"--" : change >= 0 ? u"+" + priceText(change) : priceText(change);
    m_Items[ChangePercent] =
        u"(" + (std::isnan(percent) || field(FieldRefPrice) == 0 ? u"--%" : formatText(u"%0.2f%%", percent)) + u")";
    if (type == 0) {
        const double volume = field(FieldVolume);
        m_Items[DayVolume] = text(VolumeLabel) + (std::isnan(volume) || volume < 0 ? u"--" : formatText(u"%lld", (long long)volume));
    }
    m_Items[Status] = m_MainTick.GetRsts();
    if (type == 2) {
        const double estimated = field(FieldEstimated);
        m_Items[Estimated] = text(EstimatedLabel) +
                             (std::isnan(estimated) || estimated < 0 ? u"--" : formatText(u"%0.2f", estimated)) +
                             (estimated > 0 ? text(EstimatedUnit) : u"");
    }
    // Before the first trade only the code and the name are shown.
    if (last < 1e-8)
        for (int i = Price; i < ItemCount; ++i)
            m_Items[size_t(i)].clear();
}

platform::COLORREF DrawTickCapBar::changeColour(double change, platform::COLORREF keep) const
{
    if (std::isnan(change))
        return keep;
    return change > 0 ? color(3, 1) : change < 0 ? color(3, 3) : color(3, 2);
}

void DrawTickCapBar::DrawPane(bool erase)
{
    if (!m_CellGrid || !m_MemDC)
        return;
    const std::optional<RectL> cellOpt = m_CellGrid->cell(0, 0);
    if (!cellOpt)
        return;
    const RectL cell = *cellOpt;
    Dc& dc = memDc();
    paintCell(dc, cell, erase);
    if (!m_MinData)
        return;
    buildItems();
    dc.setBkColor(color(6, 0));
    const int y = cell.top + 5;
    const auto width = [&dc](const std::u16string& s) { return dc.textExtent(qs(s)).width(); };
    int x = cell.left + 5;
    dc.setTextColor(color(6, 1));
    for (Item item : {Code, Name}) {
        textOut(dc, x, y, m_Items[item]);
        x += width(m_Items[item]) + 5;
    }
    const double last = m_MainTick.GetData(FieldLast), change = m_MainTick.GetData(FieldChange);
    const std::u16string& price = m_Items[Price];
    const int w2 = width(price);
    const QRect box = ltrb(x - 1, cell.top, x + w2 + 2, cell.bottom);
    const double upper = m_MainTick.GetData(FieldUpperLimit), lower = m_MainTick.GetData(FieldLowerLimit);
    // No box around an empty price (before the first trade).
    if (!price.empty() && upper <= last) {
        dc.setTextColor(color(0, 3));
        dc.fillSolidRect(box, color(3, 1));
    } else if (!price.empty() && lower >= last) {
        dc.setTextColor(color(0, 3));
        dc.fillSolidRect(box, color(3, 3));
    } else {
        dc.setTextColor(changeColour(change, dc.textColor()));
    }
    textOut(dc, x, y, price);
    dc.setTextColor(changeColour(change, dc.textColor()));
    x += w2 + 10;
    textOut(dc, x, y, m_Items[Change]);
    x += width(m_Items[Change]);
    textOut(dc, x, y, m_Items[ChangePercent]);
    x += width(m_Items[ChangePercent]) + 10;
    if (!m_Items[DayVolume].empty()) {
        dc.setTextColor(color(6, 1));
        textOut(dc, x, y, m_Items[DayVolume]);
        x += width(m_Items[DayVolume]) + 10;
    }
    if (GetIndexSymbolType(m_Items[Code]) == 2) {
        dc.setTextColor(color(5, 1));
        textOut(dc, x, y, m_Items[Estimated]);
    }
    std::u16string status = m_Items[Status];
    if (!status.empty() && (status.back() == u':' || status.back() == u'：'))
        status.pop_back();
    dc.setTextColor(color(6, 4));
    textOut(dc, cell.right - width(status) - 5, y, status);
}

} // namespace plotrix
