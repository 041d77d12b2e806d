/*
 * Reads the risk notice from JSON, matches it to a commodity and builds the unit label; numbers
 * are kept as decimal text throughout, so the match compares strings.
 */
#include "ordaxis/order-entry/unit_notice.h"

#include "platform/codepage.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace ordaxis {

std::optional<UnitNotice> ReadUnitNotice(std::string_view text)
{
    const QString wide = QString::fromStdU16String(platform::toWide(text));
    const QJsonDocument doc = QJsonDocument::fromJson(wide.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    bool complete = true;
    const auto member = [&o, &complete](const char* key) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isString())
            return v.toString();
        // toInteger gives 0 for a number with a fraction, so 1000 becomes "1000" while 0.5 fails
        // the comparison and makes the notice incomplete.
        if (v.isDouble() && v.toDouble() == static_cast<double>(v.toInteger()))
            return QString::number(v.toInteger());
        complete = false;
        return QString();
    };
    UnitNotice n{member("Symbol"), member("mExch"), member("sExch"), member("UType"), member("Unit")};
    if (!complete)
        return std::nullopt;
    return n;
}

bool NoticeIsFor(const UnitNotice& notice, const QString& symbol, std::uint16_t market, std::uint16_t subMarket)
{
    return notice.symbol == symbol && notice.market == QString::number(market) &&
           notice.subMarket == QString::number(subMarket);
}

QString UnitLabelText(const UnitNotice& notice, const QString& format, const QString& sharesWord, bool oddShares)
{
    const QString word = notice.unitType.isEmpty() ? sharesWord : notice.unitType.mid(4, 1);
    // With the format "(%s)", the unit "1000" and an empty unit type this gives "(1000)" followed
    // by sharesWord; for odd shares it gives "(1)".
    QString label = format;
    return label.replace(QLatin1String("%s"), oddShares ? QStringLiteral("1") : notice.unit) + word;
}

} // namespace ordaxis
