#include "tessel/scripts/script_trade_gate.h"

#include "basic/ktregistry.h"
#include "ordaxis/drivers/trade_script_ids.h"

#include <QDebug>
#include <QString>
#include <QStringList>

namespace tessel {

namespace {

// The fields as the logs show them: a text longer than any field of an order is cut (the
// trading object refuses it) and says how long it was, so a line stays short.
constexpr qsizetype kLoggedFieldLength = 256;

QString fieldsText(platform::Args args)
{
    QStringList fields;
    for (const platform::Variant& v : args) {
        if (v.type() == platform::VT_BSTR) {
            const QString text = QString::fromStdU16String(v.toBstr());
            fields << (text.size() <= kLoggedFieldLength
                           ? text
                           : text.left(kLoggedFieldLength) + QStringLiteral(" ... [cut, %1 characters]").arg(text.size()));
        } else if (v.isNumeric()) {
            fields << QString::number(v.toDouble(), 'g', 15);
        } else {
            fields << QString();
        }
    }
    return fields.join(QLatin1Char(','));
}

} // namespace

ScriptTradeGate::ScriptTradeGate(platform::Dispatch* trade, OrderThrottle throttle,
                                 std::function<void(const std::u16string&)> notice)
    : trade_(trade), throttle_(std::move(throttle)), notice_(std::move(notice))
{
    const struct {
        platform::DispMember member;
        size_t params;
    } methods[] = {{ordaxis::trade_script::kSendOrder, 19},
                   {ordaxis::trade_script::kSendStockOrder, 12},
                   {ordaxis::trade_script::kSendFutureOrder, 19}};
    for (const auto& m : methods) {
        const std::u16string name = m.member.name;
        addMethod(m.member, m.params, [this, name](platform::Args a) { return send(name, a); });
    }
}

int ScriptTradeGate::storedLimit()
{
    KtRegistry key;
    std::int32_t limit = OrderThrottle::kDefaultPerMinute;
    if (key.Open(kSettingsKey) && key.ReadInt(kLimitValue, limit) && limit >= 0)
        return limit;
    return OrderThrottle::kDefaultPerMinute;
}

void ScriptTradeGate::notSent(const QString& why, const QString& what)
{
    const QString line = QStringLiteral("Script order not sent (%1): %2").arg(why, what);
    qWarning().noquote() << line;
    if (notice_)
        notice_(line.toStdU16String());
}

platform::Variant ScriptTradeGate::send(const std::u16string& method, platform::Args args)
{
    const QString what = QString::fromStdU16String(method) + QLatin1Char('(') + fieldsText(args) + QLatin1Char(')');
    if (open_ && !open_()) {
        notSent(QStringLiteral("the script was stopped"), what);
        return platform::Variant(false);
    }
    if (!throttle_.allows()) {
        const QString why = QStringLiteral("Script order refused, more than %1 orders a minute: %2")
                                .arg(throttle_.perMinute())
                                .arg(what);
        qWarning().noquote() << why;
        if (notice_)
            notice_(why.toStdU16String());
        return platform::Variant(false);
    }
    platform::Variant result(false);
    if (trade_ == nullptr) {
        notSent(QStringLiteral("no trading object"), what);
        return result;
    }
    const platform::HRESULT hr = trade_->invoke(trade_->idOfName(method), platform::InvokeKind::Method, args, &result);
    // Why the trading object did not send it: a field it could not read, the checks of every
    // order, the order library's answer.
    const auto refusal = [this] {
        return QString::fromStdU16String(trade_->get(ordaxis::trade_script::kLastRefusal).toBstr());
    };
    if (hr != platform::S_OK) {
        // Fields the trading object could not take (a number out of range): nothing was sent,
        // and the script gets the object's error.
        const QString why = refusal();
        notSent(why.isEmpty() ? QStringLiteral("a field was refused") : why, what);
        fail(hr);
        return platform::Variant(false);
    }
    if (!result.toBool()) {
        const QString why = refusal();
        notSent(why.isEmpty() ? QStringLiteral("refused") : why, what);
        return platform::Variant(false);
    }
    throttle_.count();
    qInfo().noquote() << "Script order sent:" << what;
    return result;
}

} // namespace tessel
