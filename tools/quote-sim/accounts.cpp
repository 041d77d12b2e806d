/*
 * Parses the account list into a map and checks logins against it.
 */
#include "accounts.h"

#include <QList>

namespace quotesim {

Accounts Accounts::parse(const QByteArray& setting)
{
    Accounts a;
    for (const QByteArray& entry : setting.split(',')) {
        const qsizetype colon = entry.indexOf(':');
        if (colon <= 0) continue;
        // Only the first colon splits, so a:b:c gives password b:c; a repeated user's last entry
        // wins.
        a.passwords_.insert(entry.left(colon).trimmed(), entry.mid(colon + 1));
    }
    return a;
}

bool Accounts::accepts(const QByteArray& user, const QByteArray& password) const
{
    auto it = passwords_.find(user);
    return it != passwords_.end() && *it == password;
}

} // namespace quotesim
