// The merged answer object: members replaced by name, bad answers dropped, the file written
// whole or not at all.
#include "tessel/jsonconsole/json_merger.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using tessel::JsonMerger;

namespace {

QString scratch(const char* name)
{
    QDir().mkpath(QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")));
    return QString::fromLocal8Bit(std::getenv("TESSEL_TEST_SCRATCH")) + "/" + name;
}

TEST(JsonMerger, MembersOfLaterAnswersReplaceThoseOfEarlierOnes)
{
    JsonMerger m;
    EXPECT_EQ(m.merge("{\"Login\":\"Ok\"}"), 1);
    EXPECT_EQ(m.merge("{\"1-0-2330\":[1,2],\"2-2-FITX\":[3]}"), 2);
    EXPECT_EQ(m.merge("{\"1-0-2330\":[5,6]}"), 1);
    for (const char* bad : {"{\"a\":1", "[1,2]", "{\"a\":1,}", "{'a':1}", "{\"a\":1} trailing"})
        EXPECT_EQ(m.merge(bad), 0) << bad;
    EXPECT_EQ(m.badAnswers(), 5u);
    EXPECT_EQ(m.merged()["Login"].asString(), "Ok");
    EXPECT_EQ(m.merged()["1-0-2330"][0].asInt(), 5);
    EXPECT_EQ(m.merged().size(), 3u);

    const QString path = scratch("req.txt.json");
    ASSERT_TRUE(m.write(path.toStdString()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.endsWith("}\n"));
    EXPECT_EQ(text.count('\n'), 1);
    EXPECT_EQ(text, "{\"1-0-2330\":[5,6],\"2-2-FITX\":[3],\"Login\":\"Ok\"}\n");

    // A folder that does not exist: nothing written, and no half file anywhere.
    EXPECT_FALSE(m.write(scratch("missing-folder/req.txt.json").toStdString()));
    m.clear();
    EXPECT_EQ(m.merged().size(), 0u);
}

TEST(JsonMerger, ABacklogMergesAsEachAnswerInTurnWould)
{
    const std::vector<std::string> backlog = {
        "{\"Login\":\"Ok\"}",
        "{\"1-0-2330\":[1,{\"x\":\"}\"}],\"2-2-FITX\":[3]}",
        "{\"1-0-2330\":[2]}",
        "{\"a\\\"b\":1}",              // a name with an escape
        "{\"2-2-FITX\":[4]",              // cut short: dropped
        "{\"1-0-2330\":[5], \"x\" : {\"y\":[1,2]}}",
        "{\"1-0-2330\":[6]}",
        "{}",
        "{\"1-0-2330\":[7]",              // the newest answer of 2330 is bad: the one before holds
    };
    JsonMerger one, all;
    for (const std::string& a : backlog)
        one.merge(a);
    EXPECT_GT(all.mergeAll(backlog), 0);
    EXPECT_EQ(all.merged(), one.merged());
    EXPECT_EQ(all.merged()["1-0-2330"][0].asInt(), 6);
    EXPECT_EQ(all.merged()["2-2-FITX"][0].asInt(), 3);
    EXPECT_EQ(all.merged()["a\"b"].asInt(), 1);
    EXPECT_EQ(all.badAnswers(), 2u);
}

} // namespace
