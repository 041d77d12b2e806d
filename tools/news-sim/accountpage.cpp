/*
 * Answers one request for a broker's account statement: it turns the scrambled branch and account
 * of the query back into plain text and sets figures derived from them in an HTML page. Control
 * runs straight down, with the method and the two required values checked before anything is
 * unscrambled. Nothing is stored between requests, so a repeated address gives the same figures.
 */
#include "accountpage.h"

#include "newspages.h"
#include "pagelanguage.h"

#include "ordaxis/core/link_text.h"

#include <QUrlQuery>

namespace newssim {

NewsResponse accountPage(const QByteArray& method, const QByteArray& query, const QString& lang)
{
    if (method != "GET" && method != "HEAD")
        return {405, "Method Not Allowed", "only GET is served\n", false};
    // The doubled separators of one address template leave empty items between the values.
    QUrlQuery values(QString::fromUtf8(query).replace(QStringLiteral("&&"), QStringLiteral("&")));
    const QString scrambledBranch = values.queryItemValue(QStringLiteral("bhno"), QUrl::FullyDecoded);
    const QString scrambledAccount = values.queryItemValue(QStringLiteral("cseq"), QUrl::FullyDecoded);
    const QString from = values.queryItemValue(QStringLiteral("from"), QUrl::FullyDecoded);
    // queryItemValue() gives an empty string for an absent name, so this one test covers both a
    // missing and an empty value.
    if (scrambledBranch.isEmpty() || scrambledAccount.isEmpty())
        return {400, "Bad Request", "bhno and cseq are needed\n", false};
    const std::string key = ordaxis::OverlaidLinkKey(
        ordaxis::kDefaultLinkKey, values.queryItemValue(QStringLiteral("key"), QUrl::FullyDecoded).toStdString());
    const auto plain = [&key](const QString& scrambled) {
        return QString::fromStdString(ordaxis::UnscrambleLinkText(key, scrambled.toStdString()));
    };
    const QString branch = plain(scrambledBranch), account = plain(scrambledAccount);
    // A statement that stays the same for an account: the account seeds it.
    const quint32 seed = quint32(qHash(branch + u'/' + account));
    // A seed of 10000000 gives cash of 500000 + 1000000 = 1500000, stock of 100000 + 528571 =
    // 628571 and 19230 due. Dividing by 7 and 13 first keeps the three from moving in step.
    const double cash = 500000 + seed % 4500000, held = 100000 + (seed / 7) % 900000, due = (seed / 13) % 50000;
    auto money = [](double v) { return QLocale(QLocale::English).toString(v, 'f', 0); };
    const auto words = [&lang](const PageWords& w) { return inLanguage(lang, w); };
    // An arg() call with several values fills its placeholders in one pass, so a branch that
    // contains %3 is not taken for a placeholder.
    const QString html =
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title>"
                       "<style>body{margin:12px;font:14px sans-serif;background:#f4f6f8;color:#1b2733}"
                       "h1{font-size:18px;margin:0 0 10px}table{border-collapse:collapse;min-width:420px}"
                       "th,td{padding:6px 10px;border-bottom:1px solid #c8d0d8;text-align:left}td.n{text-align:right}"
                       ".note{color:#5a6672;font-size:12px;margin-top:12px}</style></head><body><h1>%2</h1><table>")
            .arg(words({"Demo Broker - Account", u"示范券商 - 账务", u"示範券商 - 帳務"}),
                 words({"Account statement", u"账务查询", u"帳務查詢"})) +
        QStringLiteral("<tr><th>%1</th><td>%2</td></tr><tr><th>%3</th><td>%4</td></tr>")
            .arg(words({"Branch", u"分公司", u"分公司"}), branch.toHtmlEscaped(), words({"Account", u"账号", u"帳號"}),
                 account.toHtmlEscaped()) +
        QStringLiteral("<tr><th>%1</th><td class=\"n\">%2</td></tr><tr><th>%3</th><td class=\"n\">%4</td></tr>"
                       "<tr><th>%5</th><td class=\"n\">%6</td></tr></table>")
            .arg(words({"Cash balance", u"现金余额", u"現金餘額"}), money(cash),
                 words({"Stock value held", u"持股市值", u"持股市值"}), money(held),
                 words({"Settlement due", u"应付交割款", u"應付交割款"}), money(due)) +
        QStringLiteral("<p class=\"note\">%1</p></body></html>")
            .arg(words({"Demo broker page (asked from %1).", u"示范券商页面（来自 %1）。", u"示範券商頁面（來自 %1）。"})
                     .arg(from.isEmpty() ? QStringLiteral("-") : from.toHtmlEscaped()));
    NewsResponse response;
    response.body = method == "HEAD" ? QByteArray() : html.toUtf8();
    return response;
}

} // namespace newssim
