/*
 * Supplies the wording of the watch-list dialogs in English, simplified and traditional Chinese.
 * It takes two routes. The fill functions put all three languages of each row into a KtLangText
 * the caller owns, which dialogs then read by number through GetText, so filling must come before
 * reading. DialogTexts::in and TreatyText instead take a Windows language id and return one
 * finished text, with English as the fallback. No state is kept between calls.
 */
#include "tessel/watchwin/watch_texts.h"

#include "basic/langtext_rows.h"
#include "platform/language.h"

namespace tessel {

std::u16string DialogTexts::in(std::uint16_t language) const
{
    // The whole id is compared, so only 2052 (Chinese, PRC) matches here; 4100 (Chinese,
    // Singapore) goes on to the next test.
    if (language == 2052)
        return simplified;
    if (platform::isTraditionalChinese(language))
        return traditional;
    return english;
}

void FillUserComTexts(KtLangText& table)
{
    // Columns are English, simplified, traditional. Rows carry no number of their own, so their
    // order is what ties them to the constants passed to GetText: a row inserted or removed in the
    // middle shifts every later text. A %s must stay in all three columns of its row, though its
    // place may differ.
    KtFillTexts(table, {
        {u"Code", u"代码", u"代碼"},
        {u"Name", u"名称", u"名稱"},
        {u"Out of contract", u"商品已过期下架", u"商品已過期下架"},
        {u"%s,Already exist", u"商品:%s,已经存在", u"商品:%s,已經存在"},
        {u"Catalog", u"商品分类", u"商品分類"},
        {u"List", u"商品列表", u"商品選單"},
        {u"Portfolio", u"自选列表", u"自選列表"},
        {u"Portfolio List", u"自选商品列表", u"自選商品選單"},
        {u"Add to portfolio", u"加入到自选商品列表", u"加入到自選商品選單"},
        {u"Del from portfolio", u"从自选商品列表删除", u"從自選商品選單刪除"},
        {u"Searching commodity by name or code", u"代码", u"輸入代碼或商品名稱可查詢"},
        {u"Edit", u"改名", u"改名"},
        {u"Save", u"保存", u"保存"},
        {u"Move up", u"向上移动", u"向上移動"},
        {u"Move down", u"向下移动", u"向下移動"},
        {u"Edit a new name", u"更改自选列表名称", u"更改自選列表名稱"},
        {u"Save the portfolio name", u"保存自选列表名称", u"保存自選列表名稱"},
        {u"Insert the new name", u"输入自选列表名称", u"輸入自選列表名稱"},
        {u"Last sync time:", u"同步更新最后时间:", u"同步更新最後時間:"},
        {u"Sync succeeded", u"同步更新成功", u"同步更新成功"},
        {u"Sync failed", u"同步更新失败", u"同步更新失敗"},
        {u"You don’t need to update.", u"当前已经是最新，无需同步。", u"當前已經是最新，無需同步。"},
        {u"Activate now?", u"是否立刻同步？", u"是否立刻同步？"},
        {u"Your portfolio on this computer has changed.\r\nPress “Yes” to upload it.\r\nPress “No” to download "
         u"the previous portfolio file instead.",
         u"检测到本机自选股已经更动。\r\n按[是]将本机自选股上传到云端。\r\n按[否]将从云端下载上一版本自选股。",
         u"檢測到本機自選股已經更動。\r\n按[是]將本機自選股上傳到雲端。\r\n按[否]將從雲端下載上一版本自選股。"},
        {u"Out of range and edit failed", u"名称修改失败，您输入的名称可能超过了20个字符！",
         u"名稱修改失敗，您輸入的名稱可能超過了20個字符！"},
        {u"Do you want to save the name?", u"是否保存对名称的修改？", u"是否保存對名稱的修改？"},
        {u"Sync failed, please try again", u"云端自选股效验失败，请重新尝试！", u"雲端自選股效驗失敗，請重新嘗試！"},
        {u"%s,Limit up", u"本自选列表已经达到上限,%s,无法加入", u"本自選列表已經達到上限,%s,無法加入"},
        {u"Name can’t be blank", u"名称不能为空", u"名稱不能為空"},
        {u"Connect to server failed", u"连接服务器失败!", u"連接伺服器失敗!"},
        {u"Sync server is busy. Please try again later.", u"同步更新处于忙碌状态,请稍后再试...",
         u"同步更新處於忙碌狀態,請稍後再試..."},
        {u"--?", u"清空自选商品列表！", u"清空自選商品列表！"},
        {u"--？", u"确定要全部删除吗？", u"您將要全部刪除？"},
        {u"--？", u"确定", u"確定"},
    });
}

void FillAddUserComTexts(KtLangText& table)
{
    KtFillTexts(table, {
        {u"Commodity", u"商品", u"商品"},
        {u"Insert", u"加入", u"加入"},
        {u"Successed", u"已成功", u"已成功"},
        {u"Failed(Already exist or attend to upper limit)", u"已失败(商品已经存在或超过自选数量上限)",
         u"已失敗(商品已存在清單中或超過自選數量上限)"},
    });
}

void FillSymbolChgTexts(KtLangText& table)
{
    // These words also open the editor's table, but the two are separate: a changed wording has to
    // be made in both.
    KtFillTexts(table, {
        {u"Code", u"代码", u"代碼"},
        {u"Name", u"名称", u"名稱"},
    });
}

std::u16string TreatyText(std::uint16_t language)
{
    // Adjacent literals join without a separator, so the space ending a piece keeps two words
    // apart. The sync test recognises the agreement by its opening title.
    static const char16_t english[] =
        u"Profile Data Synchronization Agreement\r\n\r\n\r\n I agree to activate this function “profile data "
        u"synchronization,” which means to upload my profile setting data to Morvanta system servers.\r\n\r\nMorvanta "
        u"systems shall not upload any data other than this purpose; neither will use such data for any other purpose. "
        u"Such “profile data” shall be encrypted in a proper manner in Morvanta systems servers and be protected until "
        u"user’s demand from the system to install in the same login ID and passwords.";
    static const char16_t simplified[] =
        u"云端同步使用协议声明\r\n\r\n\r\n亲爱的客户，您好！\r\n\r\n当您启用『云端同步』功能后，表示您同意本软件将您选择的同步"
        u"项目，例如：自选股等，依本软件的机制自动上传并储存至本公司服务器。\r\n\r\n本公司保证，除了您选择的同步项目外，本软体绝对"
        u"不会主动上传您使用装置中的任何其他资料与资讯。您同步上传的资料，会加密储存在本公司的网路服务器中，除了提供您登录成功後，"
        u"自动同步下载至您的装置来使用外，保证绝对不会用於任何其他用途。";
    static const char16_t traditional[] =
        u"雲端同步使用協議聲明\r\n\r\n\r\n親愛的客戶，您好！\r\n\r\n當您啟用『雲端同步』功能後，表示您同意本軟體將您選擇的同步"
        u"項目，例如：自選股等，依本軟體的機制自動上傳並儲存至本公司伺服器。\r\n\r\n本公司保證，除了您選擇的同步項目外，本軟體絕對"
        u"不會主動上傳您使用裝置中的任何其他資料與資訊。您同步上傳的資料，會加密儲存在本公司的網路伺服器中，除了提供您登入成功後，"
        u"自動同步下載至您的裝置來使用外，保證絕對不會用於任何其他用途。";
    if (language == 2052)
        return simplified;
    // The ids are listed here (1028 Taiwan, 3076 Hong Kong), not asked of
    // platform::isTraditionalChinese as in DialogTexts::in, so a change to that helper does not
    // reach the agreement.
    if (language == 1028 || language == 3076)
        return traditional;
    return english;
}

} // namespace tessel
