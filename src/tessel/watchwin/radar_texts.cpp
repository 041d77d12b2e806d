/*
 * Fills the text tables of the alert windows. A row holds one text in English, simplified Chinese
 * and traditional Chinese, in that order, and its place in the list is its text number. The
 * enumerators in radar_texts.h count from 0 in the same order, so a row added, removed or moved
 * here needs the same change there, or later numbers show the wrong text.
 */
#include "tessel/watchwin/radar_texts.h"

#include "basic/langtext_rows.h"

namespace tessel {

void FillRadarTexts(KtLangText& table)
{
    // "Del from Radar list" stands here twice on purpose: as number 7 (kRdDelTip) and as number 29
    // (kRdClearTip), with different Chinese texts. Merging the two would shift kRdClearAsk and
    // kRdClearCaption.
    KtFillTexts(table, {
        {u"Code", u"代码", u"代碼"},
        {u"Name", u"名称", u"名稱"},
        {u"Out of contract", u"商品已过期下架", u"商品已過期下架"},
        {u"%s: already in the alert list", u"商品:%s,已经存在", u"商品:%s,已經存在"},
        {u"Catalog", u"商品分类", u"商品分類"},
        {u"List", u"商品列表", u"商品選單"},
        {u"Add to radar list", u"加入到警示商品列表", u"加入到警示商品選單"},
        {u"Del from Radar list", u"从警示商品列表删除", u"從警示商品選單刪除"},
        {u"Searching commodity by name or code", u"输入代码或商品名称可查询", u"輸入代碼或商品名稱可查詢"},
        {u"Below support", u"成交价跌破下限", u"成交價跌破下限"},
        {u"Break cap", u"成交价突破上限", u"成交價突破上限"},
        {u"Rise(%)", u"涨幅超过", u"漲幅超過"},
        {u"Fall(%)", u"跌幅超过", u"跌幅超過"},
        {u"Immd vol", u"瞬间单量", u"瞬間單量"},
        {u"Ttl vol", u"累计总量", u"累計總量"},
        {u"*.wav", u"声音文件", u"聲音檔"},
        {u"Alert setting:%s[%s]", u"警示设定:%s[%s]", u"警示設定:%s[%s]"},
        {u"Select the commodity", u"请选择要设定的商品", u"請選擇要設定的商品"},
        {u"Status", u"状态", u"狀態"},
        {u"Pending", u"尚未达成", u"尚未達成"},
        {u"Partly met", u"部分达成", u"部分達成"},
        {u"All met", u"全部达成", u"全部達成"},
        {u"The alert list is full: %s not added", u"警示列表已经达到上限,%s,无法加入", u"警示列表已經達到上限,%s,無法加入"},
        {u"Alerts on: a message pops up when a condition you set is met", u"开启警示，当设定条件达成时会跳出警示消息", u"開啟警示，當設定條件達成時會跳出警示消息"},
        {u"The alert sound you chose plays when a condition you set is met", u"当设定条件达成时会发出您设定的警示声音",
         u"當設定條件達成時會發出您設定的警示聲音"},
        {u"Radar list", u"警示商品列表", u"警示商品列表"},
        {u"Alert setting", u"设定警示条件", u"設定警示條件"},
        {u"Alert sound", u"设定警示声音", u"設定警示聲音"},
        {u"Restart", u"再次启用已经达成的条件", u"再次啟用已經達成的條件"},
        {u"Del from Radar list", u"清除警示商品列表", u"清除警示商品選單"},
        {u"Delete every commodity from the alert list?", u"确定要全部删除吗？", u"您將要全部刪除？"},
        {u"Confirm", u"确定", u"確定"},
    });
}

void FillRadarMsgTexts(KtLangText& table)
{
    KtFillTexts(table, {
        {u"Message", u"视窗提示", u"視窗提示"},
        {u"Select the messages to delete.", u"请选择要删除的消息", u"請選擇要刪除的消息"},
        {u"Delete the selected messages?", u"是否要删除所选消息", u"是否要刪除所選消息"},
        {u"Clear all messages?", u"是否要清理所有消息", u"是否要清理所有消息"},
    });
}

void FillRadarSoundTexts(KtLangText& table)
{
    // The fifth row is number 4, kRsFileError; its single %s must stay in each language. Likewise
    // kRdSheetCaption above keeps two, in the same order.
    KtFillTexts(table, {
        {u"Select alert sound", u"选择警示声音文件", u"選擇警示聲音檔"},
        {u"Play the alert sound", u"播放警示声音", u"播放警示聲音"},
        {u"System alert failed", u"系统警示音播放失败", u"系統警示音播放失敗"},
        {u"Play failed", u"声音文件播放失败", u"聲音文件播放失敗"},
        {u"File Error<%s>", u"<%s>不是一个有效的声音文件！", u"<%s>不是一個有效的聲音文檔！"},
        {u"Error", u"错误", u"錯誤"},
    });
}

} // namespace tessel
