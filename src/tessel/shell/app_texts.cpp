/*
 * Fills the two language tables and switches Qt's own captions to the interface language. In both
 * tables a text is found by its position, so the order of the rows is part of the interface with
 * the code that asks for them. The tables are filled once per KtLangText object given, while
 * installQtTexts can be called again whenever the language changes.
 */
#include "tessel/shell/app_texts.h"

#include "basic/langtext_rows.h"
#include "platform/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>


namespace tessel {

namespace {

// Language numbers of the view titles: English, simplified Chinese, then two traditional ones.
// loadViewTitles has to add texts for each of them.
constexpr std::uint16_t kLanguages[] = {1033, 2052, 1028, 3076};

} // namespace

void loadViewTitles(KtLangText& table)
{
    // The three lists run in parallel: entry i is the same view in each, for example entry 1 is
    // "Best Five". A new view needs an entry at the same place in all three, and the loop count of
    // 14 raised with them.
    static const char16_t* const english[] = {u"Quote List ",  u"Best Five",     u"Trade Details", u"Price Volume",
                                              u"Quick Order",  u"Easy Order",    u"Live Reports",  u"Trial Match Details",
                                              u"Intraday",     u"Easy K-line",   u"Stock News",    u"Sector Strength",
                                              u"Market Overview", u"Index Trend"};
    static const char16_t* const simplified[] = {u"表列报价", u"五档报价", u"成交明细", u"成交价量", u"快速下单",
                                                 u"简易下单", u"即时回报", u"试撮明细", u"分时图",   u"简易K线",
                                                 u"个股新闻", u"板块强弱", u"大盘概况", u"指数走势"};
    static const char16_t* const traditional[] = {u"表列報價", u"五檔報價", u"成交明細", u"成交價量", u"快速下單",
                                                  u"簡易下單", u"交易帳務", u"試撮明細", u"當日走勢", u"簡易K線",
                                                  u"個股新聞", u"類股指數", u"大盤市況", u"指數走勢"};
    // The languages are added before any text is filed under them.
    for (std::uint16_t lang : kLanguages)
        table.AddLanguage(lang);
    for (int i = 0; i < 14; ++i) {
        table.AddText(1033, english[i]);
        table.AddText(2052, simplified[i]);
        table.AddText(1028, traditional[i]);
        // 3076 has no wording of its own and shares the traditional list with 1028.
        table.AddText(3076, traditional[i]);
    }
}

void loadAppTexts(KtLangText& table)
{
    // Row n is the text of AppText number n, counted from 0: the restart note is the third row and
    // TEXT_RESTART_FOR_IMPORT is 2. Inserting a row in the middle shifts the later ones, so change
    // the enum along with it. The columns are English, simplified and traditional Chinese.
    static const KtTextRow rows[] = {
        {u"Close the print preview can change settings!", u"关闭打印预览才可更改设置!", u"關閉打印預覽才可更改設定!"},
        {u"Sorry, the settings could not be imported, perhaps because the program type does not match.", u"对不起，配置导入失败，可能由于软件类型不匹配。", u"對不起，設定匯入失敗，可能由于軟體類型不匹配。"},
        {u"Note: the imported settings take effect after a restart; please restart the program soon.", u"注意：重启后导入的设置才能生效，请尽快重启软件。", u"注意：重啟后匯入的設定才能生效，請盡快重啟軟體。"},
        {u"The program is already running but does not answer. Close it, then start it again.",
         u"软件已在运行但没有响应，请关闭后再启动。", u"軟體已在執行但沒有回應，請關閉後再啟動。"},
        {u"Another copy of the program is running with the same user data folder. Close it, then start again.",
         u"另一份软件正在使用相同的用户数据文件夹，请关闭后再启动。", u"另一份軟體正在使用相同的使用者資料夾，請關閉後再啟動。"},
        {u"These imported settings could not be restored:", u"以下导入的设置未能还原：", u"以下匯入的設定未能還原："},
        {u"The settings file could not be written:", u"无法写入设置文件：", u"無法寫入設定檔："},
        {u"Settings File (*.osf)|*.osf||", u"设置文件 (*.osf)|*.osf||", u"設定檔 (*.osf)|*.osf||"},
    };
    KtFillTexts(table, rows);
}

bool installQtTexts(std::uint16_t lcid)
{
    // One per application object, which owns it.
    static QPointer<QTranslator> translator;
    // The QPointer turns null when the application object deletes its translator, so a later
    // application object gets a new one instead of a dangling pointer.
    if (!translator)
        translator = new QTranslator(QCoreApplication::instance());
    // Taken out first, so that a change to English, or a failed load, leaves Qt's built-in English
    // captions and not those of the previous language. Removing a translator that was not
    // installed does no harm.
    QCoreApplication::removeTranslator(translator);
    QString name;
    if (lcid == platform::kLangSimplifiedChinese)
        name = QStringLiteral("qtbase_zh_CN");
    else if (platform::isTraditionalChinese(lcid))
        name = QStringLiteral("qtbase_zh_TW");
    else
        return true;
    // On failure nothing is installed; the caller learns of it only through the result.
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace tessel
