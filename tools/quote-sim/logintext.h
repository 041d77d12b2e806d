#pragma once
// The login frame as the server reads it: 0xFF 6 7, eight digits of time stamp, the scrambled
// text "user,password,version,software,company[,branch],[key=value,]...".

#include <QByteArray>
#include <QMap>

#include <optional>

namespace quotesim {

struct LoginText {
    QByteArray user, password, version, software, company, branch;
    QMap<QByteArray, QByteArray> extras; // key=value items after the fixed fields
};

// Restores and splits the login; `rest` is the frame after 0xFF 6 7 up to 0xEF 0xFE.
std::optional<LoginText> readLogin(const QByteArray& rest);

} // namespace quotesim
