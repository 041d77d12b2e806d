// The risk group files and the addresses of the scrambled queries.
#include "tessel/risk/risk_list_file.h"
#include "tessel/risk/risk_service.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

using tessel::ReadRiskList;
using quonda::SymBaseW;

TEST(RiskListFile, KeepsGoodLinesInOrderAndSkipsWhatCannotNameACommodity)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("StockHigh.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Good lines stand before and after the bad ones, so a bad line that ended the reading would
    // be noticed. The first line ends in "\r\n" to show that the '\r' does not become part of the
    // code.
    file.write("1#0#2330\r\n"
               "2#2#FITX\n"
               "\n"
               "1#0\n"                           // two fields
               "1#0#2330#x\n"                    // four
               "a#0#1101\n"                      // not a number
               "1#70000#1101\n"                  // beyond a sub exchange
               "1#0#..\n"                        // would leave the folder
               "1#0#a/b\n"
               "1#0#\x01" "x\n"
               "1#0#" + QByteArray(40, 'A') + "\n"   // over 39 characters
               "1#1#" + QByteArray(39, 'B') + "\n"
               "3#0#台積\n");
    // Closing flushes the buffered text, which ReadRiskList needs as it opens the file anew.
    file.close();
    const auto list = ReadRiskList(path);
    ASSERT_TRUE(list);
    // Must stop the test on a mismatch, since the loop below indexes four records.
    ASSERT_EQ(list->size(), 4u);
    const struct {
        std::uint16_t m, s;
        std::u16string code;
    } expected[] = {{1, 0, u"2330"}, {2, 2, u"FITX"}, {1, 1, std::u16string(39, u'B')}, {3, 0, u"台積"}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ((*list)[i].mExch, expected[i].m) << i;
        EXPECT_EQ((*list)[i].sExch, expected[i].s) << i;
        EXPECT_EQ((*list)[i].symbol(), expected[i].code) << i;
    }
    // A missing file gives no list at all, which differs from an empty list.
    EXPECT_FALSE(ReadRiskList(dir.filePath("missing.txt")));
}

TEST(RiskQueryUrl, CarriesTheScrambledQueryAndTimeOnlyToWebAddresses)
{
    // The base path must be kept in front of the service's path, and the query's trailing space
    // must survive the encoding.
    const QUrl url = tessel::RiskQueryUrl("http://127.0.0.1:8080/base", u"CMD=GETRISKRANK&RANK=HIGH ", {9, 30, 5});
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.path(), "/base/risk/rank.php");
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("TIME"), "093005");
    const QString cmd = query.queryItemValue("CMD", QUrl::FullyDecoded);
    // The time tail travels as a parameter of its own, so it is put back before the text is
    // unscrambled.
    EXPECT_EQ(wardex::UnscrambleRiskQuery((cmd + "&TIME=093005").toStdU16String()), u"CMD=GETRISKRANK&RANK=HIGH ");
    for (const char* service : {"file:///tmp", "ftp://host", "javascript:alert(1)", "", "http://"})
        EXPECT_FALSE(tessel::RiskQueryUrl(service, u"CMD=X", {1, 2, 3}).isValid()) << service;
    // The address is a web address here; it is the 300-character query that cannot be scrambled.
    EXPECT_FALSE(tessel::RiskQueryUrl("https://host", std::u16string(300, u'A'), {1, 2, 3}).isValid());
}
