/*
 * Answers scrambled risk queries about a fixed list of the demo market's stocks. The constructor
 * gathers the list once as pointers into the market's symbols, which have to outlive the service.
 * answer() unscrambles the query, splits it into pairs and passes them to rank() or light(), while
 * command() changes the settings that later answers read.
 */
#include "riskservice.h"

#include "wardex/riskscramble.h"

#include <QHash>
#include <QUrl>

#include <algorithm>

namespace newssim {

namespace {

constexpr int kMaxRankSize = 100;

NewsResponse text(int status, const QByteArray& reason, const QByteArray& body)
{
    return {status, reason, body, false};
}

// "KEY=value" pairs of a query read back ("&&" gives an empty pair, which is skipped).
QHash<QByteArray, QByteArray> pairsOf(const QByteArray& query)
{
    QHash<QByteArray, QByteArray> out;
    for (const QByteArray& pair : query.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        // A pair without "=" or with an empty key is skipped too; when a key is repeated, the last
        // value replaces the earlier ones.
        if (eq > 0)
            out.insert(pair.left(eq), pair.mid(eq + 1).trimmed());
    }
    return out;
}

} // namespace

int RiskService::SubExchangeOf(const quotesim::USymbol& s) { return s.sexc < 0 ? 0xFFFF : s.sexc; }

RiskService::RiskService(const quotesim::Universe& market)
{
    for (const quotesim::USymbol& s : market.symbols())
        if (s.kind == quotesim::SymbolKind::Stock && s.exch == 1 && s.sexc < 0 && !s.deleted)
            stocks_.append(&s);
}

QList<const quotesim::USymbol*> RiskService::group(bool high) const
{
    // The cap at half the list keeps the two groups from overlapping. With 25 stocks and a rank
    // size of 10, high is stocks 0 to 9 and low 10 to 19; with 5 stocks each group gets 2.
    const int size = std::min<int>(rankSize_, int(stocks_.size()) / 2);
    return stocks_.mid(high ? 0 : size, size);
}

NewsResponse RiskService::answer(const QByteArray& target) const
{
    if (fail_)
        return text(404, "Not Found", "risk service down\n");
    const qsizetype mark = target.indexOf('?');
    const QByteArray query = mark < 0 ? QByteArray() : target.mid(mark + 1);
    if (!query.startsWith("CMD="))
        return text(400, "Bad Request", "no CMD\n");
    // Everything after "CMD=" is passed on as one string, not cut at the next "&".
    const QString scrambled = QUrl::fromPercentEncoding(query.mid(4));
    const std::optional<std::u16string> plain = wardex::UnscrambleRiskQuery(scrambled.toStdU16String());
    if (!plain)
        return text(400, "Bad Request", "the query cannot be read\n");
    const QHash<QByteArray, QByteArray> pairs = pairsOf(QString::fromStdU16String(*plain).toUtf8());
    const QByteArray cmd = pairs.value("CMD");
    if (cmd == "GETRISKRANK")
        return rank(pairs.value("RANK"));
    // A missing or non-numeric exchange reads as 0, which matches no stock in the list, so light()
    // answers 404.
    if (cmd == "GETRISK")
        return light(pairs.value("MEXCH").toInt(), pairs.value("SEXCH").toInt(), pairs.value("SYMBOL"));
    return text(400, "Bad Request", "unknown CMD\n");
}

NewsResponse RiskService::rank(const QByteArray& which) const
{
    if (which != "HIGH" && which != "LOW")
        return text(400, "Bad Request", "RANK is HIGH or LOW\n");
    QByteArray body;
    for (const quotesim::USymbol* s : group(which == "HIGH"))
        body += QByteArray::number(s->exch) + '#' + QByteArray::number(RiskService::SubExchangeOf(*s)) + '#' + s->code + '\n';
    return text(200, "OK", body);
}

NewsResponse RiskService::light(int mainExch, int subExch, const QByteArray& code) const
{
    for (const quotesim::USymbol* s : stocks_) {
        if (s->code != code || s->exch != mainExch || RiskService::SubExchangeOf(*s) != subExch)
            continue;
        // The remainder is 0 to 7, so any number of the seven flags can be set. The ones come
        // first: 3 gives 1,1,1,0,0,0,0.
        const int ones = lightOnes_ >= 0 ? lightOnes_ : int(qHash(code) % (kFlags + 1));
        QByteArrayList flags;
        for (int i = 0; i < kFlags; ++i)
            flags << (i < ones ? "1" : "0");
        return text(200, "OK", QByteArray::number(mainExch) + '#' + QByteArray::number(subExch) + '#' + code + '#' +
                                   flags.join(',') + ";\n");
    }
    return text(404, "Not Found", "no such commodity\n");
}

QByteArray RiskService::command(const QList<QByteArray>& words)
{
    if (words.value(0) != "risk")
        return {};
    // value() gives an empty word past the end, so a command that is too short reaches the error
    // text below. That text is not empty, since an empty result means the words are not a risk
    // command.
    const QByteArray what = words.value(1), arg = words.value(2);
    bool ok = false;
    const int n = arg.toInt(&ok);
    if (what == "fail" || what == "ok") {
        fail_ = what == "fail";
    } else if (what == "light" && (arg == "auto" || (ok && n >= 0 && n <= kFlags))) {
        lightOnes_ = arg == "auto" ? -1 : n;
    } else if (what == "rank" && ok && n >= 0 && n <= kMaxRankSize) {
        rankSize_ = n;
    } else {
        return "bad risk command " + words.mid(1).join(' ');
    }
    return words.join(' ');
}

} // namespace newssim
