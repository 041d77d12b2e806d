// The class tree's texts and its five 16 x 16 images.
#include "tessel/classtree/class_tree_texts.h"

#include "basic/langtext_rows.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tessel {

// Each row gives one text in English, Simplified Chinese and Traditional Chinese, in that order,
// and the texts go into the caller's object. A new text therefore needs all its languages in one
// row.
void FillClassTreeTexts(KtLangText& texts)
{
    // The part after the tab in the F6 row is what a Qt menu shows in its shortcut column. It is
    // only text: no key is bound here.
    static const KtTextRow rows[] = {
        {u"Option", u"选择权", u"選擇權"},
        {u"Warrant", u"权证", u"權證"},
        {u"Waiting", u"暂无商品", u"暫無商品"},
        {u"Monthly", u"月", u"月"},
        {u"Portfolio", u"自选商品", u"自選商品"},
        {u"W", u"第", u"第"},
        {u"Weekly", u"周", u"週"},
        {u"Negotiable securities", u"证券", u"證券"},
        {u"Futures", u"期货", u"期貨"},
        {u"SetUserCom\tF6", u"自选设置\tF6", u"自選設定\tF6"},
        {u"Stock Exchange", u"证交所", u"證交所"},
        {u"TW Stock Alerts", u"台股异常", u"台股異常"},
        {u"OTC", u"柜买", u"櫃買"},
        {u"Emerging", u"兴柜", u"興櫃"},
        {u"Special Classes", u"特别分类", u"特別分類"},
        {u"Index Futures", u"台指期货", u"台指期貨"},
        {u"Stock Futures", u"个股期货", u"個股期貨"},
        {u"Index Options", u"期指选择权", u"期指選擇權"},
        {u"Stock Options", u"个股选择权", u"個股選擇權"},
        {u"Popular Picks", u"热门选股", u"熱門選股"},
        {u"Position", u"即时持仓", u"即時庫存"},
    };
    KtFillTexts(texts, rows);
}

// A caller picks an image by its position, so the order of the push_back calls is fixed: an image
// inserted in the middle would renumber those after it. QPixmap needs the GUI application to exist
// before this runs.
std::vector<QIcon> MakeClassTreeImages()
{
    // 0 watch lists and positions, 1 stock sets, 2 the custom set, 3 rankings, 4 futures,
    // options and months.
    const auto draw = [](const std::function<void(QPainter&)>& paint) {
        QPixmap pixmap(16, 16);
        // A new QPixmap has undefined contents, so it is cleared before anything is painted on it.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p);
        return QIcon(pixmap);
    };
    std::vector<QIcon> images;
    images.push_back(draw([](QPainter& p) {   // a star
        QPainterPath star;
        star.moveTo(8, 1);
        star.lineTo(10, 6);
        star.lineTo(15, 6);
        star.lineTo(11, 9.5);
        star.lineTo(12.5, 15);
        star.lineTo(8, 11.5);
        star.lineTo(3.5, 15);
        star.lineTo(5, 9.5);
        star.lineTo(1, 6);
        star.lineTo(6, 6);
        // Joins (6, 6) back to (8, 1). The brush would fill an open path too, but the pen would
        // leave that edge undrawn.
        star.closeSubpath();
        p.setPen(QColor(176, 120, 0));
        p.setBrush(QColor(255, 200, 40));
        p.drawPath(star);
    }));
    images.push_back(draw([](QPainter& p) {   // rising bars
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(210, 40, 40));
        // In each bar top plus height is 15 (9 + 6, 5 + 10, 1 + 14), so the bars stand on one base
        // line.
        p.drawRect(2, 9, 3, 6);
        p.drawRect(7, 5, 3, 10);
        p.drawRect(12, 1, 3, 14);
    }));
    images.push_back(draw([](QPainter& p) {   // a folder
        p.setPen(QColor(170, 110, 20));
        p.setBrush(QColor(245, 190, 80));
        p.drawRect(1, 4, 14, 10);
        p.drawRect(1, 2, 6, 2);
    }));
    images.push_back(draw([](QPainter& p) {   // a ranked list
        p.setPen(Qt::NoPen);
        const QColor colours[] = {QColor(120, 60, 190), QColor(150, 100, 210), QColor(185, 150, 230)};
        for (int i = 0; i < 3; ++i) {
            p.setBrush(colours[i]);
            // The bars start at y 2, 7 and 12 and are 14, 10 and 6 wide.
            p.drawRect(1, 2 + 5 * i, 14 - 4 * i, 3);
        }
    }));
    images.push_back(draw([](QPainter& p) {   // a line chart
        p.setPen(QPen(QColor(30, 110, 200), 2));
        // y grows downwards, so going from 13 to 3 makes the line rise.
        p.drawPolyline(QPolygonF({QPointF(1, 13), QPointF(5, 8), QPointF(9, 10), QPointF(15, 3)}));
    }));
    return images;
}

} // namespace tessel
