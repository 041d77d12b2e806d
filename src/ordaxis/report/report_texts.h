#pragma once
// The texts of the problem-report windows: English, simplified and traditional Chinese.

#include "basic/langtext_rows.h"

namespace ordaxis {

// The description's four headings (customer-service window).
constexpr KtTextRow kUserTexts[] = {
    {u"Name:", u"姓名：", u"姓名："},
    {u"Phone:", u"联络电话：", u"聯絡電話："},
    {u"Time:", u"方便联络时间：", u"方便聯絡時間："},
    {u"Question:", u"问题描述：", u"問題描述："},
};

// The progress window's texts; 9 and 10 are this system's own: an archive that could not be made,
// and a report that cannot be sent for want of the data centre's cloud-sync object.
constexpr KtTextRow kQuestionReportTexts[] = {
    {u"Company Symbol:", u"公司代码：", u"公司代碼："},
    {u"Soft Type:", u"软体类别：", u"軟體類別："},
    {u"Account:", u"帐号：", u"帳號："},
    {u"Time:", u"预估剩余传输时间：", u"預估剩余傳輸時間："},
    {u"Question Report", u"问题回报", u"問題回報"},
    {u"Create Zip...", u"数据压缩中……", u"數據壓縮中……"},
    {u"Load...", u"数据上传中……", u"數據上傳中……"},
    {u"Load Ok!", u"数据上传完成！", u"數據上傳完成！"},
    {u"Buy Load...!", u"服务器忙碌,请稍等！", u"服務器忙碌,請稍等！"},
    {u"The report could not be packed; nothing was sent.", u"数据压缩失败，问题回报未送出！",
     u"數據壓縮失敗，問題回報未送出！"},
    {u"The report cannot be sent without the quote data centre; nothing was sent.", u"未连接报价数据中心，问题回报未送出！",
     u"未連接報價數據中心，問題回報未送出！"},
};

} // namespace ordaxis
