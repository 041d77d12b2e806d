#include "tessel/tech/tech_texts.h"

#include "basic/langtext_rows.h"

namespace tessel {

void FillTechTexts(KtLangText& texts)
{
    // Texts 0 to 11 and 14 belong to the quote link's states, traffic and prices, which this
    // window does not show; they keep their numbers so that the window's texts keep theirs.
    static const KtTextRow rows[] = {
        {u"Connecting", u"连线中", u"連線中"},
        {u"Connected", u"已连线", u"已連線"},
        {u"Connect failed", u"连线失败", u"連線失敗"},
        {u"Link lost", u"连线中断", u"連線中斷"},
        {u"Traffic", u"流量", u"流量"},
        {u"Price", u"价格", u"價格"},
        {u"Change", u"涨跌", u"漲跌"},
        {u"Volume", u"成交量", u"成交量"},
        {u"High", u"最高", u"最高"},
        {u"Low", u"最低", u"最低"},
        {u"Open", u"开盘", u"開盤"},
        {u"Close", u"收盘", u"收盤"},
        {u"Code", u"代码", u"代碼"},
        {u"Name", u"名称", u"名稱"},
        {u"Time", u"时间", u"時間"},
        {u"Catalog", u"商品分类", u"商品分類"},
        {u"List", u"商品列表", u"商品列表"},
        {u"Status: Printing……", u"目前已经处于打印状态!", u"目前已經處於列印狀態!"},
        {u"K Chart", u"技术分析", u"技術分析"},
        {u"Hide the 1st tool bar", u"隐藏主功能列", u"隱藏主功能列"},
        {u"Hide the 2nd tool bar", u"隐藏盘后讯息列", u"隱藏盤後訊息列"},
        {u"Restore the 1st tool bar", u"显示主功能列", u"顯示主功能列"},
        {u"Restore the 2nd tool bar", u"显示盘后讯息列", u"顯示盤後訊息列"},
    };
    KtFillTexts(texts, rows);
}

} // namespace tessel
