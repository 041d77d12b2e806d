#pragma once
// The demo accounts the server accepts: "user:password" pairs separated by commas, from the
// option --accounts or the environment variable TESSEL_QUOTE_SIM_ACCOUNTS; default "demo:demo".

#include <QByteArray>
#include <QMap>

namespace quotesim {

constexpr const char* kDefaultAccounts = "demo:demo";

class Accounts {
public:
    // Entries without a colon or with an empty user are skipped.
    static Accounts parse(const QByteArray& setting);
    bool accepts(const QByteArray& user, const QByteArray& password) const;
    int size() const { return static_cast<int>(passwords_.size()); }

private:
    QMap<QByteArray, QByteArray> passwords_;
};

} // namespace quotesim
