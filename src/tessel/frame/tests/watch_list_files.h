#pragma once
// Watch-list files for frame tests: the user's portfolio written where the frame reads it at
// login.

#include "tessel/watchlist/user_com.h"

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

inline quonda::SymBaseW watchCommodity(std::u16string_view code, std::uint16_t exch = 1, std::uint16_t sub = 65535)
{
    quonda::SymBaseW s;
    s.setSymbol(code);
    s.mExch = exch;
    s.sExch = sub;
    return s;
}

// Writes <dataRoot>Quote/Config/<user>.ucd with these groups.
inline void writeWatchLists(const std::string& dataRoot, const QString& user,
                            const std::vector<std::pair<std::u16string, std::vector<quonda::SymBaseW>>>& groups)
{
    tessel::UserCom com;
    for (const auto& [name, symbols] : groups) {
        com.AddGroup(name.c_str());
        for (const quonda::SymBaseW& s : symbols)
            com.AddSymbol(&s, static_cast<std::uint16_t>(com.GroupCount() - 1), true);
    }
    const QString folder = QString::fromStdString(dataRoot) + "Quote/Config/";
    QDir().mkpath(folder);
    ASSERT_TRUE(com.SaveFile((folder + user + ".ucd").toStdU16String()));
}
