/*
 * Reads the eight digits of the stamp, uses them to restore the text behind them, and splits that
 * at the commas. Too short a frame, a stamp that is no number or fewer than five items gives
 * nullopt.
 */
#include "logintext.h"

#include "wardex/loginscramble.h"
#include "wardex/wardex.h"

#include <QList>

namespace quotesim {

std::optional<LoginText> readLogin(const QByteArray& rest)
{
    if (rest.size() < 8) return std::nullopt;
    bool ok = false;
    const uint32_t stamp = rest.left(8).toUInt(&ok);
    if (!ok) return std::nullopt;
    QByteArray text = rest.mid(8);
    wardex::ScrambleLoginText(text.data(), wardex::kLoginRow, true, stamp);

    QList<QByteArray> items = text.split(',');
    // The closing comma leaves an empty last item, which must not count as a field.
    if (!items.isEmpty() && items.last().isEmpty()) items.removeLast();
    if (items.size() < 5) return std::nullopt;
    LoginText login;
    login.user = items[0];
    login.password = items[1];
    login.version = items[2];
    login.software = items[3];
    login.company = items[4];
    qsizetype next = 5;
    // A sixth item without '=' is the branch.
    if (next < items.size() && !items[next].contains('=')) {
        login.branch = items[next++];
    }
    for (; next < items.size(); ++next) {
        const qsizetype eq = items[next].indexOf('=');
        if (eq > 0) login.extras.insert(items[next].left(eq), items[next].mid(eq + 1));
    }
    return login;
}

} // namespace quotesim
